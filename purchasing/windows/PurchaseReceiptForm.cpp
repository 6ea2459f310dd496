/*
 * Builds the purchase receipt entry window and its ways of starting a receipt from another source.
 * importOrder opens the order lookup in copy mode with its own order actions and turns the chosen
 * approved order into a draft. ImportOrderLines does the same from a given order number and
 * returns whether it worked. Both refuse while a receipt is being edited and start the draft
 * through startFromOrder. The collector import needs a supplier, opens a modeless collector form,
 * and gets its lines back through takeCollectedLines. Printing, report design and export use the
 * receipt print support and the shared purchase printing.
 */
#include "purchasing/windows/PurchaseReceiptForm.h"

#include "purchasing/logic/ApprovedOrderImport.h"
#include "purchasing/logic/OrderImport.h"
#include "purchasing/logic/ReceiptPrint.h"
#include "purchasing/logic/ReceiptWindowSupport.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"
#include "purchasing/windows/PurchaseOrderLookup.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/ReceiptCollectorImportForm.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
EntryTexts receiptTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("商品进货管理");
    t.lookupCaption = QStringLiteral("查询入库单");
    t.approveCaption = QStringLiteral("审核入库");
    t.copyCaption = QStringLiteral("复制进货单");
    t.closeQuestion = QStringLiteral("您现正在录入商品进货单,要退出吗？");
    t.abandonCopyQuestion = QStringLiteral("当前放弃的进货单是复制旧单产生的，需要删除吗？");
    t.closeCopyQuestion = QStringLiteral("当前编辑的进货单是复制旧单产生的，需要删除吗？");
    t.importBusy = QStringLiteral("当前正在编辑进货单，请保存或取消后再使用导入功能!");
    t.partyPrompt = QStringLiteral("请先正确输入供应商名称!");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.partyCodeCaption = QStringLiteral("供商编号");
    t.orderCaption = QStringLiteral("订 单 号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("件数"),
                    QStringLiteral("存放仓库"), QStringLiteral("折扣"),     QStringLiteral("进价"),
                    QStringLiteral("实进金额"), QStringLiteral("品名规格"), QStringLiteral("备注"),
                    QStringLiteral("生产日期")};
    t.dateColumn = DocumentLineGrid::Free10;
    return t;
}
} // namespace

namespace purchasing {

PurchaseReceiptForm::PurchaseReceiptForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : PurchaseDocumentForm(data, documentKind(TDocumentKind::dkPurchaseReceipt), actions, receiptTexts(),
                           QStringLiteral("摘   要"), {QStringLiteral("入库单")}, parent)
{
    setObjectName(QStringLiteral("frm_input_modi"));
    auto *priceChange = new QCheckBox(QStringLiteral("进价更改"), this);
    priceChange->setObjectName(QStringLiteral("CheckBox2"));
    priceChange->setChecked(true);
    priceChange->hide();
    // Enter on the last row ends the line in the amount and date columns (elsewhere it moves on); End stops at
    // 备注; a cleared row keeps its remark
    lineGrid()->setRowEndColumns({});
    lineGrid()->setLastRowEndColumns({DocumentLineGrid::Amount, DocumentLineGrid::Free10});
    lineGrid()->setEndColumn(DocumentLineGrid::Free9);
    lineGrid()->setClearedLine({DocumentLineGrid::Free9}, QStringLiteral("1899-12-30"));
    dollarActsAsEnter(barcodeBox());
    button(QStringLiteral("TBO19C"))->hide(); // this window deletes no receipt
    setBehaviour({.pagingOrder = EntryBehaviour::PagingOrder::ByNumberAfterReload});
    addTipStrip(QStringLiteral("Panel3"));
    // ▲: the design menu beside 打印
    addDesignButton(QStringLiteral("▲"), QStringLiteral("设计打印报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, &PurchaseReceiptForm::designReport);
    fillLists();
    buildMenu();
    // 导入订单>: kept hidden as designed, the same handler as the menu's 导入采购订单
    auto *importButton = new QPushButton(QStringLiteral("导入订单>"), headPanel());
    importButton->setObjectName(QStringLiteral("SBO3BC"));
    // Keeps Enter in the head from pressing this button as an auto-default.
    importButton->setAutoDefault(false);
    importButton->hide();
    connect(importButton, &QPushButton::clicked, this, &PurchaseReceiptForm::importOrder);
}

void PurchaseReceiptForm::buildMenu()
{
    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行"), this, &TDocumentEntryForm::AddLine);
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    menu->addSeparator();
    menu->addAction(QStringLiteral("导出表格数据"), this, &PurchaseReceiptForm::exportDocument);
    menu->addAction(QStringLiteral("从盘点机/PAD导入进货数据"), this, &PurchaseReceiptForm::importCollector);
    QAction *copy = menu->addAction(QStringLiteral("复制进货单"), this, &PurchaseReceiptForm::openCopyLookup);
    QAction *order = menu->addAction(QStringLiteral("导入采购订单"), this, &PurchaseReceiptForm::importOrder);
    // Copy and order import are disabled while editing; openCopyLookup and importOrder also check
    // this themselves, so calls that do not come from the menu are refused as well.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow, copy, order] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
        copy->setEnabled(!isEditing());
        order->setEnabled(!isEditing());
    });
}

void PurchaseReceiptForm::openLookup()
{
    PurchaseReceiptLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

void PurchaseReceiptForm::openCopyLookup()
{
    // A copy must not replace a receipt that has not been saved.
    if (isEditing()) return;
    PurchaseReceiptLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Copy, this, this);
    // The approved query runs first, so the copy lookup opens already listing approved receipts.
    lookup.queryApprovedClicked();
    lookup.exec();
}

void PurchaseReceiptForm::printDocument()
{
    const QString number = currentNumber();
    // When no receipt is shown, nothing is printed.
    if (number.isEmpty()) return;
    PurchaseReceiptLookup::printReceipt(data(), number, partyName().trimmed(), dateText(), this);
}

void PurchaseReceiptForm::designReport()
{
    const QString number = currentNumber();
    // Both data sets are built before either is checked; when both fail, only the rows' error is
    // shown.
    Result<ReportDataSet> rows = purchasing::receiptPrintDataSet(data(), number);
    Result<ReportDataSet> header = companyHeaderDataSet(data());
    if (!rows) return showError(rows.error());
    if (!header) return showError(header.error());
    openReportDesigner(this, purchasing::receiptTemplate(), {*rows, *header},
                       purchasing::receiptReportFunctions(data(), partyName().trimmed(), dateText()));
}

void PurchaseReceiptForm::exportDocument()
{
    // With no stored lines, the shared export shows its no-data message instead of writing a
    // workbook.
    exportPurchaseDocument(data(), kind(), currentNumber(), QStringLiteral("进货明细"));
}

void PurchaseReceiptForm::importOrder()
{
    if (isEditing()) {
        prompts().information(promptTitle(), texts().importBusy);
        return;
    }
    // the approved orders not yet finished, through the purchase-order lookup's import
    inventory::OrderDocumentActions orderActions(data(), documentActions());
    PurchaseOrderLookup orders(data(), orderActions, TDocumentLookupForm::Mode::Copy, nullptr, this);
    orders.importQueryClicked();
    // If the lookup is cancelled, the receipt window stays as it was.
    if (orders.exec() != QDialog::Accepted) return;
    const Result<DocumentRecord> draft = purchasing::receiptFromApprovedOrder(data(), orders.chosenOrder());
    if (!draft) return showError(draft.error());
    startFromOrder(*draft);
}

void PurchaseReceiptForm::startFromOrder(const DocumentRecord &draft)
{
    startFrom(draft);
    // a short receipt shows its spare row cleared, with 0.00 in its number columns
    if (lineGrid()->lineCount() < 12) ClearLine();
}

// Returns false when the window is busy editing or the draft cannot be built, and true once the
// draft is shown for entry.
bool PurchaseReceiptForm::ImportOrderLines(const QString &orderNumber)
{
    // an unsaved receipt is never dropped by an import
    if (isEditing()) {
        prompts().information(promptTitle(), texts().importBusy);
        return false;
    }
    const Result<DocumentRecord> draft = purchasing::receiptFromOrder(data(), orderNumber);
    if (!draft) {
        showError(draft.error());
        return false;
    }
    startFromOrder(*draft);
    return true;
}

void PurchaseReceiptForm::importCollector()
{
    // When not editing, a new document is opened first, so the party check below reads that new
    // document's head. If the check fails, the user is left editing it with focus on the supplier
    // name box.
    if (!isEditing()) NewDocument();
    if (partyName().trimmed().isEmpty() || partyCode().trimmed().isEmpty()) {
        prompts().information(promptTitle(), texts().partyPrompt);
        partyNameBox()->setFocus();
        return;
    }
    // The factory builds the collector form with this window as the target that receives its
    // lines.
    inventory::CollectorImportForm::openModeless(
        *this, QStringLiteral("input_pdj_frm"), [this] { return new ReceiptCollectorImportForm(data(), *this, this); });
}

void PurchaseReceiptForm::takeCollectedLines(const QList<DocumentLine> &lines)
{
    showLines(lines);
    // Totals are recomputed after the lines are shown, so they match the lines that were
    // collected.
    recomputeTotals();
}

} // namespace purchasing
