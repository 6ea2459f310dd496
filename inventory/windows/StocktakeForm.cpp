/*
 * Builds and drives the stocktaking entry window for one location. The constructor adapts the
 * generic entry form: it hides the party, order and invoice boxes, adds location, remark and note
 * boxes to the head, and adds a gain/loss column and a collector-import button. A new sheet keeps
 * its grid and row buttons disabled until a location is picked, which then locks. The bar-code box
 * and the import button refuse work until that choice is made. Entering a line's code, or its
 * price cell, fetches that product's book quantity and amount at the chosen location into two
 * read-only columns.
 */
#include "inventory/windows/StocktakeForm.h"

#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/logic/StocktakeActions.h"
#include "inventory/windows/StockEntryHelpers.h"
#include "inventory/windows/StockLineServices.h"
#include "inventory/windows/StocktakeCollectorImportForm.h"
#include "inventory/windows/StocktakeLookup.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentCells.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace inventory {

using G = DocumentLineGrid;

namespace {
EntryTexts stocktakeTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("库存盘点管理");
    t.lookupCaption = QStringLiteral("查询盘点单");
    t.approveCaption = QStringLiteral("审核盘点单");
    t.closeQuestion = QStringLiteral("您现正在盘点库存,要退出盘点吗？");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订 单 号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("盘存数量"),
                    QStringLiteral("仓库"),     QStringLiteral("折扣"),     QStringLiteral("进价"),
                    QStringLiteral("盘存金额"), QStringLiteral("品名规格"), QStringLiteral("帐面数量"),
                    QStringLiteral("帐面金额")};
    t.dateColumn = G::Free10;
    t.dateIsFreeText = true;
    t.productMultiPick = false; // the search panel fills the current line with one product
    t.unknownBarcodeSaid = false;
    t.dateTip = QStringLiteral("盘点日期"); // the date and time of a sheet are its 盘点日期 and 盘点时间
    return t;
}

// Pairs of toolbar widget name and hover hint, given to setToolbarHints; SButton1 is created in
// the constructor before that call.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增盘点单"},
    {"TBO18C", "编辑修改当前盘点单"},
    {"SBO1BC", "保存当前编辑的盘点单"},
    {"SBO2BC", "放弃新增或修改"},
    {"TBO19C", "删除当前盘点单"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除表格当前数据"},
    {"TBO16C", "打印当前盘点单"},
    {"TBO7B", "查询以往盘点的单据"},
    {"TBO17C", "审核盘点单后，将直接把库存更新为所盘点的数量"},
    {"TBO1B", "移动到首张盘点单"},
    {"TBO2B", "移动到上一张盘点单"},
    {"TBO3B", "移动到下一张盘点单"},
    {"TBO4B", "移动到尾张盘点单"},
    {"SButton1", "从盘点机导入已盘好的库存数据"},
};
} // namespace

StocktakeForm::StocktakeForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : TDocumentEntryForm(data, documentKind(TDocumentKind::dkStocktake), actions, stockLineServices(data),
                         stocktakeTexts(), parent)
{
    setObjectName(QStringLiteral("frm_kcpd_modi"));
    // a sheet whose every line was dropped is saved with one empty line; a reversal ends the window's work on
    // that sheet
    setBehaviour({.closesAfterReversal = true,
                  .keepsEmptyDocument = true,
                  .saveWaitText = QStringLiteral("正在计算盘点库存的赢亏......")});
    // A stocktaking sheet has no order, party, party code or invoice, so those head boxes are
    // hidden.
    hideHeadBox(HeadBox::Order);
    hideHeadBox(HeadBox::Party);
    hideHeadBox(HeadBox::PartyCode);
    hideHeadBox(HeadBox::Invoice);
    auto *panel = headPanel();
    auto *banner = new QLabel(QStringLiteral("库存盘点"), panel);
    banner->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #1a4f8b;"));
    placeHeadBox(QString(), banner, 1, 0);
    locationBox()->show();
    locationBox()->setMinimumWidth(160);
    placeHeadBox(QStringLiteral("盘点仓库"), locationBox(), 1, 1);
    remarkBox()->show();
    placeHeadBox(QStringLiteral("备 注"), remarkBox(), 2, 1);
    m_noteBox = new QLineEdit(panel);
    m_noteBox->setObjectName(QStringLiteral("Edit14"));
    // The note is capped at 13 characters; readHeadExtras stores it trimmed in head.note.
    m_noteBox->setMaxLength(13);
    placeHeadBox(QStringLiteral("附加说明"), m_noteBox, 2, 2);
    // the locations in the shop's GBK order, as every list of names
    if (Result<void> filled = AddComboItemsByKind(data, AddedList::Locations, locationBox()); !filled)
        showError(filled.error());
    // Nothing is preselected, so the user must pick a location; afterNewStarted resets the box the
    // same way.
    locationBox()->setCurrentIndex(-1);
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("总额")) label->setText(QStringLiteral("盘点总额"));
    addTipStrip(QStringLiteral("Panel3"));

    G *grid = lineGrid();
    // One extra column is appended at kGainLossColumn, so with kGainLossColumn = 11 the grid has
    // 12 columns.
    grid->setColumnCount(kGainLossColumn + 1);
    grid->setHorizontalHeaderItem(kGainLossColumn, new QTableWidgetItem(QStringLiteral("盘点赢亏")));
    // The location lives in the head, so the line's location column is hidden; discount is hidden
    // but still filled with 1.00 by showLineExtras and takeCollectedLines.
    grid->setColumnHidden(G::Location, true);
    grid->setColumnHidden(G::Discount, true);
    grid->setPriceEditable(false);
    // Free9 and Free10 hold the book quantity and amount written by showBook, and the gain/loss
    // comes from the saved line, so none of them is typed in.
    grid->setReadOnlyColumns({G::Free9, G::Free10, kGainLossColumn});
    grid->setRowEndColumn(G::Quantity);
    grid->setEndColumn(kGainLossColumn);
    // a cleared line: count "0", book value "0.00", no gain or loss
    grid->setClearedText(G::Quantity, QStringLiteral("0"));
    grid->setClearedText(G::Free10, QStringLiteral("0.00"));
    grid->setClearedText(kGainLossColumn, QString());
    grid->setColumnWidth(G::Name, 300);

    // 盘点机导入: an editing button, next to 删行
    QToolButton *rowDelete = button(QStringLiteral("SBO1BC10"));
    auto *collector = new QToolButton(rowDelete->parentWidget());
    collector->setObjectName(QStringLiteral("SButton1"));
    collector->setText(QStringLiteral("盘点机导入"));
    collector->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar's layout must be a QBoxLayout for this cast. If TBO7B is not in it, indexOf gives -1
    // and insertWidget then adds the button at the end.
    auto *bar = static_cast<QBoxLayout *>(rowDelete->parentWidget()->layout());
    bar->insertWidget(bar->indexOf(button(QStringLiteral("TBO7B"))), collector);
    connect(collector, &QToolButton::clicked, this, &StocktakeForm::collectorImportClicked);
    button(QStringLiteral("ToolButton2"))->hide();
    button(QStringLiteral("TBO88C"))->setText(QStringLiteral("反审"));
    setToolbarHints(*this, kHints);
    dollarActsAsEnter(barcodeBox());
    barcodeBox()->installEventFilter(this); // filters run last installed first: the location check comes first

    addDesignButton(QStringLiteral("▲|编辑报表格式"), QStringLiteral("设计报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, &StocktakeForm::designReport);

    // activated fires only on a user's choice, so the programmatic setCurrentIndex(-1) in
    // afterNewStarted does not lock the box.
    connect(locationBox(), &QComboBox::activated, this, &StocktakeForm::locationChosen);
    // Code cells are also filled programmatically; the editing() test limits the book lookup to
    // lines being edited. showBook blocks signals while writing, so its own writes do not re-enter
    // here.
    connect(grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == G::Code && lineGrid()->editing()) showBook(row);
    });
    // the 进价 cell, browsing too: a saved sheet shows the location's book as it stands now
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // currentCellChanged reports row -1 when there is no current cell, so that case is
        // skipped.
        if (row >= 0 && column == G::Price) showBook(row);
    });
}

// Accepts a location only while editing and only if its text matches an item in the list. It then
// locks the box, enables the row buttons and grid, and puts the cursor on the first line's code.
void StocktakeForm::locationChosen()
{
    if (!isEditing()) return;
    if (locationBox()->findText(locationBox()->currentText()) < 0) {
        prompts().information(promptTitle(), QStringLiteral("此货位不存在!"));
        return;
    }
    locationBox()->setEnabled(false);
    setRowButtonsEnabled(true);
    lineGrid()->setEnabled(true);
    lineGrid()->setEditing(true);
    lineGrid()->setFocus();
    lineGrid()->setCurrentCell(0, G::Code);
}

void StocktakeForm::setRowButtonsEnabled(bool enabled)
{
    // Each of the three buttons must exist as a child, since the lookup result is used without a
    // check.
    for (const char *name : {"BitBtn2", "BitBtn4", "BitBtn5"})
        findChild<QPushButton *>(QString::fromLatin1(name))->setEnabled(enabled);
}

// The location counts as chosen only while editing with non-blank text and the box disabled. The
// box is disabled by locationChosen or afterEditStarted; isEnabledTo also counts a disabled
// ancestor below this form.
bool StocktakeForm::locationChosenForSheet() const
{
    return isEditing() && !locationBox()->isEnabledTo(this) && !locationBox()->currentText().trimmed().isEmpty();
}

bool StocktakeForm::eventFilter(QObject *watched, QEvent *event)
{
    // no scan before the sheet's location is chosen (Tab still leaves the box)
    if (watched == barcodeBox() && event->type() == QEvent::KeyPress && isEditing() && !locationChosenForSheet()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            prompts().information(promptTitle(), QStringLiteral("请先选择仓库!"));
            locationBox()->setFocus();
            // Returning true swallows the key, so the bar-code box never receives it; all other
            // events and watched objects go to the base filter.
            return true;
        }
    }
    return TDocumentEntryForm::eventFilter(watched, event);
}

void StocktakeForm::showBook(int row)
{
    const QString code = lineGrid()->cell(row, G::Code).trimmed();
    // Without a code or a chosen location there is nothing to look up, and the row is left as it
    // is.
    if (code.isEmpty() || locationBox()->currentText().trimmed().isEmpty()) return;
    const Result<BookStock> book = stocktakeBook(data(), locationBox()->currentText(), code);
    if (!book) return; // a product that is not (yet) one: the cells stay
    // The blocker keeps these two writes from emitting cellChanged to the constructor's handler or
    // any other listener.
    const QSignalBlocker quiet(lineGrid());
    lineGrid()->setCell(row, G::Free9, book->quantityText);
    lineGrid()->setCell(row, G::Free10, formatMoney(book->amount));
}

void StocktakeForm::showHeadExtras(const DocumentHead &head)
{
    m_noteBox->setText(head.note);
}

void StocktakeForm::readHeadExtras(DocumentHead &head) const
{
    head.note = m_noteBox->text().trimmed();
}

void StocktakeForm::clearHeadExtras()
{
    m_noteBox->clear();
}

// Shows the values saved with the line rather than the live book. Moving onto the 进价 cell later
// replaces Free9 and Free10 with the location's current book; the discount always shows 1.00.
void StocktakeForm::showLineExtras(int row, const DocumentLine &line)
{
    lineGrid()->setCell(row, G::Free9, line.bookQuantity);
    lineGrid()->setCell(row, G::Free10, formatMoney(line.bookAmount));
    lineGrid()->setCell(row, G::Discount, QStringLiteral("1.00"));
    lineGrid()->setCell(row, kGainLossColumn, line.gainLoss);
}

void StocktakeForm::openLookup()
{
    // Modal; the query runs before exec so the list opens already filled, with this window as both
    // the entry form and the parent.
    StocktakeLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

void StocktakeForm::printDocument()
{
    const QString number = currentNumber();
    // An unsaved sheet has no number, so nothing is printed.
    if (number.isEmpty()) return;
    Result<ReportDataSet> rows = stocktakePrintDataSet(data(), number);
    if (!rows) return showError(rows.error());
    Result<Report> report = stockDocumentReport(data(), *rows, QStringLiteral("库存盘点信息报表"), QString());
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), stocktakeTemplate(), this);
}

void StocktakeForm::designReport()
{
    Result<ReportDataSet> rows = stocktakePrintDataSet(data(), currentNumber());
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data());
    if (!header) return showError(header.error());
    // The designer receives both the sheet's print rows and the company header rows, along with
    // the stock report functions.
    openReportDesigner(this, stocktakeTemplate(), {*rows, *header}, stockReportFunctions(data(), QString(), QString()));
}

void StocktakeForm::collectorImportClicked()
{
    // With no sheet in hand the press starts a new sheet instead, and afterNewStarted asks for a
    // location; the import window opens only on a later press.
    if (!isEditing()) return NewDocument();
    if (!locationChosenForSheet()) {
        prompts().information(promptTitle(), QStringLiteral("请先选择仓库!"));
        locationBox()->setFocus();
        return;
    }
    // The window is passed as a factory that builds it with this sheet as both target and parent.
    CollectorImportForm::openModeless(*this, QStringLiteral("frm_pdj"),
                                      [this] { return new StocktakeCollectorImportForm(data(), *this, this); });
}

void StocktakeForm::afterNewStarted()
{
    // no line before the location is chosen
    lineGrid()->setEditing(false);
    lineGrid()->setEnabled(false);
    setRowButtonsEnabled(false);
    locationBox()->setEnabled(true);
    // Index -1 clears the choice without emitting activated, so the box stays unlocked until the
    // user picks.
    locationBox()->setCurrentIndex(-1);
    prompts().information(promptTitle(), QStringLiteral("请先选择您要盘点的仓库!"));
    locationBox()->setFocus();
}

void StocktakeForm::afterEditStarted()
{
    // An existing sheet keeps its location, so the box locks at once and locationChosenForSheet
    // becomes true while editing.
    locationBox()->setEnabled(false);
    setRowButtonsEnabled(true);
    lineGrid()->setEnabled(true);
}

void StocktakeForm::takeCollectedLines(const QList<DocumentLine> &lines)
{
    // After the collected lines are shown, each row gets discount 1.00 and its book from the
    // location's current stock. Totals are then recomputed and an empty line is appended for
    // further entry.
    showLines(lines);
    for (int r = 0; r < lineGrid()->lineCount(); ++r) {
        lineGrid()->setCell(r, G::Discount, QStringLiteral("1.00"));
        showBook(r);
    }
    recomputeTotals();
    lineGrid()->appendLine();
}

} // namespace inventory
