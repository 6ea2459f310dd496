/*
 * Builds the customer return window on the sales-return kind. The line services and the form share
 * one SaleLineContext, so ticking 使用客户历史售价 changes the pricing.useHistory that the line services
 * read. The constructor lays out the head, adds hidden fixed controls, sets tool tips, fills the
 * head lists and builds the 功能 menu. When the window finishes, it writes "0" into the main
 * window's open flag. Saving forces 摘要 to 良品入库 unless it is 废品处理, and stamps the current time.
 * 整单退货 opens the sale lookup on approved sales, and only outside editing.
 */
#include "sales/windows/CustomerReturnForm.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerDocumentPrinting.h"
#include "sales/windows/CustomerReturnLookup.h"
#include "sales/windows/SaleLookup.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/main/MainWindowFlags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace sales {

namespace {
// Abandoning and closing a copied document ask the same question.
EntryTexts returnTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("客户退货管理");
    t.lookupCaption = QStringLiteral("查询退货单");
    t.approveCaption = QStringLiteral("审核单据");
    t.copyCaption = QStringLiteral("整单退货");
    t.closeQuestion = QStringLiteral("您现正在录入客户退货单,要退出吗？");
    t.abandonCopyQuestion = QStringLiteral("当前放弃的销售单是复制旧单产生的，需要删除吗？");
    t.closeCopyQuestion = t.abandonCopyQuestion;
    t.partyPrompt = QStringLiteral("请先正确输入客户名称!");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订单号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("数量"),
                    QStringLiteral("存放仓库"), QStringLiteral("折扣"),     QStringLiteral("售价"),
                    QStringLiteral("实退金额"), QStringLiteral("品名规格"), QStringLiteral("备注/条形码"),
                    QStringLiteral("生产日期")};
    t.dateColumn = DocumentLineGrid::Free10;
    t.dateIsFreeText = true;
    return t;
}

// The ToolButton3 entry finds its button only because the constructor renames ToolButton2 before
// this table is applied.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增销售退货单"},
    {"TBO18C", "编辑当前销售退货单"},
    {"SBO1BC", "保存当前销售退货单"},
    {"SBO2BC", "放弃新增或修改"},
    {"TBO19C", "删除当前销售退货单"},
    {"SBO1BC9", "表格增加一行"},
    {"SBO1BC10", "删除表格当前数据"},
    {"TBO16C", "打印当前销售退货单"},
    {"TBO7B", "查询以往客户历史退货单"},
    {"TBO17C", "审核单据后将增加库存"},
    {"TBO88C", "反审单据后将减少库存"},
    {"TBO1B", "移动到首张单据"},
    {"TBO2B", "移动到上一张单据"},
    {"TBO3B", "移动到下一张单据"},
    {"TBO4B", "移动到尾张单据"},
    {"ToolButton1", "此功能可以从已审核的销售单中复制一张完整的销售单作为新增退货编辑"},
    {"ToolButton3", "更多功能点这下拉菜单"},
};

// Shared by the hidden 入库类型 box and by readHeadExtras as the fallback 摘要.
const QString kGoodStock = QStringLiteral("良品入库");
} // namespace

CustomerReturnForm::CustomerReturnForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : CustomerReturnForm(data, actions, std::make_shared<SaleLineContext>(), parent)
{}

// the customer list shows every column it reads, each under its own name
CustomerReturnForm::CustomerReturnForm(Tdata &data, DocumentActions &actions, std::shared_ptr<SaleLineContext> context,
                                       QWidget *parent)
    : CustomerDocumentForm(data, documentKind(TDocumentKind::dkSalesReturn), actions,
                           saleLineServices(data, context, CustomerListColumns::Every), returnTexts(), context,
                           QStringLiteral("客户退货信息报表"), sales::customerReturnTemplate(), parent)
{
    setObjectName(QStringLiteral("frm_xsthgl_modi"));
    // Fields not named in the designated initializer take their defaults.
    setBehaviour({.invoiceCarriesOver = true, .recomputeShownAmounts = true});
    hideHeadBox(HeadBox::Order);
    QWidget *panel = headPanel();
    m_useHistory = new QCheckBox(QStringLiteral("使用客户历史售价"), panel);
    m_useHistory->setObjectName(QStringLiteral("CheckBox4"));
    m_useHistory->setToolTip(QStringLiteral("你上次卖给客户的价格"));
    m_useHistory->setChecked(true);
    // setChecked(true) above runs before this connect, so the context is not told of the initial
    // tick; usesPriceHistory() reads the box itself.
    connect(m_useHistory, &QCheckBox::toggled, this, [this](bool on) { m_context->pricing.useHistory = on; });
    accountBox()->show();
    remarkBox()->show();
    placeHeadBox(QStringLiteral("结账方式"), accountBox(), 2, 1);
    placeHeadBox(QStringLiteral("业务员"), m_salesmanBox, 2, 2);
    placeHeadBox(QStringLiteral("备注"), remarkBox(), 3, 0);
    placeHeadBox(QString(), m_useHistory, 3, 1);
    auto *kind = new QComboBox(panel); // 入库类型: hidden, the one item 良品入库
    kind->setObjectName(QStringLiteral("ComboBox4"));
    kind->addItem(kGoodStock);
    kind->hide();
    for (auto [name, text] : {std::pair{"CheckBox2", QStringLiteral("售价更改")},
                              std::pair{"CheckBox3", QStringLiteral("仓库不存在,系统不警告")}}) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        box->hide();
    }
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);
    // The rename must come before the hint loop, or the ToolButton3 tip would find no button.
    button(QStringLiteral("ToolButton2"))->setObjectName(QStringLiteral("ToolButton3")); // 功能
    for (const auto &hint : kHints)
        if (auto *b = findChild<QToolButton *>(QString::fromLatin1(hint[0]))) b->setToolTip(QString::fromUtf8(hint[1]));
    addDesignEntry(QStringLiteral("▲"));

    fillHeadLists();
    buildMenu();
    // the main window's open flag of this window reads "0" once it has closed
    connect(this, &QDialog::finished, this,
            [] { mainWindowFlags().FormOpenFlags.insert(QStringLiteral("Tfrm_xsthgl_modi"), QStringLiteral("0")); });
}

void CustomerReturnForm::buildMenu()
{
    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行 (键盘按回车(Enter)键也可以直接增行)"), this,
                                      &TDocumentEntryForm::AddLine);
    addRow->setObjectName(QStringLiteral("N3"));
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    clearRow->setObjectName(QStringLiteral("N2"));
    menu->addAction(QStringLiteral("导出表格数据"), this, &CustomerReturnForm::exportDocument)
        ->setObjectName(QStringLiteral("N4"));
    QAction *whole = menu->addAction(QStringLiteral("整单退货"), this, &CustomerReturnForm::wholeReturn);
    whole->setObjectName(QStringLiteral("N7"));
    // Visibility is recomputed each time the menu opens. Adding and deleting rows show only while
    // editing, and 整单退货 is enabled only when not editing.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow, whole] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
        whole->setEnabled(!isEditing());
    });
}

bool CustomerReturnForm::usesPriceHistory() const
{
    // With no box, the window counts as ticked, so history pricing is the default.
    return m_useHistory == nullptr || m_useHistory->isChecked();
}

void CustomerReturnForm::readHeadExtras(DocumentHead &head) const
{
    CustomerDocumentForm::readHeadExtras(head);
    // Any other 摘要 is replaced. For example, empty or 一般 becomes 良品入库, while 废品处理 is kept.
    if (head.summary != kGoodStock && head.summary != QStringLiteral("废品处理")) head.summary = kGoodStock;
    // The time is stamped at each read of the head, so it reflects the save, not the document's
    // creation.
    head.time = nowTimeText();
}

void CustomerReturnForm::wholeReturn()
{
    // This guard repeats the menu's disabled state, so a direct call while editing also does
    // nothing.
    if (isEditing()) return;
    SaleLookup saleLookup(data(), documentActions(), TDocumentLookupForm::Mode::WholeReturn, this, this);
    // The lookup opens in whole-return mode with approved sales already queried.
    saleLookup.queryApprovedClicked();
    saleLookup.exec();
}

void CustomerReturnForm::openLookup()
{
    // Full mode, with this window as both the entry and the parent; the query runs before the
    // modal exec.
    CustomerReturnLookup lookup(data(), documentActions(), TDocumentLookupForm::Mode::Full, this, this);
    lookup.queryClicked();
    lookup.exec();
}

void CustomerReturnForm::exportDocument()
{
    // The document exported is the one whose number is current in the window.
    exportCustomerReturn(data(), currentNumber());
}

} // namespace sales
