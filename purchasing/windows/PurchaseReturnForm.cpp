/*
 * Builds the return-to-supplier entry window on the purchase document form. The texts and the four
 * 退货性质 choices go to the base, and the constructor hides the order box and two line columns, then
 * sets tooltips, the design button and the 功能 menu. The overrides send lookup, print, design and
 * export to the shared purchase helpers under the return kind. The whole return reuses the receipt
 * lookup in its whole-return mode, which lists approved receipts.
 */
#include "purchasing/windows/PurchaseReturnForm.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
EntryTexts returnTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("采购退货管理");
    t.lookupCaption = QStringLiteral("查询退货单");
    t.approveCaption = QStringLiteral("审核单据");
    t.copyCaption = QStringLiteral("整单退货");
    t.closeQuestion = QStringLiteral("您现正在录入采购退货单,要退出吗？");
    t.abandonCopyQuestion = QStringLiteral("当前放弃的采购退货单是复制采购进货审核单产生的，需要删除吗？");
    // Closing a return that came from a copy asks the same question as abandoning one.
    t.closeCopyQuestion = t.abandonCopyQuestion;
    t.importBusy = QStringLiteral("当前正在编辑退货单，请保存或取消后再使用导入功能!");
    t.partyPrompt = QStringLiteral("请先正确输入供应商名称!");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.partyCodeCaption = QStringLiteral("供商编号");
    t.orderCaption = QStringLiteral("订 单 号");
    // Ten titles for the grid's line columns. dateColumn marks Free10 as the date column, which
    // the constructor then hides.
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("件数"),
                    QStringLiteral("存放仓库"), QStringLiteral("折扣"),     QStringLiteral("进价"),
                    QStringLiteral("实退金额"), QStringLiteral("品名规格"), QStringLiteral("备注"),
                    QStringLiteral("生产日期")};
    t.dateColumn = DocumentLineGrid::Free10;
    return t;
}

// ToolButton2 is 功能
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体(F10)..."},
    {"TBO5B", "新增采购退货单"},
    {"TBO18C", "修改当前退货单据"},
    {"SBO1BC", "保存当前编辑的退货单"},
    {"SBO2BC", "放弃新增或修改(F6)..."},
    {"TBO19C", "删除当前单据"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除当前表格数据"},
    {"TBO16C", "打印当前单据"},
    {"TBO7B", "查询历史退货单"},
    {"TBO17C", "审核退货单后，库存将减少数量"},
    {"TBO88C", "返审退货单后库存将增加数量"},
    {"ToolButton2", "更多功能点这下拉菜单"},
};
} // namespace

namespace purchasing {

PurchaseReturnForm::PurchaseReturnForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : PurchaseDocumentForm(data, documentKind(TDocumentKind::dkPurchaseReturn), actions, returnTexts(),
                           QStringLiteral("退货性质"),
                           {QStringLiteral("过期退货"), QStringLiteral("质量问题退货"), QStringLiteral("运输破损"),
                            QStringLiteral("其它")},
                           parent)
{
    setObjectName(QStringLiteral("frm_return_modi"));
    hideHeadBox(HeadBox::Order);
    // a return's lines keep no remark and no production date
    lineGrid()->setColumnHidden(DocumentLineGrid::Free9, true);
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);
    lineGrid()->setRowEndColumns({DocumentLineGrid::Price, DocumentLineGrid::Name});
    lineGrid()->setEndColumn(DocumentLineGrid::Name);
    setBehaviour({.plainTotal = true});
    button(QStringLiteral("ToolButton2"))->setObjectName(QStringLiteral("ToolButton3"));
    for (const auto &hint : kHints)
        button(QString::fromLatin1(hint[0]))->setToolTip(QString::fromUtf8(hint[1]));
    // The ▲ button carries a single action, which opens the designer on the current return.
    addDesignButton(QStringLiteral("▲"), QStringLiteral("设计打印报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, &PurchaseReturnForm::designReport);
    fillLists();
    buildMenu();
}

void PurchaseReturnForm::buildMenu()
{
    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行"), this, &TDocumentEntryForm::AddLine);
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    menu->addSeparator();
    menu->addAction(QStringLiteral("导出表格数据"), this, &PurchaseReturnForm::exportDocument);
    QAction *whole = menu->addAction(QStringLiteral("整单退货"), this, &PurchaseReturnForm::wholeReturn);
    // Visibility is set each time the menu opens, because editing can start or stop between
    // openings. The row actions show only while editing, and 整单退货 works only when not editing,
    // which matches the check at the start of openCopyLookup.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow, whole] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
        whole->setEnabled(!isEditing());
    });
}

void PurchaseReturnForm::openLookup()
{
    // The list is queried before the window is shown, so it opens already filled. This form is
    // both the entry that returns are handed to and the parent, and exec keeps the lookup modal.
    PurchaseReturnLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

void PurchaseReturnForm::openCopyLookup()
{
    // Nothing opens while a return is being edited; the 功能 menu also disables 整单退货 in that state.
    if (isEditing()) return;
    // The source comes from the receipt lookup, not the return lookup. queryApprovedClicked fills
    // it with approved receipts, and the one chosen becomes a new return in this form.
    PurchaseReceiptLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::WholeReturn, this, this);
    lookup.queryApprovedClicked();
    lookup.exec();
}

void PurchaseReturnForm::printDocument()
{
    // This preview offers a page setup; the return lookup's detail print does not.
    printPurchaseDocument(data(), kind(), currentNumber(), QStringLiteral("采购退货信息报表"),
                          purchasing::returnTemplate(), PreviewPageSetup::Offered, this);
}

void PurchaseReturnForm::designReport()
{
    // The designer gets the trimmed supplier name together with the return's number and template.
    designPurchaseDocument(data(), kind(), currentNumber(), partyName().trimmed(), purchasing::returnTemplate(), this);
}

void PurchaseReturnForm::exportDocument()
{
    // Exports the current return's lines under the title 进货退货明细.
    exportPurchaseDocument(data(), kind(), currentNumber(), QStringLiteral("进货退货明细"));
}

} // namespace purchasing
