/*
 * Adapts the generic document entry form to stock transfers. The constructor reshapes the base
 * form's head and lines: the order and party boxes are hidden, and price and discount cannot be
 * edited. Each line carries its out-location in the Location column and its in-location in Free9,
 * each chosen from a location list. The overrides keep a line's two locations different and check
 * stock on moving into the in-location column. They also map those two columns to and from
 * DocumentLine, and open the transfer look-up, printing and the report designer. Saving and
 * posting go through the DocumentActions passed in.
 */
#include "inventory/windows/StockTransferForm.h"

#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/logic/TransferPosting.h"
#include "inventory/windows/StockEntryHelpers.h"
#include "inventory/windows/StockLineServices.h"
#include "inventory/windows/StockTransferLookup.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/settings/ComboLists.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace inventory {

using G = DocumentLineGrid;

namespace {
// The entry form's captions and line titles for transfers. The date goes to Free10 as free text,
// and the constructor hides that column.
EntryTexts transferTexts()
{
    EntryTexts t;
    t.productMultiPick = false;
    t.caption = QStringLiteral("库存调拨管理");
    t.lookupCaption = QStringLiteral("查询调拨单");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入商品库存调拨单,要退出吗？");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订 单 号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("数量"),
                    QStringLiteral("调出仓库"), QStringLiteral("折扣"),     QStringLiteral("调拨价"),
                    QStringLiteral("调拨金额"), QStringLiteral("品名规格"), QStringLiteral("调入仓库"),
                    QStringLiteral("备注")};
    t.dateColumn = G::Free10;
    t.dateIsFreeText = true;
    return t;
}

// Tooltips keyed by toolbar button object names; setToolbarHints skips any name that no button
// has.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增调拨单"},
    {"TBO18C", "编辑修改当前调拨单"},
    {"SBO1BC", "保存当前编辑的调拨单"},
    {"SBO2BC", "放弃新增或修改"},
    {"TBO19C", "删除当前调拨单"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除表格当前行数据"},
    {"TBO16C", "打印当前调拨单"},
    {"TBO7B", "查询历史调拨单"},
    {"TBO17C", "审核单据后不会增加或减少库存"},
    {"TBO88C", "反审单据后不会增加或减少库存"},
    {"TBO1B", "移动到首张调拨单"},
    {"TBO2B", "移动到上一张调拨单"},
    {"TBO3B", "移动到下一张调拨单"},
    {"TBO4B", "移动到尾张调拨单"},
};
} // namespace

StockTransferForm::StockTransferForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : TDocumentEntryForm(data, documentKind(TDocumentKind::dkTransfer), actions, stockLineServices(data),
                         transferTexts(), parent)
{
    setObjectName(QStringLiteral("frm_kcdb"));
    hideHeadBox(HeadBox::Order);
    hideHeadBox(HeadBox::Party);
    hideHeadBox(HeadBox::PartyCode);
    hideHeadBox(HeadBox::Invoice);
    auto *panel = headPanel();
    auto *banner = new QLabel(QStringLiteral("库存调拨"), panel);
    banner->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #1a4f8b;"));
    placeHeadBox(QString(), banner, 1, 0);
    remarkBox()->show();
    // The preset remark reasons start unselected, so a new transfer has no reason until one is
    // picked.
    remarkBox()->addItems({QStringLiteral("作为废品处理"), QStringLiteral("补货"), QStringLiteral("其它")});
    remarkBox()->setCurrentIndex(-1);
    placeHeadBox(QStringLiteral("备 注："), remarkBox(), 1, 1);
    // Renames the base form's 总额 label by matching its text, so this only works while that caption
    // stays exactly 总额.
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("总额")) label->setText(QStringLiteral("调拨总额"));

    // the locations in the shop's GBK order, as every list of names
    Result<QStringList> locations = addComboItems(data, AddedList::Locations);
    // On failure the error is shown, and valueOr leaves both location lists empty.
    if (!locations) showError(locations.error());
    // Panel10 over the out-location on the first location, Panel11 over the in-location on the second
    lineLocations()->addItems(locations.valueOr({}));
    useLineLocations(lineLocations());
    m_inLocations = addLineLocationList(QStringLiteral("Panel11"), G::Free9);
    m_inLocations->addItems(locations.valueOr({}));
    // The in-location list starts on the second location, so a new line's out and in default to
    // different places. With fewer than two locations it has no selection.
    m_inLocations->setCurrentIndex(m_inLocations->count() > 1 ? 1 : -1);
    m_inLocations->setEnterGoesOn(false);
    for (LineLocationList *list : {lineLocations(), m_inLocations}) {
        list->setRowOffset(17);
        list->setWritesOnLeaving(true);
    }

    G *grid = lineGrid();
    grid->setColumnHidden(G::Discount, true);
    grid->setColumnHidden(G::Free10, true);
    grid->setPriceEditable(false);
    grid->setRowEndColumn(G::Free9);
    grid->setColumnWidth(G::Free9, 100);
    grid->setColumnWidth(G::Name, 300);
    QHeaderView *header = grid->horizontalHeader();
    // Moves Free9 visually next to Location so the two locations sit side by side. cell and
    // setCell keep using the logical column numbers, which do not change.
    header->moveSection(header->visualIndex(G::Free9), header->visualIndex(G::Location) + 1);
    hideBarcodeBox();
    button(QStringLiteral("ToolButton2"))->hide();
    setToolbarHints(*this, kHints);
    addTipStrip(QStringLiteral("Panel3"));
    addDesignButton(QStringLiteral("▲|编辑报表格式"), QStringLiteral("设计报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, &StockTransferForm::designReport);

    connect(grid, &QTableWidget::cellChanged, this, &StockTransferForm::locationChanged);
    // Runs the stock check only while editing, and only when the cursor enters the in-location
    // column from another column. A failed check resets that row's quantity to 0.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int previous) {
        if (lineGrid()->editing() && column == G::Free9 && previous != G::Free9) CheckStockAvailable(row);
    });
    setBehaviour({.saveWaitText = QStringLiteral("正在调拨库存，请稍后......"),
                  .pagingOrder = EntryBehaviour::PagingOrder::ByNumberAfterReload});
}

void StockTransferForm::locationChanged(int row, int column)
{
    // Ignores changes made outside editing and changes to other columns.
    if (!lineGrid()->editing() || (column != G::Location && column != G::Free9)) return;
    const QString out = lineGrid()->cell(row, G::Location).trimmed();
    const QString in = lineGrid()->cell(row, G::Free9).trimmed();
    // An empty out-location, or two different locations, needs nothing. For example, out 总仓 with
    // in 总仓 warns and clears the cell just edited.
    if (out.isEmpty() || out != in) return;
    prompts().warning(promptTitle(), column == G::Location ? QStringLiteral("警告!调出仓库不能等于调入仓库!")
                                                           : QStringLiteral("警告!调入仓库不能等于调出仓库!"));
    // Blocking signals keeps the clearing setCell from calling this handler again.
    const QSignalBlocker quiet(lineGrid());
    lineGrid()->setCell(row, column, QString());
}

void StockTransferForm::lineLocationEntered(LineLocationList *list, int row)
{
    // The other side is the column of the list that did not send the event.
    const int other = list == lineLocations() ? G::Free9 : G::Location;
    const QString cell = lineGrid()->cell(row, list->column()).trimmed();
    const QString text = list->currentText().trimmed();
    // an empty cell takes the list's choice unless that is the other side's location; a filled one is shown
    if (cell.isEmpty()) {
        if (!text.isEmpty() && text != lineGrid()->cell(row, other).trimmed())
            lineGrid()->setCell(row, list->column(), text);
    } else if (const int at = list->findText(cell); at >= 0) {
        list->setCurrentIndex(at);
    }
}

bool StockTransferForm::acceptLineLocation(LineLocationList *list, int row, const QString &text)
{
    const bool out = list == lineLocations();
    QToolButton *abandon = button(QStringLiteral("SBO2BC"));
    // The chosen text is compared with the other side's trimmed cell. Any difference accepts it
    // and re-enables 放弃.
    if (text != lineGrid()->cell(row, out ? G::Free9 : G::Location).trimmed()) {
        abandon->setEnabled(true);
        return true;
    }
    prompts().warning(promptTitle(), out ? QStringLiteral("警告!调出仓库不能等于调入仓库!")
                                         : QStringLiteral("警告!调入仓库不能等于调出仓库!"));
    // the list is emptied and keeps the focus; 放弃 waits for an accepted choice
    list->setCurrentIndex(-1);
    list->setFocus();
    abandon->setEnabled(false);
    return false;
}

bool StockTransferForm::CheckStockAvailable(int row)
{
    const std::optional<QList<DocumentLine>> lines = gridLines();
    // Lines that cannot be read fail the check.
    if (!lines) return false;
    int index = -1;
    // Grid row r matches the line whose sequence is r + 1, and the last match wins. A row with no
    // line, such as a blank one, passes.
    for (int i = 0; i < lines->size(); ++i)
        if (lines->at(i).sequence == row + 1) index = i;
    if (index < 0) return true;
    const Result<QString> shortage = transferStockShortage(data(), *lines, index);
    // An empty shortage text means the stock suffices. Otherwise the message or the error is
    // shown, then the quantity is zeroed and the totals are recomputed.
    if (shortage && shortage->isEmpty()) return true;
    if (!shortage)
        showError(shortage.error());
    else
        prompts().warning(promptTitle(), *shortage);
    lineGrid()->setCell(row, G::Quantity, QStringLiteral("0"));
    recomputeTotals();
    return false;
}

void StockTransferForm::readLineExtras(int row, DocumentLine &line) const
{
    // The out-location is read from Location and the in-location from Free9; remark is always set
    // to "0".
    line.outLocation = lineGrid()->cell(row, G::Location).trimmed();
    line.location = lineGrid()->cell(row, G::Free9).trimmed();
    line.remark = QStringLiteral("0");
}

void StockTransferForm::showLineExtras(int row, const DocumentLine &line)
{
    // Blocked so that writing a loaded line's locations does not trigger locationChanged.
    const QSignalBlocker quiet(lineGrid());
    lineGrid()->setCell(row, G::Location, line.outLocation);
    lineGrid()->setCell(row, G::Free9, line.location);
}

void StockTransferForm::openLookup()
{
    StockTransferLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    // Queried before exec so the look-up opens with its list filled.
    lookup.queryClicked();
    lookup.exec();
}

void StockTransferForm::printDocument()
{
    const QString number = currentNumber();
    // Printing needs a current sheet number; without one it does nothing.
    if (number.isEmpty()) return;
    Result<ReportDataSet> rows = transferPrintDataSet(data(), number);
    if (!rows) return showError(rows.error());
    Result<Report> report = stockDocumentReport(data(), *rows, QStringLiteral("库存调拨信息报表"), QString());
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), transferTemplate(), this);
}

void StockTransferForm::designReport()
{
    Result<ReportDataSet> rows = transferPrintDataSet(data(), currentNumber());
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data());
    if (!header) return showError(header.error());
    // The designer gets the transfer's rows and the company header as its two data sets, with the
    // stock report functions.
    openReportDesigner(this, transferTemplate(), {*rows, *header}, stockReportFunctions(data(), QString(), QString()));
}

} // namespace inventory
