/*
 * Configures the shared document lookup for sales returns. returnLookupTexts builds the captions,
 * hidden columns and renamed columns, and the constructor hands them to TDocumentLookupForm
 * together with the sales-return kind. The constructor then names the window, calls
 * handOverWithoutChange and adjusts two of the base lookup's buttons. The three overrides supply
 * the detail print, the statement print and the customer picker that the base lookup calls on its
 * own.
 */
#include "sales/windows/CustomerReturnLookup.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerDocumentPrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {
LookupTexts returnLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("退货单据查询");
    t.banner = QStringLiteral("销售退货查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制销售单");
    t.returnButton = QStringLiteral("RzButton1");
    t.defaultSortColumn = QStringLiteral("客户名称");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("发票号"), QStringLiteral("货位"),     QStringLiteral("数量合计"),
                           QStringLiteral("摘要"),   QStringLiteral("预发生款"), QStringLiteral("附加说明")};
    // Each pair maps a column's stored title to the title shown, so 本次收款 appears as 去零头 in the
    // head list.
    t.headTitles = {{QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("售价"), QStringLiteral("原售价"), QStringLiteral("客户编码"),
                           QStringLiteral("颜色")};
    // Both warehouse columns of the lines show under the one title 存放仓库.
    t.lineTitles = {{QStringLiteral("出货仓库"), QStringLiteral("存放仓库")},
                    {QStringLiteral("入库仓库"), QStringLiteral("存放仓库")}};
    return t;
}
} // namespace

CustomerReturnLookup::CustomerReturnLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                           QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkSalesReturn), actions, returnLookupTexts(), mode, entry,
                          parent)
{
    setObjectName(QStringLiteral("frm_xsthgl_modi_loc"));
    handOverWithoutChange();
    // Relies on the base lookup having created buttons named BitBtn6 and BitBtn7, because
    // findChild is dereferenced without a check.
    findChild<QPushButton *>(QStringLiteral("BitBtn6"))->hide(); // closed with its close box
    findChild<QPushButton *>(QStringLiteral("BitBtn7"))->setToolTip(QStringLiteral("查找客户"));
}

void CustomerReturnLookup::printDetail(const QString &number)
{
    // The customer name comes from the 客户名称 column of the current row, trimmed, and the preview
    // does not offer page setup.
    printCustomerDocument(m_data, m_kind, number, currentValue(QStringLiteral("客户名称")).toString().trimmed(),
                          QStringLiteral("客户退货信息报表"), sales::customerReturnTemplate(),
                          PreviewPageSetup::NotOffered, this);
}

void CustomerReturnLookup::printStatement(const LookupFilter &filter)
{
    printCustomerStatement(m_data, m_kind, filter, QStringLiteral("客户退货信息报表"),
                           sales::customerReturnStatementTemplate(), this);
}

void CustomerReturnLookup::pickParty()
{
    // Only the name is asked for. When the picker is cancelled the optional is empty and the
    // filter box keeps whatever was typed.
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickCustomer(m_data, masterdata::PartyWants::Name, this);
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace sales
