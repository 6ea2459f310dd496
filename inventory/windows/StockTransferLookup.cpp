/*
 * Sets up the lookup window for transfer documents. A texts bundle fixes its captions and button
 * names, and says which head and line columns are hidden or renamed. The base lookup form is built
 * with the transfer document kind and those texts, and the constructor then hides the party boxes
 * and two buttons. Printing a chosen number builds the transfer's print rows, turns them into a
 * report and shows it with the transfer template, stopping at the first step that fails.
 */
#include "inventory/windows/StockTransferLookup.h"

#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/windows/StockEntryHelpers.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "printing/windows/ShowReportFile.h"

#include <QLineEdit>
#include <QPushButton>

namespace inventory {

namespace {
LookupTexts transferLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("调拨单据查询");
    t.banner = QStringLiteral("库存调拨查询");
    t.numberCaption = QStringLiteral("单 据 号");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("客户名称");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("发票号"),   QStringLiteral("货位"),     QStringLiteral("客户编码"),
                           QStringLiteral("客户名称"), QStringLiteral("业务员"),   QStringLiteral("帐户"),
                           QStringLiteral("本次收款"), QStringLiteral("摘要"),     QStringLiteral("备注"),
                           QStringLiteral("预发生款"), QStringLiteral("发票号码"), QStringLiteral("附加说明")};
    // Pairs of a list column and the title it shows instead; 本次收款 and 预发生款 both appear as 去零头.
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")},
                    {QStringLiteral("本次收款"), QStringLiteral("去零头")},
                    {QStringLiteral("摘要"), QStringLiteral("出库类型")},
                    {QStringLiteral("预发生款"), QStringLiteral("去零头")}};
    // 数量 and 原售价 are hidden here and also given titles below.
    t.hiddenLineColumns = {QStringLiteral("数量"), QStringLiteral("进率"), QStringLiteral("原售价"),
                           QStringLiteral("备注"), QStringLiteral("客户编码")};
    t.lineTitles = {{QStringLiteral("数量"), QStringLiteral("小数量")},
                    {QStringLiteral("原售价"), QStringLiteral("调拨单价")}};
    return t;
}
} // namespace

StockTransferLookup::StockTransferLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                         QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkTransfer), actions, transferLookupTexts(), mode, entry,
                          parent)
{
    setObjectName(QStringLiteral("frm_kcdb_loc"));
    hideStockHeadBox(m_partyCode, QStringLiteral("客户编码"));
    // The parent widget of the party-name box is passed, so the surrounding widget goes along with
    // the box.
    hideStockHeadBox(m_partyName->parentWidget(), QStringLiteral("客户名称"));
    // Buttons are looked up by name and skipped when absent, so a layout without one of them is
    // not an error.
    for (const char *name : {"BitBtn3", "BitBtn7"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name))) b->hide();
}

void StockTransferLookup::printDetail(const QString &number)
{
    // Each step returns a Result: the first failure is shown and the remaining steps are skipped.
    Result<ReportDataSet> rows = transferPrintDataSet(m_data, number);
    if (!rows) return showError(rows.error());
    Result<Report> report = stockDocumentReport(m_data, *rows, QStringLiteral("库存调拨信息报表"), QString());
    if (!report) return showError(report.error());
    // The preview is shown with page setup not offered, unlike StocktakeForm::printDocument, which
    // passes no such argument.
    ShowReportFile(report.value(), transferTemplate(), this, PreviewPageSetup::NotOffered);
}

} // namespace inventory
