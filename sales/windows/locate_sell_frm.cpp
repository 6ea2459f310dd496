/*
 * Gives the shared document lookup form the sales document kind and its captions, and fills the
 * three hooks it overrides. Printing a detail or a statement is handed to the sale printing
 * functions. Choosing a party goes through the customer picker into the form's party-name box.
 */
#include "sales/windows/locate_sell_frm.h"

#include "sales/windows/SalePrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>

namespace {
LookupTexts sellLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("销售单据查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制销售单");
    t.returnButton = QStringLiteral("RzButton1");
    return t;
}
} // namespace

Tfrm_locate_sell::Tfrm_locate_sell(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                   QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkSale), actions, sellLookupTexts(), mode, entry, parent)
{
    setObjectName(QStringLiteral("frm_locate_sell"));
}

void Tfrm_locate_sell::printDetail(const QString &number)
{
    // The name printed on the detail is read from the current row's 客户名称 column and trimmed, not
    // from the party-name filter box.
    printSaleDetail(m_data, number, currentValue(QStringLiteral("客户名称")).toString().trimmed(), this);
}

void Tfrm_locate_sell::printStatement(const LookupFilter &filter)
{
    printSaleStatement(m_data, filter, this);
}

void Tfrm_locate_sell::pickParty()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickCustomer(m_data, masterdata::PartyWants::Name, this);
    // A cancelled picker returns an empty optional, which leaves the name box as it was; a chosen
    // name is trimmed before it is shown.
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}
