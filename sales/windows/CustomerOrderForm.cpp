/*
 * The customer order entry window. It sets up CustomerDocumentForm with the order captions, the
 * order template and a new SaleLineContext. It adds a checkbox that switches the use of the
 * customer's last prices in the shared pricing. It hides the head boxes, buttons and date column
 * that orders do not use, and sets the toolbar tooltips. It adds the design entry and the add-row
 * and delete-row menu items. On save, the head gets the summary 良品入库 unless an edited order
 * already has one, and the time is always set to now.
 */
#include "sales/windows/CustomerOrderForm.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerOrderLookup.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace sales {

namespace {
EntryTexts orderTexts()
{
    EntryTexts t;
    t.caption = QStringLiteral("销售订单管理");
    t.lookupCaption = QStringLiteral("查询销售订单");
    t.approveCaption = QStringLiteral("审核销售订单");
    t.closeQuestion = QStringLiteral("您现正在录入客户销售订单,要退出吗？");
    t.partyPrompt = QStringLiteral("请先正确输入客户名称!");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订单号");
    // There are ten titles and the last is empty. Its column, Free10, holds the date as free text
    // and is hidden in the constructor.
    t.lineTitles = {QStringLiteral("速记码"),      QStringLiteral("单位"),
                    QStringLiteral("数量"),        QStringLiteral("出货仓库"),
                    QStringLiteral("折扣"),        QStringLiteral("售价"),
                    QStringLiteral("实销金额"),    QStringLiteral("品名规格"),
                    QStringLiteral("备注/条形码"), QString()};
    t.dateColumn = DocumentLineGrid::Free10;
    t.dateIsFreeText = true;
    return t;
}

// Pairs a toolbar button's object name with its tooltip. A name with no matching button is
// skipped.
const char *const kHints[][2] = {
    {"TBO6B", "关闭窗体"},
    {"TBO5B", "新增销售订单"},
    {"TBO18C", "编辑当前销售订单"},
    {"SBO1BC", "保存当前销售订单"},
    {"SBO2BC", "放弃新增或修改"},
    {"SBO1BC9", "表格增加一行"},
    {"TBO19C", "删除当前销售订单"},
    {"SBO1BC10", "删除表格当前数据"},
    {"TBO16C", "打印当前销售订单"},
    {"TBO7B", "查询以往客户历史销售订单"},
    {"TBO17C", "审核单据后 销售开单时可以导入已审核的销售订单"},
    {"TBO88C", "若已在销售开单中导入完成的销售订单则不能反审"},
    {"TBO1B", "移动到首张单据"},
    {"TBO2B", "移动到上一张单据"},
    {"TBO3B", "移动到下一张单据"},
    {"TBO4B", "移动到尾张单据"},
};

const QString kGoodStock = QStringLiteral("良品入库");
} // namespace

CustomerOrderForm::CustomerOrderForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : CustomerDocumentForm(data, documentKind(TDocumentKind::dkCustomerOrder), actions, {}, orderTexts(),
                           std::make_shared<SaleLineContext>(), QStringLiteral("客户订单信息报表"),
                           sales::customerOrderTemplate(), parent)
{
    setObjectName(QStringLiteral("frm_xsdd"));
    hideHeadBox(HeadBox::Order);
    hideHeadBox(HeadBox::Invoice);
    QWidget *panel = headPanel();
    m_useHistory = new QCheckBox(QStringLiteral("使用客户历史售价"), panel);
    m_useHistory->setObjectName(QStringLiteral("CheckBox4"));
    m_useHistory->setToolTip(QStringLiteral("你上次卖给客户的价格"));
    m_useHistory->setChecked(true);
    // Writes to the shared context, so lines priced after a toggle follow the new choice.
    connect(m_useHistory, &QCheckBox::toggled, this, [this](bool on) { m_context->pricing.useHistory = on; });
    // The salesman box belongs to the base class; it is only placed here, at row 2, column 1.
    placeHeadBox(QStringLiteral("业务员"), m_salesmanBox, 2, 1);
    placeHeadBox(QString(), m_useHistory, 2, 2);
    auto *kind = new QComboBox(panel); // 入库类型: hidden, the one item 良品入库
    kind->setObjectName(QStringLiteral("ComboBox4"));
    kind->addItem(kGoodStock);
    kind->hide();
    // The order's date column (Free10) is not shown.
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);
    for (const char *name : {"ToolButton1", "ToolButton2"})
        button(QString::fromLatin1(name))->hide();
    for (const auto &hint : kHints)
        if (QToolButton *b = button(QString::fromLatin1(hint[0]))) b->setToolTip(QString::fromUtf8(hint[1]));
    addDesignEntry(QStringLiteral("▲|编辑报表格式"));

    // Runs after the extra boxes exist, so the salesman box it fills has already been placed.
    fillHeadLists();

    QMenu *menu = functionMenu();
    QAction *addRow = menu->addAction(QStringLiteral("新增一行 (键盘直接按[Enter]回车键也可以增行"), this,
                                      &TDocumentEntryForm::AddLine);
    addRow->setObjectName(QStringLiteral("N3"));
    QAction *clearRow = menu->addAction(QStringLiteral("删除当前行"), this, &TDocumentEntryForm::ClearLine);
    clearRow->setObjectName(QStringLiteral("N2"));
    // The row items appear in the menu only while a document is being edited.
    connect(menu, &QMenu::aboutToShow, this, [this, addRow, clearRow] {
        addRow->setVisible(isEditing());
        clearRow->setVisible(isEditing());
    });
}

bool CustomerOrderForm::usesPriceHistory() const
{
    // Before the checkbox exists, history prices count as used, which matches its checked start
    // state.
    return m_useHistory == nullptr || m_useHistory->isChecked();
}

void CustomerOrderForm::readHeadExtras(DocumentHead &head) const
{
    CustomerDocumentForm::readHeadExtras(head);
    // a new order is "良品入库"; a change keeps what the order carries (an order of the menu window its 订单性质)
    if (head.summary.isEmpty() || currentNumber() != m_shownHead.number) head.summary = kGoodStock;
    // Every save stamps the current time, also when an order is changed.
    head.time = nowTimeText();
}

void CustomerOrderForm::openLookup()
{
    CustomerOrderLookup lookup(data(), documentActions(), CustomerOrderLookup::Mode::Full, this, this);
    // The query runs before the dialog opens, so the dialog shows the orders right away.
    lookup.queryClicked();
    lookup.exec();
}

} // namespace sales
