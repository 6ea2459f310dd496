/*
 * Builds the menu's customer order window in two layers. The protected Shape constructor sets up
 * what every window of this shape shares: the sale line context, hidden check boxes, a single line
 * location, hidden buttons and tool tips. The public constructor adds the order's own head (订单性质,
 * 交货时间, 结账方式, 业务员, 性质), fills the lists and adds the design entry. A derived window never runs
 * buildOrderHead, so m_summaryBox and m_delivery stay null there, and each override that touches
 * them checks first. Head values pass through showHeadExtras on load, readHeadExtras on save and
 * clearHeadExtras for a new document, and each of these calls the base first.
 */
#include "sales/windows/CustomerOrderMenuForm.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerOrderMenuLookup.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace sales {

namespace {
// Tool tips keyed by button object name; a name with no matching button is skipped by the loop in
// the constructor.
const char *const kHints[][2] = {
    {"TBO6B", "退出管理"},       {"TBO5B", "新增单据"},       {"TBO18C", "修改单据"},        {"SBO1BC", "保存单据"},
    {"SBO2BC", "放弃此单据"},    {"TBO19C", "删除当前单据"},  {"TBO16C", "打印预览单据"},    {"TBO1B", "首张未审核单"},
    {"TBO2B", "上一张未审核单"}, {"TBO3B", "下一张未审核单"}, {"TBO4B", "最后一张未审核单"}, {"TBO17C", "审核单据"},
    {"TBO88C", "反审核单据"},
};
} // namespace

// Multi-pick of products is off and toolbar glyphs are on. The tenth line title is empty, and the
// Free10 date column is treated as free text, then hidden by the Shape constructor.
EntryTexts CustomerOrderMenuForm::orderTexts()
{
    EntryTexts t;
    t.productMultiPick = false;
    t.toolbarGlyphs = true;
    t.caption = QStringLiteral("客户订单管理");
    t.lookupCaption = QStringLiteral("订单查询");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入客户订单,要退出吗？");
    t.partyPrompt = QStringLiteral("请先正确输入客户名称!");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.partyCodeCaption = QStringLiteral("客户编号");
    t.orderCaption = QStringLiteral("订单号");
    t.lineTitles = {QStringLiteral("速记码"),      QStringLiteral("单位"),
                    QStringLiteral("数量"),        QStringLiteral("出货仓库"),
                    QStringLiteral("折扣"),        QStringLiteral("售价"),
                    QStringLiteral("实收金额"),    QStringLiteral("品名规格"),
                    QStringLiteral("备注/条形码"), QString()};
    t.dateColumn = DocumentLineGrid::Free10;
    t.dateIsFreeText = true;
    return t;
}

// No line services are passed in Shape, so per its header the sale's services, priced for the
// customer shown, are used.
CustomerOrderMenuForm::CustomerOrderMenuForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : CustomerOrderMenuForm(data, actions,
                            Shape{documentKind(TDocumentKind::dkCustomerOrderMenu),
                                  {},
                                  orderTexts(),
                                  QStringLiteral("客户订单信息报表"),
                                  sales::customerOrderTemplate(),
                                  QStringLiteral("客户订单查询")},
                            parent)
{
    setObjectName(QStringLiteral("frm_xsdjgl_modi"));
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // The Shape constructor replaced the whole behaviour. Copying it and changing one flag keeps
    // lineButtons off and closesAfterReversal on, whereas a fresh struct here would reset both.
    EntryBehaviour carried = behaviour();
    carried.invoiceCarriesOver = true;
    setBehaviour(carried);
    buildOrderHead();
    fillLists();
    addDesignEntry(QStringLiteral("▲|编辑报表格式"));
}

void CustomerOrderMenuForm::toolbarStateChanged(ToolbarState state)
{
    // the date picker is no line or list box: it follows the editing state
    if (m_delivery) m_delivery->setEnabled(state == ToolbarState::Editing);
}

// The salesman and 性质 boxes are hidden here, and only buildOrderHead shows them again, so a
// derived window keeps them hidden.
CustomerOrderMenuForm::CustomerOrderMenuForm(Tdata &data, DocumentActions &actions, Shape shape, QWidget *parent)
    : CustomerDocumentForm(data, shape.kind, actions, std::move(shape.services), std::move(shape.texts),
                           std::make_shared<SaleLineContext>(), std::move(shape.printTitle),
                           std::move(shape.templatePath), parent)
{
    // a reversal here ends the window's work on that document
    setBehaviour({.lineButtons = false, .closesAfterReversal = true});
    m_kindBox = new QLineEdit(headPanel());
    m_kindBox->setObjectName(QStringLiteral("Edit13"));
    m_kindBox->setReadOnly(true);
    m_kindBox->hide();
    m_salesmanBox->hide();
    // Both boxes are parented to the window rather than the head panel, are never placed, and stay
    // ticked.
    for (auto [name, text] : {std::pair{"CheckBox4", QStringLiteral("使用客户历史售价")},
                              std::pair{"CheckBox2", QStringLiteral("售价更改")}}) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        box->hide();
    }
    // the login's location is the only one of the lines
    lineLocations()->clear();
    // After the clear, index 0 selects the login location as the only entry.
    lineLocations()->addItem(loginState().LoginLocation);
    lineLocations()->setCurrentIndex(0);
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);
    hideBarcodeBox();
    for (const char *name : {"BitBtn4", "BitBtn5"})
        findChild<QPushButton *>(QString::fromLatin1(name))->hide();
    for (const char *name : {"SBO1BC9", "SBO1BC10", "ToolButton1", "ToolButton2"})
        button(QString::fromLatin1(name))->hide();
    for (const auto &hint : kHints)
        if (QToolButton *b = button(QString::fromLatin1(hint[0]))) b->setToolTip(QString::fromUtf8(hint[1]));
    // TBO7B is not in kHints because each shape names its own lookup through shape.lookupHint.
    button(QStringLiteral("TBO7B"))->setToolTip(shape.lookupHint);
}

// The delivery date starts at today and disabled. toolbarStateChanged or clearHeadExtras enables
// it.
void CustomerOrderMenuForm::buildOrderHead()
{
    QWidget *panel = headPanel();
    hideHeadBox(HeadBox::Order);
    m_summaryBox = new QComboBox(panel);
    m_summaryBox->setObjectName(QStringLiteral("ComboBox4"));
    // Choices for 订单性质; the first one, 一般, is preselected.
    m_summaryBox->addItems({QStringLiteral("一般"), QStringLiteral("急送"), QStringLiteral("有人订货")});
    m_summaryBox->setCurrentIndex(0);
    m_delivery = new QDateEdit(today(), panel);
    m_delivery->setObjectName(QStringLiteral("dt1"));
    m_delivery->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_delivery->setCalendarPopup(true);
    m_delivery->setEnabled(false);
    accountBox()->show();
    m_salesmanBox->show();
    m_kindBox->show();
    placeHeadBox(QStringLiteral("结账方式"), accountBox(), 2, 1);
    placeHeadBox(QStringLiteral("业务员"), m_salesmanBox, 2, 2);
    placeHeadBox(QStringLiteral("订单性质"), m_summaryBox, 3, 0);
    placeHeadBox(QStringLiteral("交货时间"), m_delivery, 3, 1);
    placeHeadBox(QStringLiteral("性质"), m_kindBox, 3, 2);
}

void CustomerOrderMenuForm::fillLists()
{
    // Each list fills on its own: a failure shows its error, and the remaining lists are still
    // filled.
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Locations, locationBox()); !filled)
        showError(filled.error());
    if (Result<void> filled = AddComboItemsByKind(data(), AddedList::Salesmen, m_salesmanBox); !filled)
        showError(filled.error());
    if (Result<void> filled = FillComboByKind(data(), MoneyList::AccountSubjects, accountBox()); !filled)
        showError(filled.error());
    accountBox()->setCurrentIndex(-1); // a new document takes none until one is loaded or chosen
}

void CustomerOrderMenuForm::takeParty(const QString &code)
{
    CustomerDocumentForm::takeParty(code);
    // The price kind is read from the shared line context after the base call, so it comes from
    // the customer just taken.
    m_kindBox->setText(m_context->pricing.priceKind);
}

void CustomerOrderMenuForm::showHeadExtras(const DocumentHead &head)
{
    CustomerDocumentForm::showHeadExtras(head);
    // 性质 is cleared on every load, so it stays empty until a customer is taken again.
    m_kindBox->clear();
    // A derived window without the order head stops here.
    if (!m_summaryBox) return;
    // an order of the other window keeps its 摘要; an empty one shows empty
    showComboText(m_summaryBox, head.summary);
    const QDate delivery = QDate::fromString(head.deliveryDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // An empty or unparsable 交货日期 shows today instead.
    m_delivery->setDate(delivery.isValid() ? delivery : today());
}

void CustomerOrderMenuForm::readHeadExtras(DocumentHead &head) const
{
    CustomerDocumentForm::readHeadExtras(head);
    if (!m_summaryBox) return;
    head.summary = m_summaryBox->currentText().trimmed();
    // The date is written in the same yyyy-MM-dd form that showHeadExtras parses, so a save
    // followed by a load keeps it.
    head.deliveryDate = m_delivery->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void CustomerOrderMenuForm::clearHeadExtras()
{
    CustomerDocumentForm::clearHeadExtras();
    // The first location is selected, or -1 is used when the list is empty.
    locationBox()->setCurrentIndex(locationBox()->count() > 0 ? 0 : -1);
    m_kindBox->clear();
    // A new document can set its delivery date at once, before the toolbar state changes.
    if (m_delivery) m_delivery->setEnabled(true);
}

void CustomerOrderMenuForm::openLookup()
{
    CustomerOrderMenuLookup lookup(data(), documentActions(), this, this);
    // This form is both the entry and the parent of the lookup, and the query runs before the
    // modal exec.
    lookup.queryClicked();
    lookup.exec();
}

} // namespace sales
