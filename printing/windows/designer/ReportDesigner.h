#pragma once

#include "printing/logic/designer/ReportDesignBinding.h"

#include <QMainWindow>

#include <memory>

class BandPanel;
class DesignSurface;
class FieldPanel;
class PropertyPanel;
class ReportDesignDocument;

// The report designer: the page with its bands in the middle, the bands and the fields on the left, the
// selected objects' properties on the right; undo, save, preview on the bound rows and page set-up above.
class ReportDesigner : public QMainWindow {
    Q_OBJECT
  public:
    ReportDesigner(std::unique_ptr<ReportDesignDocument> document, ReportDesignBinding binding,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    ReportDesignDocument &document() { return *m_document; }
    DesignSurface &surface() { return *m_surface; }

  public slots:
    bool save();
    bool saveAs();
    void preview();
    void pageSetup();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void buildActions();
    void buildPanels();
    void updateTitle();
    // A warning in the status bar while an object runs past the page's printable width.
    void warnOffPage();
    void insertText(const QString &text);
    double fitWidthZoom() const;

    std::unique_ptr<ReportDesignDocument> m_document;
    ReportDesignBinding m_binding;
    DesignSurface *m_surface = nullptr;
    PropertyPanel *m_properties = nullptr;
    BandPanel *m_bands = nullptr;
    FieldPanel *m_fields = nullptr;
    bool m_fitted = false;
};
