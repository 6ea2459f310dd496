#pragma once

#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/logic/designer/ReportDesignEdits.h"

#include <QGraphicsView>

#include <optional>

class BandItem;
class ObjectItem;
class ReportDesignDocument;

// The page of the template in millimetres: bands stacked with their captions, objects drawn as printed.
// Click or rubber band to select, drag to move (snapped to the grid), drag a lower right corner to resize,
// a band's lower edge to change its height; arrow keys nudge, Delete removes; fields dropped on a band
// become memos. Every change goes through the document as one undoable step.
class DesignSurface : public QGraphicsView {
    Q_OBJECT
  public:
    static constexpr const char *kFieldMime = "application/x-report-field"; // "dataset\ncolumn"

    DesignSurface(ReportDesignDocument &document, const ReportDesignBinding &binding, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; } // 1.0 = the paper's real size
    void setZoom(double zoom);
    bool snapToGrid() const { return m_snapOn; }
    void setSnapToGrid(bool on);
    double gridStep() const { return m_snapOn ? m_grid : 0; }
    double snap(double mm) const;
    double handleSize() const; // mm that a grip of a few pixels covers at this zoom

    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);
    const ReportObjectRefs &selection() const { return m_selection; }
    void setSelection(const ReportObjectRefs &refs);
    // The next click on a band places a new object of the kind there.
    void startInsert(ReportObject::Kind kind);
    bool inserting() const { return m_insert.has_value(); }

    // Scene point of a band-relative point and the band under a scene point.
    QPointF scenePoint(int band, QPointF inBand) const;
    int bandAt(QPointF scenePos) const;

    void nudge(QPointF delta);
    void deleteSelection();
    void copySelection();
    void paste();
    void align(reportdesign::AlignEdge edge);
    void sameSize(bool width, bool height);
    // Turns the selected fields block (and its partners of the same data set) into one memo per column.
    bool splitSelectedFields();
    void dropField(QPointF scenePos, const QString &dataset, const QString &column);
    void dropText(QPointF scenePos, const QString &text);

    // Called by the items when a drag ends.
    void commitMoves();
    void commitResize(ReportObjectRef ref, QRectF rect);
    void commitBandHeight(int band, double height);
    void selectionTouched();

    // Rebuilds the scene from the document now (it is otherwise rebuilt after each change, once events run).
    void rebuild();

  signals:
    void selectionRefsChanged();
    void currentBandChanged(int band);
    void zoomChanged(double zoom);
    void viewMoved();         // scrolled or zoomed: the rulers follow
    void textEditRequested(); // an object was double-clicked

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void scheduleRebuild();
    QStringList columnsOf(const ReportObject &o) const;
    QPointF bandPoint(int band, QPointF scenePos) const;

    ReportDesignDocument &m_document;
    const ReportDesignBinding &m_binding;
    QList<BandItem *> m_bands;
    ReportObjectRefs m_selection;
    int m_currentBand = -1;
    double m_zoom = 1.0;
    double m_grid = 1.0; // mm
    bool m_snapOn = true;
    bool m_rebuilding = false;
    bool m_rebuildPending = false;
    std::optional<ReportObject::Kind> m_insert;
};
