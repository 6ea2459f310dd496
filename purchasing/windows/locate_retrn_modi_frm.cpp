/*
 * Defines Tfrm_locate_retrn_modi, a return lookup on the shared document lookup base whose texts
 * set only captions and button names, with no column changes. Its overrides print one return with
 * the return template, print a statement of the filtered returns with the statement template, and
 * pick a supplier name into the filter.
 */
#include "purchasing/windows/locate_retrn_modi_frm.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>

namespace {
LookupTexts returnLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("采购退货单查询");
    t.partyCodeCaption = QStringLiteral("供商编码");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.dateCaption = QStringLiteral("进货日期");
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton1");
    return t;
}
} // namespace

Tfrm_locate_retrn_modi::Tfrm_locate_retrn_modi(Tdata &data, DocumentActions &actions, Mode mode,
                                               TDocumentEntryForm *entry, QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkPurchaseReturn), actions, returnLookupTexts(), mode,
                          entry, parent)
{
    setObjectName(QStringLiteral("frm_locate_retrn_modi"));
}

void Tfrm_locate_retrn_modi::printDetail(const QString &number)
{
    printPurchaseDocument(m_data, m_kind, number, QStringLiteral("采购退货信息报表"), purchasing::returnTemplate(),
                          this);
}

void Tfrm_locate_retrn_modi::printStatement(const LookupFilter &filter)
{
    printPurchaseStatement(m_data, m_kind, filter, QStringLiteral("采购退货信息报表"),
                           purchasing::returnStatementTemplate(), this);
}

void Tfrm_locate_retrn_modi::pickParty()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickSupplier(m_data, masterdata::PartyWants::Name, this);
    // A cancelled pick leaves the name filter unchanged; a chosen name is trimmed.
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}
