#include "purchasing/windows/PurchaseOrderMenuForm.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"
#include "purchasing/windows/PurchaseOrderMenuLookup.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/ComboFillers.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
EntryTexts menuOrderTexts()
{
    EntryTexts t;
    t.productMultiPick = false;
    t.toolbarGlyphs = true;
    t.productEditButton = false;
    t.caption = QStringLiteral("采购订单管理");
    t.lookupCaption = QStringLiteral("进货订单查询");
    t.approveCaption = QStringLiteral("审核单据");
    t.closeQuestion = QStringLiteral("您现正在录入采购订单,要退出吗？");
    t.partyPrompt = QStringLiteral("请先正确输入供应商名称!");
    t.partyNameCaption = QStringLiteral("供应商名称");
    t.partyCodeCaption = QStringLiteral("供商编号");
    t.orderCaption = QStringLiteral("订 单 号");
    t.lineTitles = {QStringLiteral("速记码"),   QStringLiteral("单位"),     QStringLiteral("件数"),
                    QStringLiteral("存放仓库"), QStringLiteral("折扣"),     QStringLiteral("件进价"),
                    QStringLiteral("实进金额"), QStringLiteral("品名规格"), QStringLiteral("备注"),
                    QStringLiteral("备注二")};
    t.dateColumn = DocumentLineGrid::Free10;
    t.dateIsFreeText = true;
    return t;
}

const char *const kHints[][2] = {
    {"TBO6B", "退出管理"},       {"TBO5B", "新增单据"},       {"TBO18C", "修改单据"},        {"SBO1BC", "保存单据"},
    {"SBO2BC", "放弃此单据"},    {"TBO19C", "删除当前单据"},  {"TBO16C", "打印预览单据"},    {"TBO1B", "首张未审核单"},
    {"TBO2B", "上一张未审核单"}, {"TBO3B", "下一张未审核单"}, {"TBO4B", "最后一张未审核单"}, {"TBO7B", "进货订单查询"},
    {"TBO17C", "审核单据"},      {"TBO88C", "反审核单据"},
};
} // namespace

namespace purchasing {

PurchaseOrderMenuForm::PurchaseOrderMenuForm(Tdata &data, DocumentActions &actions, QWidget *parent)
    : PurchaseDocumentForm(data, documentKind(TDocumentKind::dkPurchaseOrderMenu), actions, menuOrderTexts(),
                           QStringLiteral("摘   要"),
                           {QStringLiteral("急单"), QStringLiteral("普通"), QStringLiteral("一般")}, parent)
{
    setObjectName(QStringLiteral("frm_cggl_modi"));
    setGridHint(QString()); // the menu order's grid has no hint
    hideHeadBox(HeadBox::Order);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    auto *panel = headPanel();
    m_delivery = new QDateEdit(today(), panel);
    m_delivery->setObjectName(QStringLiteral("dt1"));
    m_delivery->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_delivery->setCalendarPopup(true);
    placeHeadBox(QStringLiteral("交货日期"), m_delivery, 3, 0);
    m_delivery->setEnabled(false);
    partyNameBox()->setToolTip(QStringLiteral("输入供商速记码 或 输入供商名称或 [回车键] 选择客户"));
    auto *title = new QLabel(QStringLiteral("采购订单开票"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    auto *notes =
        new QLabel(QStringLiteral("说明:增加行[将光标移至最后一行一直按回车键就可]\n"
                                  "   删除行[将(速记码)框的编码删除后点击保存就可,促销产品->直接将售价改零即可]"),
                   panel);
    notes->setObjectName(QStringLiteral("Label2"));
    placeHeadBox(QString(), title, 3, 1);
    placeHeadBox(QString(), notes, 3, 2, 2);
    // the smaller grid: the two free columns stay hidden, so a changed order keeps what the other window wrote
    lineGrid()->setColumnHidden(DocumentLineGrid::Free9, true);
    lineGrid()->setColumnHidden(DocumentLineGrid::Free10, true);
    lineGrid()->setRowEndColumns({DocumentLineGrid::Amount, DocumentLineGrid::Name});
    lineGrid()->setEndColumn(0);
    hideBarcodeBox();
    findChild<QPushButton *>(QStringLiteral("BitBtn1"))->setToolTip(QStringLiteral("查找客户"));
    // no 增行/删行: Enter on the last row adds one, a cleared code drops one; the supplier list opens on Enter
    // only, never while typing; a reversal here ends the window's work on that order
    setBehaviour({.lineButtons = false, .closesAfterReversal = true, .partyListWhileTyping = false});
    for (const auto &hint : kHints)
        if (QToolButton *b = button(QString::fromLatin1(hint[0]))) b->setToolTip(QString::fromUtf8(hint[1]));
    // the location box holds only the login's location
    lineLocations()->clear();
    lineLocations()->addItem(loginState().LoginLocation);
    lineLocations()->setCurrentIndex(0);
    lineGrid()->setProperty("locations", QStringList{loginState().LoginLocation});
    if (Result<void> filled = FillComboByKind(data, MoneyList::AccountSubjects, accountBox()); !filled)
        showError(filled.error());
    accountBox()->setCurrentIndex(-1); // a new document takes none until one is loaded or chosen

    addDesignButton(QStringLiteral("▲|编辑报表格式"), QStringLiteral("设计报表"))
        ->addAction(QStringLiteral("设计打印报表"), this, &PurchaseOrderMenuForm::designReport);
}

void PurchaseOrderMenuForm::toolbarStateChanged(ToolbarState state)
{
    // the date picker is no line or list box: it follows the editing state
    m_delivery->setEnabled(state == ToolbarState::Editing);
}

void PurchaseOrderMenuForm::showHeadExtras(const DocumentHead &head)
{
    PurchaseDocumentForm::showHeadExtras(head);
    // an order from the other window may have no delivery date: the picker then keeps its value
    const QDate delivery = QDate::fromString(head.deliveryDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (delivery.isValid()) m_delivery->setDate(delivery);
}

void PurchaseOrderMenuForm::readHeadExtras(DocumentHead &head) const
{
    PurchaseDocumentForm::readHeadExtras(head);
    head.deliveryDate = m_delivery->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void PurchaseOrderMenuForm::openLookup()
{
    PurchaseOrderMenuLookup lookup(data(), documentActions(), this, this);
    lookup.queryClicked();
    lookup.exec();
}

void PurchaseOrderMenuForm::printDocument()
{
    printPurchaseDocument(data(), kind(), currentNumber(), QStringLiteral("采购订单信息报表"),
                          purchasing::orderTemplate(), PreviewPageSetup::Offered, this);
}

void PurchaseOrderMenuForm::designReport()
{
    designPurchaseDocument(data(), kind(), currentNumber(), partyName().trimmed(), purchasing::orderTemplate(), this);
}

} // namespace purchasing
