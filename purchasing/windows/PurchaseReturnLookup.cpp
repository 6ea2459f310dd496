/*
 * Builds the return lookup on the shared document lookup base. Its texts rename and hide list
 * columns for returns. The overrides print one return, print a statement of the filtered returns
 * and pick a supplier into the name filter. The constructor asks the base to hand returns over
 * without a change.
 */
#include "purchasing/windows/PurchaseReturnLookup.h"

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
    // Copy sits on RzButton3 and the return action on RzButton1.
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton1");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("发票号"), QStringLiteral("货位"), QStringLiteral("数量合计"),
                           QStringLiteral("备注"), QStringLiteral("预发生款")};
    // Head columns are retitled for returns: 摘要 shows as 退货性质, 日期 as 开单日期, and both 本次付款 and 预发生款
    // as 去零头.
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")},
                    {QStringLiteral("日期"), QStringLiteral("开单日期")},
                    {QStringLiteral("本次付款"), QStringLiteral("去零头")},
                    {QStringLiteral("摘要"), QStringLiteral("退货性质")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("原进价"),
                           QStringLiteral("进价")};
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")},
                    {QStringLiteral("退货仓库"), QStringLiteral("存放仓库")}};
    return t;
}
} // namespace

namespace purchasing {

PurchaseReturnLookup::PurchaseReturnLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                           QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkPurchaseReturn), actions, returnLookupTexts(), mode,
                          entry, parent)
{
    setObjectName(QStringLiteral("frm_locate_retrn_modi"));
    handOverWithoutChange();
}

void PurchaseReturnLookup::printDetail(const QString &number)
{
    // The detail print's preview offers no page setup.
    printPurchaseDocument(m_data, m_kind, number, QStringLiteral("采购退货信息报表"), purchasing::returnTemplate(),
                          PreviewPageSetup::NotOffered, this);
}

void PurchaseReturnLookup::printStatement(const LookupFilter &filter)
{
    printPurchaseStatement(m_data, m_kind, filter, QStringLiteral("采购退货信息报表"),
                           purchasing::returnStatementTemplate(), this);
}

void PurchaseReturnLookup::pickParty()
{
    // Only the supplier name is asked for; a cancelled pick leaves the name filter as it was, and
    // a chosen name is trimmed.
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickSupplier(m_data, masterdata::PartyWants::Name, this);
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace purchasing
