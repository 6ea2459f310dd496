/*
 * Builds the sales document lookup on top of the shared lookup window. The base receives its
 * captions, hidden columns and column titles from `sellLookupTexts()`, and the constructor then
 * puts hints on buttons that the base creates. Three overrides route the base's actions here:
 * detail print, statement print and customer picking go to the sale print functions and to the
 * customer picker.
 */
#include "sales/windows/SaleLookup.h"

#include "sales/windows/SalePrinting.h"

#include "masterdata/windows/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

namespace sales {

namespace {
// Copy and return buttons are named by object name, so they must match the buttons the base
// builds.
LookupTexts sellLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("销售单据查询");
    t.banner = QStringLiteral("销售单查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制销售单");
    t.returnButton = QStringLiteral("RzButton1");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("货位"), QStringLiteral("数量合计"), QStringLiteral("预发生款"),
                           QStringLiteral("附加说明")};
    // Each pair couples a column name with the title this lookup shows for it.
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")},
                    {QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("摘要"), QStringLiteral("销售类型")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("售价"),   QStringLiteral("数量"),     QStringLiteral("原售价"),
                           QStringLiteral("成本价"), QStringLiteral("客户编码"), QStringLiteral("颜色")};
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")}};
    return t;
}
} // namespace

SaleLookup::SaleLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry, QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkSale), actions, sellLookupTexts(), mode, entry, parent)
{
    setObjectName(QStringLiteral("frm_locate_sell"));
    handOverWithoutChange();
    // Buttons are found by object name among the base's children. Names are Latin-1 literals; the
    // hints are UTF-8 because they are narrow literals holding Chinese text.
    for (auto [name, hint] :
         {std::pair{"BitBtn2", "打印销售明细"}, std::pair{"BitBtn3", "打印销售对账单"},
          std::pair{"BitBtn4", "审核单据"}, std::pair{"BitBtn5", "修改单据"}, std::pair{"BitBtn7", "查找客户"},
          std::pair{"RzButton1", "复制当前选中单据供客户销售整单退货编辑"},
          std::pair{"RzButton3", "复制当前选中单据供新增销售单编辑"}})
        findChild<QPushButton *>(QString::fromLatin1(name))->setToolTip(QString::fromUtf8(hint));
}

void SaleLookup::printDetail(const QString &number)
{
    // The customer name is taken from the 客户名称 column of the selected row, trimmed, and passed on
    // for the report's functions.
    printSaleDetail(m_data, number, currentValue(QStringLiteral("客户名称")).toString().trimmed(), this);
}

void SaleLookup::printStatement(const LookupFilter &filter)
{
    printSaleStatement(m_data, filter, this);
}

void SaleLookup::pickParty()
{
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickCustomer(m_data, masterdata::PartyWants::Name, this);
    // Only the name is asked for; a cancelled pick leaves the party-name filter as it was.
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace sales
