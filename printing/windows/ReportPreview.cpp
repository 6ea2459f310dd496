/*
 * A top-level window that renders one page of a prepared report at a time as an image, with
 * actions for zoom, paging, page set-up, printing, PDF export and opening the template in the
 * designer. The current page and zoom are held in m_page and m_zoom, and each change goes through
 * showPage or setZoom into redraw. The window keeps the Report alongside its prepared
 * ReportDocument; page set-up and a closed designer each prepare a changed copy and swap both in
 * only on success. The QPrinter is created on first use and kept afterwards, so settings carry
 * over between page set-up and printing.
 */
#include "printing/windows/ReportPreview.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/ScreenFit.h"
#include "printing/logic/ReportRenderer.h"
#include "printing/logic/designer/ReportDesignBinding.h"
#include "printing/windows/ReportDialogs.h"
#include "printing/windows/designer/OpenReportDesigner.h"
#include "printing/windows/designer/ReportDesigner.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

QAction *addButton(QToolBar *bar, const QString &objectName, const QString &text, const QKeySequence &key = {})
{
    QAction *action = bar->addAction(text);
    action->setObjectName(objectName);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

QPageLayout pageLayoutOf(const ReportPageSettings &page, bool withMargins)
{
    // FuzzyMatch lets a size close to a standard paper take that standard size. Without margins,
    // the layout suits full-page printing, where the report draws its own margins.
    return QPageLayout(QPageSize(page.paperSize, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       withMargins ? page.margins : QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

ReportPreview::ReportPreview(const Report &report, ReportDocument document, QWidget *parent)
    : QWidget(parent, Qt::Window), m_report(report), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(report.title().isEmpty() ? QStringLiteral("报表预览") : report.title());
    resize(900, 700);

    auto *bar = new QToolBar(this);
    connect(addButton(bar, QStringLiteral("zoomIn"), QStringLiteral("放大"), QKeySequence::ZoomIn), &QAction::triggered,
            this, &ReportPreview::zoomIn);
    connect(addButton(bar, QStringLiteral("zoomOut"), QStringLiteral("缩小"), QKeySequence::ZoomOut),
            &QAction::triggered, this, &ReportPreview::zoomOut);
    connect(addButton(bar, QStringLiteral("zoomFit"), QStringLiteral("适合页宽")), &QAction::triggered, this,
            &ReportPreview::zoomToFit);
    bar->addSeparator();
    connect(addButton(bar, QStringLiteral("firstPage"), QStringLiteral("首页"), Qt::Key_Home), &QAction::triggered,
            this, [this] { showPage(0); });
    connect(addButton(bar, QStringLiteral("previousPage"), QStringLiteral("上一页"), QKeySequence::MoveToPreviousPage),
            &QAction::triggered, this, [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(m_pageLabel);
    connect(addButton(bar, QStringLiteral("nextPage"), QStringLiteral("下一页"), QKeySequence::MoveToNextPage),
            &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(addButton(bar, QStringLiteral("lastPage"), QStringLiteral("末页"), Qt::Key_End), &QAction::triggered, this,
            [this] { showPage(m_document.pageCount() - 1); });
    bar->addSeparator();
    m_pageSetup = addButton(bar, QStringLiteral("pageSetup"), QStringLiteral("页面设置"));
    connect(m_pageSetup, &QAction::triggered, this, &ReportPreview::setupPage);
    connect(addButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QKeySequence::Print), &QAction::triggered,
            this, &ReportPreview::printReport);
    connect(addButton(bar, QStringLiteral("exportPdf"), QStringLiteral("导出PDF")), &QAction::triggered, this,
            &ReportPreview::exportPdf);
    m_design = addButton(bar, QStringLiteral("designReport"), QStringLiteral("设计报表"));
    m_design->setToolTip(QStringLiteral("修改这张报表的格式 (用现在预览的数据)"));
    // The action stays hidden until setTemplateFile supplies a file to design.
    m_design->setVisible(false);
    connect(m_design, &QAction::triggered, this, &ReportPreview::designReport);
    connect(addButton(bar, QStringLiteral("closePreview"), QStringLiteral("关闭")), &QAction::triggered, this,
            &QWidget::close);

    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    // Fitting to the width at once gives the first page a zoom before the window is shown.
    zoomToFit();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int page)
{
    // The page is clamped, so paging past either end stays on the first or last page, and an empty
    // document stays at page 0.
    m_page = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    redraw();
}

void ReportPreview::zoomIn()
{
    m_fitWidth = false;
    setZoom(m_zoom * kZoomStep);
}

void ReportPreview::zoomOut()
{
    m_fitWidth = false;
    setZoom(m_zoom / kZoomStep);
}

void ReportPreview::zoomToFit()
{
    m_fitWidth = true;
    // The window's width, not the viewport's, which is laid out only once the window shows.
    const double viewportMm = (width() - 40) / (logicalDpiX() / 25.4);
    setZoom(viewportMm / std::max(1.0, m_document.paperSize.width()));
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    redraw();
}

void ReportPreview::redraw()
{
    const int count = m_document.pageCount();
    // An empty document shows 0 of 0.
    m_pageLabel->setText(QStringLiteral(" 第 %1 / %2 页 ").arg(count ? m_page + 1 : 0).arg(count));
    // The resolution is the screen's logical dpi times the zoom, so a zoom of 1 draws the page at
    // its logical size on screen.
    const QImage image = renderReportPage(m_document, m_page, logicalDpiX() * m_zoom);
    m_pageView->setPixmap(QPixmap::fromImage(image));
    // The label is 16 px larger than the image, which leaves a margin around the page.
    m_pageView->resize(image.size() + QSize(16, 16));
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // opened over a window that is not maximised, the preview still ends above the screen's bottom
    fitOnScreen(this);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only fit-to-width follows resizes; a zoom chosen with the buttons stays as it is.
    if (m_fitWidth) zoomToFit();
}

QPrinter &ReportPreview::printer()
{
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void ReportPreview::setupPage()
{
    QPrinter &p = printer();
    // The dialog starts from the report's current settings, margins included.
    p.setPageLayout(pageLayoutOf(m_report.pageSettings(), true));
    if (!reportDialogs().pageSetup(this, p)) return;
    const QPageLayout chosen = p.pageLayout();
    ReportPageSettings page = m_report.pageSettings();
    page.paper = chosen.pageSize().name();
    page.paperSize = chosen.pageSize().size(QPageSize::Millimeter);
    page.landscape = chosen.orientation() == QPageLayout::Landscape;
    page.margins = chosen.margins(QPageLayout::Millimeter);
    // A copy is changed and prepared, so a failure keeps the report and document already shown.
    Report changed = m_report;
    changed.setPageSettings(page);
    const Result<ReportDocument> prepared = changed.prepare();
    if (!prepared) {
        showError(prepared.error());
        return;
    }
    m_report = changed;
    m_document = prepared.value();
    showPage(0);
    // The new paper may be wider or narrower, so fit-to-width is applied again.
    if (m_fitWidth) zoomToFit();
}

void ReportPreview::printReport()
{
    // With no pages, no print dialog is shown.
    if (m_document.pageCount() == 0) return;
    QPrinter &p = printer();
    p.setFullPage(true); // the report's own margins are part of its pages
    p.setPageLayout(pageLayoutOf(m_report.pageSettings(), false));
    p.setDocName(windowTitle());
    if (!reportDialogs().print(this, p, m_document.pageCount())) return;
    // A fromPage of 0 means the user chose every page, so printing starts at page 1; toPage is
    // passed on as the printer reports it.
    const Result<void> printed = paintReportPages(m_document, p, p.fromPage() > 0 ? p.fromPage() : 1, p.toPage());
    if (!printed) showError(printed.error());
}

void ReportPreview::exportPdf()
{
    QString file = reportDialogs().pdfFileName(this, windowTitle() + QStringLiteral(".pdf"));
    if (file.isEmpty()) return;
    // The extension is appended unless the name already ends in .pdf in any case.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    const Result<void> written = writeReportPdf(m_document, file, windowTitle());
    if (!written) {
        showError(written.error());
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("导出成功"));
}

void ReportPreview::setTemplateFile(const QString &file)
{
    m_templateFile = file;
    m_design->setVisible(!file.isEmpty());
}

void ReportPreview::setPageSetupOffered(bool offered)
{
    m_pageSetup->setVisible(offered);
}

void ReportPreview::designReport()
{
    const ReportDesignBinding binding = bindingOf(m_report);
    // The designer receives the data sets and functions bound to this report.
    ReportDesigner *designer = openReportDesigner(this, m_templateFile, binding.dataSets, binding.functions);
    if (!designer) return;
    // Once the designer closes, the preview shows what the template file now holds.
    connect(designer, &QObject::destroyed, this, [this] {
        Report reloaded = m_report;
        // A template that no longer loads or prepares leaves the preview as it was.
        if (!reloaded.loadFromFile(m_templateFile)) return;
        Result<ReportDocument> prepared = reloaded.prepare();
        if (!prepared) return;
        m_report = reloaded;
        m_document = std::move(prepared).value();
        showPage(0);
    });
}
