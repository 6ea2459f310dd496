#pragma once

#include "printing/logic/designer/ReportDesignEdits.h"

#include <QGraphicsObject>
#include <QStringList>

class DesignSurface;

// A band on the design surface: its caption strip above it (negative y), its area below (millimetres), and a
// lower edge that sets its height when dragged.
class BandItem : public QGraphicsObject {
    Q_OBJECT
  public:
    static constexpr double kCaption = 5; // mm of the caption strip

    BandItem(DesignSurface &surface, int index, const ReportBand &band, double width);
    int index() const { return m_index; }
    double height() const { return m_height; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

  private:
    bool onLowerEdge(QPointF p) const;

    DesignSurface &m_surface;
    int m_index;
    QString m_caption;
    double m_width, m_height;
    bool m_resizing = false;
};

// An object of a band, drawn as the printout draws it; moved by dragging, resized at its lower right corner.
class ObjectItem : public QGraphicsObject {
    Q_OBJECT
  public:
    ObjectItem(DesignSurface &surface, ReportObjectRef ref, const ReportObject &object, const QStringList &columns,
               BandItem *band);
    ReportObjectRef ref() const { return m_ref; }
    const ReportObject &object() const { return m_object; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

  private:
    QRectF shapeRect() const; // the object's own rectangle in item coordinates
    bool onHandle(QPointF p) const;
    void paintContent(QPainter *painter) const;

    DesignSurface &m_surface;
    ReportObjectRef m_ref;
    ReportObject m_object;
    QStringList m_columns; // a fields block's columns, from the bound rows
    QSizeF m_size;
    bool m_resizing = false;
};
