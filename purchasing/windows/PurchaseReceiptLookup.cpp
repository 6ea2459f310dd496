/*
 * Builds the purchase receipt lookup on the shared document lookup base. A set of texts supplies
 * its captions, button names and column changes, and the subclass adds the detail print, the
 * statement print and the supplier picker. The static printReceipt puts the receipt's rows and the
 * company header into one report and shows it with the receipt template. printDetail calls it with
 * values taken from the list's current row.
 */
#include "purchasing/windows/PurchaseReceiptLookup.h"

#include "purchasing/logic/ReceiptPrint.h"
#include "purchasing/logic/ReceiptWindowSupport.h"
#include "purchasing/windows/PurchaseDocumentPrinting.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "masterdata/windows/Pickers.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Captions the party and date filters for suppliers and names the buttons that carry the copy
// (RzButton1) and return (RzButton3) actions.
LookupTexts receiptLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("进货单据查询");
    t.partyCodeCaption = QStringLiteral("供商编码");
    t.partyNameCaption = QStringLiteral("供商名称");
    t.dateCaption = QStringLiteral("进货日期");
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("备注"),     QStringLiteral("账户"),     QStringLiteral("本次付款"),
                           QStringLiteral("预发生款"), QStringLiteral("发票号码"), QStringLiteral("附加说明"),
                           QStringLiteral("摘要")};
    // Each pair gives a column and the title shown for it: the head's 发票号 appears as 订单号 and the
    // line's 进率 as 折扣.
    t.headTitles = {{QStringLiteral("发票号"), QStringLiteral("订单号")}};
    t.hiddenLineColumns = {QStringLiteral("进价"), QStringLiteral("入库仓库")};
    t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")}};
    return t;
}
} // namespace

namespace purchasing {

PurchaseReceiptLookup::PurchaseReceiptLookup(Tdata &data, DocumentActions &actions, Mode mode,
                                             TDocumentEntryForm *entry, QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkPurchaseReceipt), actions, receiptLookupTexts(), mode,
                          entry, parent)
{
    setObjectName(QStringLiteral("frm_locate_modi_input"));
    // the copy is left by 复制新单 or the window's frame
    if (mode == Mode::Copy) findChild<QPushButton *>(QStringLiteral("BitBtn6"))->hide();
}

void PurchaseReceiptLookup::printReceipt(Tdata &data, const QString &number, const QString &partyName,
                                         const QString &date, QWidget *parent)
{
    // Both data sets are fetched before any report exists. The first failure shows its error and
    // returns, so no half-built report is ever shown.
    Result<ReportDataSet> rows = purchasing::receiptPrintDataSet(data, number);
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(QStringLiteral("商品进货信息报表"));
    report.addDataSet(*rows);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("report_ado"));
    // The given party name and date become report functions and variables, and each one is copied
    // into the report under its own key.
    const ReportFunctions functions = purchasing::receiptReportFunctions(data, partyName, date);
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    for (auto it = functions.variables.cbegin(); it != functions.variables.cend(); ++it)
        report.setVariable(it.key(), it.value());
    ShowReportFile(report, purchasing::receiptTemplate(), parent);
}

void PurchaseReceiptLookup::printDetail(const QString &number)
{
    // The supplier name and date come from the list's current row, with 公司名 trimmed, so the print
    // belongs to the row the user has selected.
    printReceipt(m_data, number, currentValue(QStringLiteral("公司名")).toString().trimmed(),
                 currentValue(QStringLiteral("日期")).toString(), this);
}

void PurchaseReceiptLookup::printStatement(const LookupFilter &filter)
{
    printPurchaseStatement(m_data, m_kind, filter, QStringLiteral("商品进货信息报表"),
                           purchasing::receiptStatementTemplate(), this);
}

void PurchaseReceiptLookup::pickParty()
{
    // Only the name is asked for; cancelling the picker leaves the filter text as it was.
    const std::optional<masterdata::PartyChoice> chosen =
        masterdata::pickSupplier(m_data, masterdata::PartyWants::Name, this);
    if (chosen) m_partyName->setText(chosen->name.trimmed());
}

} // namespace purchasing
