/*
 * Builds the lookup for the menu's order window, split so that a lookup of the same shape on
 * another kind can reuse it. The protected constructor takes the kind and the texts, always opens
 * in Mode::Full and hides BitBtn7 and BitBtn3. The public constructor supplies the customer order
 * menu kind and orderLookupTexts(), then sets the object name. Printing uses the customer order
 * template under the current row's 客户名称.
 */
#include "sales/windows/CustomerOrderMenuLookup.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerDocumentPrinting.h"

#include <QPushButton>

namespace sales {

// Unlike the sale's import lookup, RzButton3 is the copy button (复制销售单) here and RzButton1 is the
// return button.
LookupTexts CustomerOrderMenuLookup::orderLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("客户订单查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton3");
    t.copyCaption = QStringLiteral("复制销售单");
    t.returnButton = QStringLiteral("RzButton1");
    t.defaultSortColumn = QStringLiteral("客户名称");
    t.hiddenHeadColumns = {QStringLiteral("发票号"),   QStringLiteral("货位"),     QStringLiteral("数量合计"),
                           QStringLiteral("备注"),     QStringLiteral("预发生款"), QStringLiteral("附加说明"),
                           QStringLiteral("交货日期"), QStringLiteral("完成标志")};
    // 数量 appears in the hidden line columns and is also a caption paired with 件数量 in lineTitles.
    t.hiddenLineColumns = {QStringLiteral("售价"),   QStringLiteral("数量"),   QStringLiteral("大单位"),
                           QStringLiteral("原售价"), QStringLiteral("成本价"), QStringLiteral("客户编码"),
                           QStringLiteral("颜色")};
    t.lineTitles = {{QStringLiteral("件数量"), QStringLiteral("数量")},
                    {QStringLiteral("件售价"), QStringLiteral("售价")},
                    {QStringLiteral("进率"), QStringLiteral("折扣率")}};
    // 摘要 is paired with 订单性质 because the order window stores its 订单性质 box's text in the head's
    // summary.
    t.headTitles = {{QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("摘要"), QStringLiteral("订单性质")}};
    return t;
}

CustomerOrderMenuLookup::CustomerOrderMenuLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                                                 QWidget *parent)
    : CustomerOrderMenuLookup(data, documentKind(TDocumentKind::dkCustomerOrderMenu), actions, orderLookupTexts(),
                              entry, parent)
{
    setObjectName(QStringLiteral("frm_xsdjgl_sublocate_modi"));
}

CustomerOrderMenuLookup::CustomerOrderMenuLookup(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                                 LookupTexts texts, TDocumentEntryForm *entry, QWidget *parent)
    : TDocumentLookupForm(data, kind, actions, std::move(texts), Mode::Full, entry, parent)
{
    openNormalSize();
    handOverWithoutChange();
    toggleExplainsEmptyList();
    // no customer picker and no statement here
    for (const char *name : {"BitBtn7", "BitBtn3"})
        findChild<QPushButton *>(QString::fromLatin1(name))->hide();
}

void CustomerOrderMenuLookup::printDetail(const QString &number)
{
    // The customer name is the current row's 客户名称, trimmed, and the page-setup choice is not
    // offered in the preview.
    printCustomerDocument(m_data, m_kind, number, currentValue(QStringLiteral("客户名称")).toString().trimmed(),
                          QStringLiteral("客户订单信息报表"), sales::customerOrderTemplate(),
                          PreviewPageSetup::NotOffered, this);
}

} // namespace sales
