#pragma once

#include "printing/logic/Report.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;

// The print preview of a prepared report: zoom, page navigation, page set-up, print and export to PDF.
// It keeps its own copy of the report, so a page set-up lays the report out again.
class ReportPreview : public QWidget {
    Q_OBJECT
  public:
    // `document` is `report` prepared; the preview shows its first page fitted to the window's width.
    ReportPreview(const Report &report, ReportDocument document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return m_document; }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }     // 1.0 = the paper's real size on screen
    // The template file the report came from; shows "设计报表", which opens it in the designer on these rows.
    void setTemplateFile(const QString &file);
    // Shows or hides "页面设置" (shown unless hidden here).
    void setPageSetupOffered(bool offered);

  public slots:
    void showPage(int page);
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void setupPage();
    void printReport();
    void exportPdf();
    void designReport();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void setZoom(double zoom);
    void redraw();
    QPrinter &printer();

    Report m_report;
    ReportDocument m_document;
    std::unique_ptr<QPrinter> m_printer;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageView = nullptr;
    QLabel *m_pageLabel = nullptr;
    QAction *m_pageSetup = nullptr;
    QAction *m_design = nullptr;
    QString m_templateFile;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = true;
};
