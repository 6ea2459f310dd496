/*
 * Hosts the report designer window: the design surface between two rulers, three dock panels, two
 * toolbars and a status bar, all working on one ReportDesignDocument that the window owns. Panels
 * and toolbar actions forward to the surface or to the document. Document signals keep the title's
 * modified mark and the off-page warning current. Save, save as, preview and page setup read or
 * change the document. Closing a modified design asks whether to save, and the window stays open
 * if saving fails. The window deletes itself on close, and the document goes with it.
 */
#include "printing/windows/designer/ReportDesigner.h"

#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "printing/logic/designer/ReportDesignDocument.h"
#include "printing/windows/ReportDialogs.h"
#include "printing/windows/ReportPreview.h"
#include "printing/windows/designer/BandPanel.h"
#include "printing/windows/designer/DesignRuler.h"
#include "printing/windows/designer/DesignSurface.h"
#include "printing/windows/designer/FieldPanel.h"
#include "printing/windows/designer/PropertyPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

using reportdesign::AlignEdge;

namespace {

// When a shortcut is given, its text is appended to the tooltip; for example, the tip for F5 ends
// in " (F5)". Without a key, neither the tooltip suffix nor a shortcut is set.
QAction *toolAction(QToolBar *bar, const QString &name, const QString &text, const QString &tip,
                    const QKeySequence &key = {})
{
    QAction *action = bar->addAction(text);
    action->setObjectName(name);
    action->setToolTip(tip + (key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key.toString())));
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

} // namespace

ReportDesigner::ReportDesigner(std::unique_ptr<ReportDesignDocument> document, ReportDesignBinding binding,
                               QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_document(std::move(document)), m_binding(std::move(binding))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    // With WA_DeleteOnClose, closing the window destroys it, and the unique_ptr member destroys
    // the document along with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal); // the calling window waits, as its rows are the ones designed on
    resize(1280, 800);
    m_surface = new DesignSurface(*m_document, m_binding);
    auto *canvas = new QWidget;
    // The grid leaves cell (0,0) empty as the corner. The horizontal ruler sits above the surface
    // and the vertical ruler sits to its left, so both line up with the page.
    auto *grid = new QGridLayout(canvas);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(new DesignRuler(*m_surface, Qt::Horizontal), 0, 1);
    grid->addWidget(new DesignRuler(*m_surface, Qt::Vertical), 1, 0);
    grid->addWidget(m_surface, 1, 1);
    setCentralWidget(canvas);
    buildPanels();
    buildActions();
    statusBar()->showMessage(
        QStringLiteral("把左边的字段拖到区域上即可打印该列; 拖动对象移动, 拖选中对象的右下角改大小, "
                       "拖区域的下边线改高度; 方向键微调, Delete 删除, Ctrl+Z 撤销"));
    // The title and warning slots run only when a signal fires, so they are also called once below
    // to show the starting state.
    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(m_document.get(), &ReportDesignDocument::changed, this, &ReportDesigner::warnOffPage);
    updateTitle();
    warnOffPage();
    // Each MasterData band found replaces the previous choice, so the last one becomes current. If
    // no band is MasterData, the surface keeps its own current band.
    for (size_t b = 0; b < m_document->reportTemplate().bands.size(); ++b)
        if (m_document->reportTemplate().bands[b].kind == ReportBandKind::MasterData) m_surface->setCurrentBand(int(b));
    m_surface->setFocus();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildPanels()
{
    m_bands = new BandPanel(*m_document, *m_surface, m_binding);
    m_fields = new FieldPanel(m_binding);
    m_properties = new PropertyPanel(*m_document, *m_surface, m_binding);
    auto *bandDock = new QDockWidget(QStringLiteral("区域"), this);
    bandDock->setObjectName(QStringLiteral("bandDock"));
    bandDock->setWidget(m_bands);
    auto *fieldDock = new QDockWidget(QStringLiteral("数据字段 (拖到页面上)"), this);
    fieldDock->setObjectName(QStringLiteral("fieldDock"));
    fieldDock->setWidget(m_fields);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_properties);
    scroll->setWidgetResizable(true);
    auto *propertyDock = new QDockWidget(QStringLiteral("属性"), this);
    propertyDock->setObjectName(QStringLiteral("propertyDock"));
    propertyDock->setWidget(scroll);
    for (QDockWidget *dock : {bandDock, fieldDock, propertyDock})
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, bandDock);
    addDockWidget(Qt::LeftDockWidgetArea, fieldDock);
    addDockWidget(Qt::RightDockWidgetArea, propertyDock);
    // The first call sets the left and right dock widths to 280 and 300 pixels. The second splits
    // the left column between bands and fields at 230 and 470 pixels.
    resizeDocks({bandDock, propertyDock}, {280, 300}, Qt::Horizontal);
    resizeDocks({bandDock, fieldDock}, {230, 470}, Qt::Vertical);
    connect(m_fields, &FieldPanel::fieldChosen, this, [this](const QString &set, const QString &column) {
        // currentBand can be negative when no band is current, so max falls back to band 0. The
        // field is dropped at that band's top-left corner.
        const int band = std::max(0, m_surface->currentBand());
        m_surface->dropField(m_surface->scenePoint(band, QPointF(0, 0)), set, column);
    });
    connect(m_fields, &FieldPanel::textChosen, this, &ReportDesigner::insertText);
    // A request from the surface to edit an object's text moves the focus to the memo text in the
    // property panel.
    connect(m_surface, &DesignSurface::textEditRequested, m_properties, &PropertyPanel::focusText);
}

void ReportDesigner::buildActions()
{
    QToolBar *file = addToolBar(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("fileBar"));
    file->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(toolAction(file, QStringLiteral("saveTemplate"), QStringLiteral("保存"), QStringLiteral("保存报表格式"),
                       QKeySequence::Save),
            &QAction::triggered, this, &ReportDesigner::save);
    connect(toolAction(file, QStringLiteral("saveTemplateAs"), QStringLiteral("另存为"),
                       QStringLiteral("保存为另一个文件")),
            &QAction::triggered, this, &ReportDesigner::saveAs);
    connect(toolAction(file, QStringLiteral("previewReport"), QStringLiteral("预览"),
                       QStringLiteral("用当前窗口的数据预览 (不必先保存)"), Qt::Key_F5),
            &QAction::triggered, this, &ReportDesigner::preview);
    connect(
        toolAction(file, QStringLiteral("pageSetup"), QStringLiteral("页面设置"), QStringLiteral("纸张、方向和页边距")),
        &QAction::triggered, this, &ReportDesigner::pageSetup);
    file->addSeparator();
    // The undo stack creates these actions, so their enabled state and text follow the stack; only
    // the object names and shortcuts are set here.
    QAction *undo = m_document->undoStack().createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document->undoStack().createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    file->addAction(undo);
    file->addAction(redo);
    file->addSeparator();
    connect(toolAction(file, QStringLiteral("closeDesigner"), QStringLiteral("关闭"), QStringLiteral("关闭设计窗口")),
            &QAction::triggered, this, &QWidget::close);

    addToolBarBreak();
    QToolBar *edit = addToolBar(QStringLiteral("编辑"));
    edit->setObjectName(QStringLiteral("editBar"));
    edit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Insert {
        const char *name, *text, *tip;
        ReportObject::Kind kind;
    };
    // Each entry only arms the surface with an object kind; the object is placed by the next click
    // on a band, as the tooltips say.
    const Insert inserts[] = {{"insertMemo", "＋文本", "加入文本, 然后在区域上点一下放置", ReportObject::Kind::Memo},
                              {"insertLine", "＋直线", "加入直线, 然后在区域上点一下放置", ReportObject::Kind::Line},
                              {"insertRect", "＋方框", "加入方框, 然后在区域上点一下放置", ReportObject::Kind::Rect},
                              {"insertFields", "＋字段块", "数据集的所有列并排打印", ReportObject::Kind::Fields}};
    for (const Insert &i : inserts)
        connect(toolAction(edit, QString::fromUtf8(i.name), QString::fromUtf8(i.text), QString::fromUtf8(i.tip)),
                &QAction::triggered, this, [this, kind = i.kind] { m_surface->startInsert(kind); });
    edit->addSeparator();
    connect(toolAction(edit, QStringLiteral("copyObjects"), QStringLiteral("复制"), QStringLiteral("复制选中的对象"),
                       QKeySequence::Copy),
            &QAction::triggered, m_surface, &DesignSurface::copySelection);
    connect(toolAction(edit, QStringLiteral("pasteObjects"), QStringLiteral("粘贴"), QStringLiteral("粘贴到当前区域"),
                       QKeySequence::Paste),
            &QAction::triggered, m_surface, &DesignSurface::paste);
    connect(toolAction(edit, QStringLiteral("deleteObjects"), QStringLiteral("删除"), QStringLiteral("删除选中的对象")),
            &QAction::triggered, m_surface, &DesignSurface::deleteSelection);
    connect(toolAction(edit, QStringLiteral("splitFields"), QStringLiteral("拆成单独的列"),
                       QStringLiteral(
                           "把选中的字段块 (及同一数据集的列标题、合计) 拆成每列一个文本, 以便单独移动、改宽或删除")),
            &QAction::triggered, this, [this] {
                // splitSelectedFields returns false when there is nothing to split, and the user
                // is told to select a fields block first.
                if (!m_surface->splitSelectedFields())
                    statusBar()->showMessage(QStringLiteral("请先在页面上选中一个字段块"));
            });
    edit->addSeparator();
    struct Arrange {
        const char *name, *text, *tip;
        std::function<void(DesignSurface &)> run;
    };
    const Arrange arranges[] = {
        {"alignLeft", "左对齐", "与第一个选中的对象左边对齐", [](DesignSurface &s) { s.align(AlignEdge::Left); }},
        {"alignRight", "右对齐", "与第一个选中的对象右边对齐", [](DesignSurface &s) { s.align(AlignEdge::Right); }},
        {"alignTop", "顶对齐", "与第一个选中的对象上边对齐", [](DesignSurface &s) { s.align(AlignEdge::Top); }},
        {"alignBottom", "底对齐", "与第一个选中的对象下边对齐", [](DesignSurface &s) { s.align(AlignEdge::Bottom); }},
        {"sameWidth", "同宽", "与第一个选中的对象一样宽", [](DesignSurface &s) { s.sameSize(true, false); }},
        {"sameHeight", "同高", "与第一个选中的对象一样高", [](DesignSurface &s) { s.sameSize(false, true); }}};
    for (const Arrange &a : arranges)
        connect(toolAction(edit, QString::fromUtf8(a.name), QString::fromUtf8(a.text), QString::fromUtf8(a.tip)),
                &QAction::triggered, this, [this, run = a.run] { run(*m_surface); });
    // The same edits on the page's right-click menu.
    m_surface->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction *action : edit->actions())
        if (!action->objectName().startsWith(QLatin1String("insert"))) m_surface->addAction(action);
    edit->addSeparator();
    auto *snap = new QCheckBox(QStringLiteral("对齐网格"));
    snap->setObjectName(QStringLiteral("snapToGrid"));
    snap->setChecked(m_surface->snapToGrid());
    snap->setToolTip(QStringLiteral("移动和改大小时按 1 毫米的网格对齐"));
    connect(snap, &QCheckBox::toggled, m_surface, &DesignSurface::setSnapToGrid);
    edit->addWidget(snap);
    auto *zoom = new QComboBox;
    zoom->setObjectName(QStringLiteral("zoom"));
    // Item data 0.0 stands for fitting the page width. The other entries carry factors, for
    // example 125 becoming 1.25.
    zoom->addItem(QStringLiteral("适合页宽"), 0.0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // The handler runs only when the index changes, so the initial fit to width comes from
    // showEvent.
    connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom](int i) {
        const double chosen = zoom->itemData(i).toDouble();
        m_surface->setZoom(chosen > 0 ? chosen : fitWidthZoom());
    });
    edit->addWidget(new QLabel(QStringLiteral("  显示比例 ")));
    edit->addWidget(zoom);
}

double ReportDesigner::fitWidthZoom() const
{
    // This gives the paper width in pixels at 100% for the page's orientation. For example, 210 mm
    // at 96 dpi is about 793.7 pixels.
    const double paperPixels = m_document->reportTemplate().page.orientedSize().width() * logicalDpiX() / 25.4;
    // 24 pixels of the viewport are kept as a margin. A 1000-pixel viewport then gives 976 / 793.7
    // ≈ 1.23, and the result is clamped to 0.3..1.5.
    return std::clamp((m_surface->viewport()->width() - 24) / paperPixels, 0.3, 1.5);
}

void ReportDesigner::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_fitted) return;
    m_fitted = true; // once laid out, the page fills the view's width
    // The zoom is queued so that it runs after the first layout has given the viewport its real
    // width; m_fitted limits this to the first show.
    QMetaObject::invokeMethod(
        this, [this] { m_surface->setZoom(fitWidthZoom()); }, Qt::QueuedConnection);
}

void ReportDesigner::updateTitle()
{
    // Qt shows the "[*]" placeholder as a mark only while windowModified is set, which follows the
    // document's modified state.
    setWindowTitle(QStringLiteral("报表设计 - %1[*]").arg(QFileInfo(m_document->fileName()).fileName()));
    setWindowModified(m_document->isModified());
}

void ReportDesigner::warnOffPage()
{
    const QStringList off = m_document->objectsOffPage();
    if (off.isEmpty()) {
        // Only a message that starts with the warning prefix is cleared, so other status messages
        // such as a save confirmation stay in view.
        if (statusBar()->currentMessage().startsWith(QStringLiteral("警告:"))) statusBar()->clearMessage();
        return;
    }
    QString text = QStringLiteral("警告: ") + off.first();
    // Only the first object is named. For example, three objects off the page give its text plus "
    // (共3个对象超出页面)".
    if (off.size() > 1) text += QStringLiteral(" (共%1个对象超出页面)").arg(off.size());
    statusBar()->showMessage(text);
}

bool ReportDesigner::save()
{
    const Result<void> saved = m_document->save();
    if (!saved) {
        showError(saved.error());
        // A false result lets closeEvent keep the window open when saving fails.
        return false;
    }
    statusBar()->showMessage(QStringLiteral("已保存: %1").arg(m_document->fileName()));
    return true;
}

bool ReportDesigner::saveAs()
{
    QString file = fileDialogs().getSaveFileName(this, QStringLiteral("报表另存为"), m_document->fileName(),
                                                 QStringLiteral("报表格式文件 (*.frf)"));
    // An empty name means the dialog was cancelled, and nothing is saved.
    if (file.isEmpty()) return false;
    // The suffix check ignores case, so "a.FRF" is kept unchanged and "a" becomes "a.frf".
    if (!file.endsWith(QStringLiteral(".frf"), Qt::CaseInsensitive)) file += QStringLiteral(".frf");
    const Result<void> saved = m_document->saveAs(file);
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // The file name changes here, so the title is rebuilt; save relies on cleanChanged for the
    // title instead.
    updateTitle();
    return true;
}

void ReportDesigner::preview()
{
    const QStringList faults = m_document->problems();
    // The preview is refused while any expression problem is reported, and all the problems are
    // listed one per line.
    if (!faults.isEmpty())
        return prompts().warning(promptTitle(),
                                 QStringLiteral("报表中有无法识别的表达式, 请先改正:\n") + faults.join('\n'));
    // The preview uses the template as it is in memory together with the bound rows, so unsaved
    // changes are included.
    const Report report = m_binding.report(
        m_document->reportTemplate(), QStringLiteral("预览 - %1").arg(QFileInfo(m_document->fileName()).fileName()));
    Result<ReportDocument> prepared = report.prepare();
    if (!prepared) return showError(prepared.error());
    auto *preview = new ReportPreview(report, std::move(prepared).value(), this);
    preview->setWindowModality(Qt::WindowModal);
    // the designer's own window: kept above the designer, so a click on the designer never hides it
    preview->winId();
    preview->windowHandle()->setTransientParent(windowHandle());
    preview->show();
}

void ReportDesigner::pageSetup()
{
    const ReportPageSettings page = m_document->reportTemplate().page;
    QPrinter printer(QPrinter::HighResolution);
    // FuzzyMatch lets a size close to a standard paper size be treated as that standard size in
    // the dialog.
    printer.setPageLayout(QPageLayout(
        QPageSize(page.paperSize, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, page.margins, QPageLayout::Millimeter));
    // When the dialog is cancelled, the template is left untouched.
    if (!reportDialogs().pageSetup(this, printer)) return;
    const QPageLayout chosen = printer.pageLayout();
    const ReportPageSettings changed = reportdesign::pageSettings(chosen.pageSize().size(QPageSize::Millimeter),
                                                                  chosen.orientation() == QPageLayout::Landscape,
                                                                  chosen.margins(QPageLayout::Millimeter));
    // The new page settings go through the document's change under a label, like the other edits,
    // instead of being written into the template directly.
    m_document->change(QStringLiteral("页面设置"), [&](ReportTemplate &t) { t.page = changed; });
}

void ReportDesigner::insertText(const QString &text)
{
    // Text goes into the memo text only while something is selected and the property panel accepts
    // it. Otherwise a new text object is dropped at the top-left of the current band, or of band 0
    // when no band is current.
    if (!m_surface->selection().isEmpty() && m_properties->insertIntoText(text)) return;
    const int band = std::max(0, m_surface->currentBand());
    m_surface->dropText(m_surface->scenePoint(band, QPointF(0, 0)), text);
}

void ReportDesigner::closeEvent(QCloseEvent *event)
{
    // The user is asked only about a modified design. Answering no closes without saving, and
    // answering yes closes only if the save succeeds.
    if (m_document->isModified() &&
        prompts().question(QStringLiteral("报表设计"), QStringLiteral("报表格式已修改, 是否保存?")) && !save()) {
        event->ignore(); // the changes stay in the designer
        return;
    }
    event->accept();
}
