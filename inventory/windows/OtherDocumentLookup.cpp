/*
 * Builds the lookup windows of the other issue (报损) and the other receipt (报溢) on
 * TDocumentLookupForm. Each kind supplies its captions, the head and line columns it hides, and
 * the titles it renames. The lookup prints a document's detail on the kind's template. The issue
 * passes true as otherDocumentReport's headRemark and the receipt passes false. The receipt lookup
 * also hides its supplier filters, since a receipt names no supplier.
 */
#include "inventory/windows/OtherDocumentLookup.h"

#include "inventory/logic/OtherDocumentPrint.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "printing/windows/ShowReportFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

namespace {
// Both kinds share the copy button RzButton1, captioned 复制新单, and the return button RzButton3.
LookupTexts otherLookupTexts(const QString &caption, const QString &banner, const QString &codeCaption,
                             const QString &nameCaption, const QString &dateCaption)
{
    LookupTexts t;
    t.caption = caption;
    t.banner = banner;
    t.partyCodeCaption = codeCaption;
    t.partyNameCaption = nameCaption;
    t.dateCaption = dateCaption;
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    return t;
}

// The columns, titles and hidden ones of the issue's lists.
LookupTexts issueLookupTexts()
{
    LookupTexts t =
        otherLookupTexts(QStringLiteral("其它出库(报损)单据查询"), QStringLiteral("其它出库(报损)查询"),
                         QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("日期范围"));
    t.hiddenHeadColumns = {QStringLiteral("发票号"),   QStringLiteral("货位"),     QStringLiteral("客户编码"),
                           QStringLiteral("客户名称"), QStringLiteral("数量合计"), QStringLiteral("业务员"),
                           QStringLiteral("帐户"),     QStringLiteral("本次收款"), QStringLiteral("预发生款"),
                           QStringLiteral("发票号码"), QStringLiteral("附加说明")};
    // Each pair maps a column to the title shown for it: 发票号 shows as 订单号, 摘要 as 出库类型, and both
    // 本次收款 and 预发生款 as 去零头.
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")},
                    {QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("摘要"), QStringLiteral("出库类型")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("单位"),   QStringLiteral("售价"),     QStringLiteral("原售价"),
                           QStringLiteral("成本价"), QStringLiteral("客户编码"), QStringLiteral("颜色")};
    // On the issue's lines the 进率 column is titled 折扣.
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")}};
    return t;
}

// The same for the receipt's lists.
LookupTexts receiptLookupTexts()
{
    LookupTexts t =
        otherLookupTexts(QStringLiteral("其它入库(报溢)查询"), QStringLiteral("其它入库(报溢)查询"),
                         QStringLiteral("供商编码"), QStringLiteral("供商名称"), QStringLiteral("入库日期"));
    // Only the receipt sets the number and remark captions; the issue keeps the lookup's own.
    t.numberCaption = QStringLiteral("单 据 号");
    t.remarkCaption = QStringLiteral("备 注");
    t.hiddenHeadColumns = {QStringLiteral("发票号"),   QStringLiteral("货位"),     QStringLiteral("供应商"),
                           QStringLiteral("公司名"),   QStringLiteral("数量合计"), QStringLiteral("账户"),
                           QStringLiteral("本次付款"), QStringLiteral("摘要"),     QStringLiteral("备注"),
                           QStringLiteral("预发生款"), QStringLiteral("发票号码")};
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")},
                    {QStringLiteral("本次付款"), QStringLiteral("去零头")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    t.hiddenLineColumns = {QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("原进价"),
                           QStringLiteral("进价")};
    // The receipt renames 进率 to 折扣 as the issue does, and shows 入库仓库 as 存放仓库.
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")},
                    {QStringLiteral("入库仓库"), QStringLiteral("存放仓库")}};
    return t;
}
} // namespace

OtherDocumentLookup::OtherDocumentLookup(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                                         LookupTexts texts, Mode mode, TDocumentEntryForm *entry, QWidget *parent,
                                         bool headRemark)
    : TDocumentLookupForm(data, kind, actions, std::move(texts), mode, entry, parent), m_headRemark(headRemark)
{
    // BitBtn3 and BitBtn7 are hidden on both kinds.
    findChild<QPushButton *>(QStringLiteral("BitBtn3"))->hide();
    findChild<QPushButton *>(QStringLiteral("BitBtn7"))->hide();
}

void OtherDocumentLookup::printDetail(const QString &number)
{
    Result<Report> report = otherDocumentReport(m_data, m_kind, number, m_headRemark);
    if (!report) return showError(report.error());
    // The preview opens without offering page setup.
    ShowReportFile(report.value(), otherDocumentTemplate(m_kind), this, PreviewPageSetup::NotOffered);
}

// The issue lookup works on dkOtherOut, and its detail print passes headRemark as true.
OtherStockOutLookup::OtherStockOutLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                         QWidget *parent)
    : OtherDocumentLookup(data, documentKind(TDocumentKind::dkOtherOut), actions, issueLookupTexts(), mode, entry,
                          parent, true)
{
    // The object name is the registered class name without its leading T.
    setObjectName(QStringLiteral("frm_khth_loc"));
}

// The receipt lookup works on dkOtherIn, and its detail print passes headRemark as false.
OtherStockInLookup::OtherStockInLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                       QWidget *parent)
    : OtherDocumentLookup(data, documentKind(TDocumentKind::dkOtherIn), actions, receiptLookupTexts(), mode, entry,
                          parent, false)
{
    setObjectName(QStringLiteral("frm_other_input_loca"));
    // a receipt names no supplier: its supplier filters stay hidden and empty
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == QStringLiteral("供商编码") || label->text() == QStringLiteral("供商名称")) label->hide();
    findChild<QLineEdit *>(QStringLiteral("Edit3"))->hide();
    // Hiding Edit4's parent hides everything that shares that container with it.
    findChild<QLineEdit *>(QStringLiteral("Edit4"))->parentWidget()->hide();
    findChild<QPushButton *>(QStringLiteral("BitBtn6"))->hide(); // closed with the window's frame
}

} // namespace inventory
