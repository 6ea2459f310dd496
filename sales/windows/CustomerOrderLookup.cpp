/*
 * Builds the customer order lookup on the shared document lookup. Its captions, hidden columns and
 * retitled columns come from one texts bundle handed to the base constructor. The constructor then
 * rewires the RzButton1 import button: a click records the current order number in m_chosen and
 * closes the dialog accepted, and the opener reads that number through chosenOrder(). Detail
 * printing uses the customer order report template, and the party button uses the customer picker,
 * asking only for a name.
 */
#include "sales/windows/CustomerOrderLookup.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerDocumentPrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {
// The base lookup applies these words and column choices, so a caption or column change here needs
// no other edit. Each pair in headTitles and lineTitles links a column name to another caption.
LookupTexts orderLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("销售订单查询");
    t.banner = QStringLiteral("销售订单查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("导入>>");
    t.returnButton = QStringLiteral("RzButton3");
    t.defaultSortColumn = QStringLiteral("客户名称");
    t.hiddenHeadColumns = {QStringLiteral("发票号"),   QStringLiteral("货位"),     QStringLiteral("数量合计"),
                           QStringLiteral("预发生款"), QStringLiteral("附加说明"), QStringLiteral("摘要"),
                           QStringLiteral("交货日期"), QStringLiteral("完成标志")};
    // Both 本次收款 and 预发生款 are paired with the same caption 去零头, although 预发生款 is also in the hidden
    // head columns.
    t.headTitles = {{QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("售价"), QStringLiteral("原售价"), QStringLiteral("客户编码"),
                           QStringLiteral("颜色")};
    t.lineTitles = {{QStringLiteral("出货仓库"), QStringLiteral("存放仓库")}};
    return t;
}
} // namespace

CustomerOrderLookup::CustomerOrderLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                         QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkCustomerOrder), actions, orderLookupTexts(), mode, entry,
                          parent)
{
    setObjectName(QStringLiteral("xsdd_loc_frm"));
    handOverWithoutChange();
    approvedQueryShowsLines(); // the import lists the first order with its lines
    // no statement and no 退出 here
    for (const char *name : {"BitBtn3", "BitBtn6"})
        findChild<QPushButton *>(QString::fromLatin1(name))->hide();
    // 导入>> chooses the order instead of copying it: the sales window makes the new sale from it
    auto *importButton = findChild<QPushButton *>(QStringLiteral("RzButton1"));
    // disconnect(this) drops every connection from the button to this lookup, including whatever
    // the base wired to it, so a click runs only the lambda below.
    importButton->disconnect(this);
    connect(importButton, &QPushButton::clicked, this, [this] {
        // An empty number (no current row) leaves the dialog open, so chosenOrder() is non-empty
        // only after an accepted close.
        m_chosen = currentNumber();
        if (!m_chosen.isEmpty()) accept();
    });
}

void CustomerOrderLookup::printDetail(const QString &number)
{
    // The customer name is taken from the current row's 客户名称, trimmed. The page-setup choice is
    // not offered in the preview.
    printCustomerDocument(m_data, m_kind, number, currentValue(QStringLiteral("客户名称")).toString().trimmed(),
                          QStringLiteral("客户订单信息报表"), sales::customerOrderTemplate(),
                          PreviewPageSetup::NotOffered, this);
}

void CustomerOrderLookup::pickParty()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickCustomer(m_data, masterdata::PartyWants::Name, this);
    // A cancelled pick leaves the party name box as it was; a chosen name is trimmed before it is
    // shown.
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace sales
