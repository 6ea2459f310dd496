/*
 * A three-page wizard that imports rows from an Excel workbook. Page 0 lists the columns the
 * import expects, page 1 opens a workbook and shows a chosen sheet, and page 2 previews the
 * converted rows and writes them. Data moves from m_workbook to m_sheet (the raw loaded sheet),
 * then to m_rows (converted by importRowsOf), then to importPartyRows. clearWorkbook resets all of
 * these whenever a workbook is opened, so data from an earlier file cannot be imported.
 * m_importing blocks closing while the write runs, and the last workbook path of each kind is
 * remembered for the program run.
 */
#include "masterdata/windows/ExcelImportWizard.h"

#include "masterdata/logic/ProductImport.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/ExternalPrograms.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QPushButton *addButton(QBoxLayout *layout, const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

QLabel *addLabel(QBoxLayout *layout, const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

// model->clear also drops the old headers, so each call fully replaces the grid's contents. Every
// cell is read-only.
void fillModel(QStandardItemModel *model, const QStringList &titles, const QList<QStringList> &rows)
{
    model->clear();
    model->setHorizontalHeaderLabels(titles);
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &cell : row) {
            auto *item = new QStandardItem(cell);
            item->setEditable(false);
            items << item;
        }
        model->appendRow(items);
    }
}

// The workbook each kind of wizard read last in this program run.
QHash<int, QString> &lastWorkbooks()
{
    // This function-local static is created on first use and keyed by int(ImportKind). It lives
    // only as long as the program runs.
    static QHash<int, QString> files;
    return files;
}

} // namespace

ExcelImportWizard::ExcelImportWizard(Tdata &data, ImportKind kind, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(importKind(kind)), m_pages(new QStackedWidget),
      m_allColumns(new QListWidget), m_importColumns(new QListWidget), m_sheets(new QComboBox),
      m_sheetGrid(new DataGrid), m_previewGrid(new DataGrid), m_sheetModel(new QStandardItemModel(this)),
      m_previewModel(new QStandardItemModel(this))
{
    // m_kind, derived from the ImportKind, supplies the window class, caption, column names,
    // titles, note and sample workbook used throughout the wizard.
    setObjectName(m_kind.windowClass);
    setWindowTitle(m_kind.caption);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The order of these calls fixes the page indices 0, 1 and 2 that showPage uses.
    m_pages->addWidget(buildColumnsPage());
    m_pages->addWidget(buildSheetPage());
    m_pages->addWidget(buildPreviewPage());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(760, 520);
    m_sheetGrid->setModel(m_sheetModel);
    m_previewGrid->setModel(m_previewModel);
    // one width for every page button, so back, next and cancel keep their places from page to page
    int width = 0;
    for (QPushButton *button : std::as_const(m_pageButtons))
        width = std::max(width, button->sizeHint().width());
    for (QPushButton *button : std::as_const(m_pageButtons))
        button->setFixedWidth(width);
    // Every offered column goes to the imported list: the import always takes them all.
    for (const QString &name : m_kind.displayNames()) {
        m_allColumns->addItem(name);
        m_importColumns->addItem(name);
    }
    // Starts from the workbook this kind used last in the current run. The value is empty the
    // first time.
    ImportFileName = lastWorkbooks().value(int(kind));
    showPage(0);
}

QHBoxLayout *ExcelImportWizard::pageButtons(PageButton back, PageButton next, PageButton cancel,
                                            QPushButton *&backButton, QPushButton *&nextButton)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    backButton = addButton(row, back.name, QString::fromUtf8(back.text));
    nextButton = addButton(row, next.name, QString::fromUtf8(next.text));
    QPushButton *cancelButton = addButton(row, cancel.name, QString::fromUtf8(cancel.text));
    // Each page's cancel button goes through the overridden reject, which refuses while an import
    // runs.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_pageButtons << backButton << nextButton << cancelButton;
    return row;
}

QWidget *ExcelImportWizard::buildColumnsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    addLabel(left, "Label1", m_kind.allColumnsTitle());
    m_allColumns->setObjectName(QStringLiteral("ListBox1"));
    left->addWidget(m_allColumns);
    auto *arrows = new QVBoxLayout;
    const bool products = m_kind.kind == ImportKind::Products;
    // Four arrow buttons, all disabled. For products, the two-character ones are hidden: ">>" and
    // "<<" have size 2 and are hidden, while ">" and "<" stay.
    for (auto [name, text] : {std::pair{"Button1", ">>"}, {"Button2", ">"}, {"Button3", "<"}, {"Button4", "<<"}}) {
        QPushButton *arrow = addButton(arrows, name, QString::fromLatin1(text));
        arrow->setEnabled(false);
        if (products && QString::fromLatin1(text).size() == 2) arrow->hide();
    }
    auto *right = new QVBoxLayout;
    addLabel(right, "Label2", m_kind.importColumnsTitle());
    m_importColumns->setObjectName(QStringLiteral("ListBox2"));
    right->addWidget(m_importColumns);
    lists->addLayout(left);
    lists->addLayout(arrows);
    lists->addLayout(right);
    layout->addLayout(lists);
    QLabel *link = addLabel(layout, "Label3", QStringLiteral("<a href=\"model\">点此可以打开参照Excel文件模版</a>"));
    connect(link, &QLabel::linkActivated, this, &ExcelImportWizard::openSample);
    addLabel(layout, "Label4", m_kind.note)->setWordWrap(true);
    // A double-click adds the column to the import list only if no item with exactly that text is
    // already there.
    connect(m_allColumns, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_importColumns->findItems(item->text(), Qt::MatchExactly).isEmpty())
            m_importColumns->addItem(item->text());
    });
    QPushButton *back = nullptr, *next = nullptr;
    layout->addLayout(pageButtons({"Button5", "上一步"}, {"Button6", "下一步>>"}, {"Button7", "取消"}, back, next));
    // The first page has nowhere to go back to.
    back->setEnabled(false);
    connect(next, &QPushButton::clicked, this, [this] { showPage(1); });
    return page;
}

QWidget *ExcelImportWizard::buildSheetPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    addLabel(top, "Label5", QStringLiteral("选择Excel文件工作表："));
    m_sheets->setObjectName(QStringLiteral("ComboBox1"));
    top->addWidget(m_sheets, 1);
    connect(addButton(top, "Button8", QStringLiteral("打开Excel 文件...")), &QPushButton::clicked, this,
            &ExcelImportWizard::openWorkbookClicked);
    // Each index change reloads the sheet. Filling and clearing the list are wrapped in signal
    // blockers elsewhere, so only the user's choices get here.
    connect(m_sheets, &QComboBox::currentIndexChanged, this, &ExcelImportWizard::sheetChosen);
    layout->addLayout(top);
    addLabel(layout, "Label6", QStringLiteral("当前打开的Excel 文件工作表数据"));
    m_sheetGrid->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(m_sheetGrid, 1);
    QPushButton *back = nullptr, *next = nullptr;
    layout->addLayout(pageButtons({"Button9", "<<上一步"}, {"Button10", "下一步>>"}, {"Button11", "取消"}, back, next));
    connect(back, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(next, &QPushButton::clicked, this, &ExcelImportWizard::previewClicked);
    return page;
}

QWidget *ExcelImportWizard::buildPreviewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    addLabel(layout, "Label7", QStringLiteral("导入资料后的预览效果"));
    m_previewGrid->setObjectName(QStringLiteral("DBGrid2"));
    layout->addWidget(m_previewGrid, 1);
    QPushButton *back = nullptr;
    layout->addLayout(
        pageButtons({"Button14", "<<上一步"}, {"Button13", "确定导入"}, {"Button12", "取消"}, back, m_importButton));
    // The import button is kept as a member so that importClicked can disable it.
    connect(m_importButton, &QPushButton::clicked, this, &ExcelImportWizard::importClicked);
    connect(back, &QPushButton::clicked, this, [this] { showPage(1); });
    return page;
}

int ExcelImportWizard::currentPage() const
{
    return m_pages->currentIndex();
}

void ExcelImportWizard::showPage(int page)
{
    m_pages->setCurrentIndex(page);
}

void ExcelImportWizard::openSample()
{
    // The sample is looked up as model/<sampleWorkbook> under the program folder.
    const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("model/") + m_kind.sampleWorkbook);
    if (!QFileInfo::exists(file))
        return prompts().warning(promptTitle(), QStringLiteral("没有找到参照Excel文件模版:\n") + file);
    // Two separate warnings: the sample is missing, or nothing could open it. Both show the full
    // path so the user can open it by hand.
    if (!external_programs::openUrl(QUrl::fromLocalFile(file)))
        prompts().warning(promptTitle(), QStringLiteral("没有找到可以打开Excel文件的程序,请手工打开:\n") + file);
}

void ExcelImportWizard::openWorkbookClicked()
{
    const QString chosen =
        fileDialogs().getOpenFileName(this, QStringLiteral("请选择相应的Excel文件"), QFileInfo(ImportFileName).path(),
                                      QStringLiteral("Excel(*.xls *.xlsx)"));
    // A cancelled file dialog keeps the previous ImportFileName, and that workbook is opened again
    // below. A new choice is stored both in the member and in the per-kind memory.
    if (!chosen.isEmpty()) ImportFileName = lastWorkbooks()[int(m_kind.kind)] = chosen;
    // whatever happens next, nothing of the workbook open before stays importable
    clearWorkbook();
    // The earlier workbook is already closed at this point. If no file was ever chosen, only the
    // warning remains.
    if (ImportFileName.isEmpty()) return prompts().warning(promptTitle(), QStringLiteral("打开excel 表出错"));
    Result<void> opened = [&] {
        // The wait cursor is restored before the result is examined, on success and on failure.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Result<void> result = m_workbook.open(ImportFileName);
        QApplication::restoreOverrideCursor();
        return result;
    }();
    if (!opened) return showError(opened.error());
    const QStringList names = m_workbook.sheetNames();
    if (names.isEmpty()) return prompts().warning(promptTitle(), QStringLiteral("打开excel 表出错"));
    {
        // The blocker keeps sheetChosen from running while the names are added and the selection
        // is reset to -1.
        const QSignalBlocker quiet(m_sheets);
        m_sheets->addItems(names);
        m_sheets->setCurrentIndex(-1);
    }
    // the grid shows the first sheet; the list shows no choice until the user makes one
    if (!loadSheet(names.first(), false)) return prompts().warning(promptTitle(), QStringLiteral("打开excel 表出错"));
}

void ExcelImportWizard::clearWorkbook()
{
    // The workbook, the loaded sheet, the converted rows, the sheet name and both grids are
    // dropped together, so no later page works on stale data.
    m_workbook.close();
    m_sheet.reset();
    m_rows.reset();
    ImportSheetName.clear();
    // Without the blocker, clearing the list would reach sheetChosen.
    const QSignalBlocker quiet(m_sheets);
    m_sheets->clear();
    m_sheetModel->clear();
    m_previewModel->clear();
}

void ExcelImportWizard::sheetChosen()
{
    // Index -1 means no sheet is chosen, for example right after the list was refilled.
    if (m_sheets->currentIndex() < 0) return;
    if (!loadSheet(m_sheets->currentText(), true)) prompts().warning(promptTitle(), QStringLiteral("打开文件出错!"));
}

bool ExcelImportWizard::loadSheet(const QString &name, bool distinct)
{
    // The previous sheet is dropped first. A failed read therefore leaves no sheet, and
    // previewClicked refuses to go on.
    m_sheet.reset();
    m_sheetModel->clear();
    Result<XlsTable> table = m_workbook.sheet(name);
    if (!table) return false;
    m_sheet = *table;
    // For example, a sheet named "Sheet1 " becomes "[Sheet1]".
    ImportSheetName = QLatin1Char('[') + name.trimmed() + QLatin1Char(']');
    QList<QStringList> rows;
    // Duplicate rows are left out of the grid only for a sheet the user picks from the list.
    // m_sheet always keeps every row, and the preview and the import use every row.
    for (const QVariantList &row : distinct ? distinctRows(table->rows) : table->rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << importCellText(v);
        rows << cells;
    }
    fillModel(m_sheetModel, table->columns, rows);
    return true;
}

void ExcelImportWizard::previewClicked()
{
    // The preview is refused when no sheet has been loaded.
    if (!m_sheet) return prompts().information(promptTitle(), QStringLiteral("当前无数据可导入!"));
    Result<ImportRows> rows = importRowsOf(m_kind, *m_sheet);
    if (!rows) {
        prompts().warning(promptTitle(), rows.error().message);
        // When the sheet has rows, the error comes from the columns, so page 0 is shown to compare
        // them. An empty sheet stays on this page.
        if (!m_sheet->rows.isEmpty()) showPage(0); // the columns do not match
        return;
    }
    m_rows = *rows;
    fillModel(m_previewModel, m_rows->columns, m_rows->rows);
    showPage(2);
}

ImportSummary ExcelImportWizard::importRows(const ImportRows &rows, const ImportProgress &progress)
{
    // The rows are written through importPartyRows under the signed-in operator.
    return importPartyRows(m_data, signedInOperator(), m_kind, rows, progress);
}

void ExcelImportWizard::importClicked()
{
    if (!m_rows) return prompts().information(promptTitle(), QStringLiteral("当前无数据可导入!"));
    // The button is disabled for the whole run. m_importing makes reject and closeEvent refuse.
    m_importButton->setEnabled(false);
    m_importing = true;
    const int total = int(m_rows->rows.size());
    QProgressDialog progress(QStringLiteral("正在导入,请稍候..."), QStringLiteral("取消"), 0, total, this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(m_kind.caption);
    // Window modality blocks the wizard but keeps the progress dialog responsive to its cancel
    // button.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With autoReset off, reaching the maximum does not reset the progress dialog.
    progress.setAutoReset(false);
    progress.setValue(0);
    // The callback updates the bar and returns false once cancel was pressed. The second argument
    // is ignored.
    const ImportSummary summary = importRows(*m_rows, [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.close();
    // The flag is cleared before the result is reported, so the wizard can be closed again.
    m_importing = false;
    const QString counts = summary.text(m_kind);
    if (summary.failure) {
        // The button stays disabled: the rows before the failure are written.
        return showError(AppError{QStringLiteral("导入中断!\n") + counts,
                                  summary.failure->message + QLatin1Char('\n') + summary.failure->detail});
    }
    // A cancelled run still accepts, because the rows written before the cancel stay saved. The
    // message says which case happened and adds the counts.
    prompts().information(promptTitle(), (summary.cancelled ? QStringLiteral("导入已取消,已导入的资料已保存。")
                                                            : QStringLiteral("导入成功!")) +
                                             QLatin1Char('\n') + counts);
    accept();
}

void ExcelImportWizard::reject()
{
    // The cancel buttons and Escape both land here.
    if (m_importing) return; // the import finishes or is cancelled through its progress first
    QDialog::reject();
}

void ExcelImportWizard::closeEvent(QCloseEvent *event)
{
    // The window's close button is ignored while rows are being written.
    if (m_importing) return event->ignore();
    QDialog::closeEvent(event);
}

} // namespace masterdata
