/*
 * Builds the purchase order entry window on the shared purchase entry base. The constructor
 * supplies the window's texts, the grid's Enter and End behaviour, a hidden import button, a help
 * button, the toolbar tooltips and the function menu items. The head-extras overrides carry only
 * the delivery date, through m_deliveryDate: showHeadExtras keeps the loaded order's value,
 * readHeadExtras writes it back unchanged on save, and clearHeadExtras empties it for a new order.
 * The lookup and print overrides open the order lookup with its query already run, and print
 * through the shared purchase printing.
 */
#include "purchasing/windows/PurchaseOrderForm.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/OpenOrderImportForm.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"
#include "purchasing/windows/PurchaseOrderLookup.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// The base window reads these captions, questions and line column titles; the grid's date column
// is Free10, kept as free text.
EntryTexts orderTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("采购订单管理");
    t.lookupCaption = QStringLiteral("查询采购订单");
    t.approveCaption = QStringLiteral("审核采购订单");
    t.copyCaption = QString();
    t.closeQuestion = QStringLiteral("您现正在录入商品采购订单,要退出吗？");
    t.partyPrompt = QStringLiteral("请先正确输入供应商名称!");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.partyCodeCaption = QStringLiteral("供商编号");
    t.orderCaption = QStringLiteral("订 单 号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("件数"),
                    QStringLiteral("存放仓库"), QStringLiteral("折扣"),     QStringLiteral("进价"),
                    QStringLiteral("实进金额"), QStringLiteral("品名规格"), QStringLiteral("备注"),
                    QStringLiteral("备注二")};
    t.dateColumn = DocumentLineGrid::Free10;
    t.dateIsFreeText = true;
    return t;
}

// Pairs of toolbar object name and tooltip. Each name is passed to button() and its result is used
// without a check, so every name here has to be a button that the base window creates.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增一张采购订单"},
    {"TBO18C", "修改当前采购订单"},
    {"SBO1BC", "保存当前编辑的采购订单"},
    {"SBO2BC", "放弃新增或修改"},
    {"TBO19C", "删除当前采购订单"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除表格当前行数据"},
    {"TBO16C", "打印当前单据"},
    {"TBO7B", "查询以往的采购订单明细"},
    {"TBO17C", "审核采购订单后,进货管理可以将审核的订单直接导入为进货单"},
    {"TBO88C", "如果已经导入进货单完成的采购订单将不能反审"},
    {"TBO1B", "移动到首张未审核的单据"},
    {"TBO2B", "移动到上一张未审核单据"},
    {"TBO3B", "移动到下一张未审核单据"},
    {"TBO4B", "移动到最后一张未审核单据"},
};
} // namespace

namespace purchasing {

PurchaseOrderForm::PurchaseOrderForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : PurchaseDocumentForm(data, documentKind(TDocumentKind::dkPurchaseOrder), actions, orderTexts(),
                           QStringLiteral("摘   要"), {QStringLiteral("急单"), QStringLiteral("普通")}, parent)
{
    setObjectName(QStringLiteral("cgdd_frm"));
    setGridHint(QStringLiteral("如需增加行,请持续按(Enter)回车键增加"));
    hideHeadBox(HeadBox::Order);
    hideHeadBox(HeadBox::Invoice);
    // Enter on the last row ends the line in the amount and date columns (elsewhere it moves on)
    lineGrid()->setRowEndColumns({});
    lineGrid()->setLastRowEndColumns({DocumentLineGrid::Amount, DocumentLineGrid::Free10});
    lineGrid()->setEndColumn(DocumentLineGrid::Free9);
    lineGrid()->setClearedLine({DocumentLineGrid::Free9}, QString());
    // 导入订单>: hidden and disabled as designed; it opens the open-order import, which writes only into a
    // receipt window that is open
    auto *importButton = new QPushButton(QStringLiteral("导入订单>"), headPanel());
    importButton->setObjectName(QStringLiteral("SBO3BC"));
    importButton->hide();
    importButton->setEnabled(false);
    // The import form is modal and lives only until exec returns; the receipt window it writes
    // into comes from openReceiptWindow at click time.
    connect(importButton, &QPushButton::clicked, this, [this] {
        OpenOrderImportForm import(this->data(), OpenOrderImportForm::openReceiptWindow(), this);
        import.exec();
    });
    auto *help = new QPushButton(QStringLiteral("?"), headPanel());
    help->setObjectName(QStringLiteral("BitBtn3"));
    help->setToolTip(QStringLiteral("功能操作键说明"));
    help->setFixedWidth(28);
    placeHeadBox(QString(), help, 2, 3 + 1);
    connect(help, &QPushButton::clicked, this, [] {
        // Static help text; the click shows only this message and changes no state.
        prompts().information(promptTitle(),
                              QStringLiteral("新增单据：点击［新增］按钮开始输入销售单.\n"
                                             "删除行：清空表格中的［速记码］内容,点［保存］按钮后即可完成删除.\n"
                                             "增加行：键盘一直按回车(Enter)换行.\n"
                                             "查找单据：点［查找］按钮可以打开查询窗口.\n"));
    });
    // Runs after the base constructor has built the toolbar, which is why the tooltips can be set
    // here.
    for (const auto &hint : kHints)
        button(QString::fromLatin1(hint[0]))->setToolTip(QString::fromUtf8(hint[1]));
    fillLists();
    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行 (键盘直接按[Enter]回车键也可以增行"), this,
                                      &TDocumentEntryForm::AddLine);
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    // Visibility is recomputed every time the menu opens, so the row items appear only while a
    // document is being edited.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
    });
    button(QStringLiteral("ToolButton2"))->hide(); // the menu drops down from the grid only
}

void PurchaseOrderForm::showHeadExtras(const DocumentHead &head)
{
    PurchaseDocumentForm::showHeadExtras(head);
    // The base shows the common head fields first; this keeps the one field the base does not
    // handle.
    m_deliveryDate = head.deliveryDate;
}

void PurchaseOrderForm::readHeadExtras(DocumentHead &head) const
{
    PurchaseDocumentForm::readHeadExtras(head);
    // Without this line, saving a loaded order would write an empty delivery date over the stored
    // one.
    head.deliveryDate = m_deliveryDate;
}

void PurchaseOrderForm::clearHeadExtras()
{
    PurchaseDocumentForm::clearHeadExtras();
    // Stops the previous order's delivery date from reaching a new order.
    m_deliveryDate.clear();
}

void PurchaseOrderForm::openLookup()
{
    PurchaseOrderLookup lookup(data(), documentActions(), PurchaseOrderLookup::Mode::Full, this, this);
    // The query runs before exec, so the list is already filled when the dialog opens.
    lookup.queryClicked();
    lookup.exec();
}

void PurchaseOrderForm::printDocument()
{
    // The entry window offers page setup before printing, while the order lookup's detail print
    // does not.
    printPurchaseDocument(data(), kind(), currentNumber(), QStringLiteral("商品进货信息报表"),
                          purchasing::orderTemplate(), PreviewPageSetup::Offered, this);
}

} // namespace purchasing
