/*
 * Configures the lookup window for stocktaking sheets. Its texts set the captions, show the
 * party-name box under the caption 附加说明, and hide one head column and three line columns. The
 * constructor hides the party-code box and two buttons. printDetail prints a sheet from its number
 * with the stocktake template, showing the first error met.
 */
#include "inventory/windows/StocktakeLookup.h"

#include "inventory/logic/StockDocumentPrint.h"
#include "inventory/windows/StockEntryHelpers.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "printing/windows/ShowReportFile.h"

#include <QLineEdit>
#include <QPushButton>

namespace inventory {

namespace {
LookupTexts stocktakeLookupTexts()
{
    LookupTexts t;
    t.caption = QStringLiteral("库存盘点单据查询");
    t.banner = QStringLiteral("库存变动查询");
    t.partyCodeCaption = QStringLiteral("客户编码");
    t.partyNameCaption = QStringLiteral("附加说明");
    t.dateCaption = QStringLiteral("日期范围");
    t.copyButton = QStringLiteral("RzButton1");
    t.copyCaption = QStringLiteral("复制新单");
    t.returnButton = QStringLiteral("RzButton3");
    // the columns, titles and hidden ones of the list as this lookup shows them
    t.hiddenHeadColumns = {QStringLiteral("盘点数量")};
    t.hiddenLineColumns = {QStringLiteral("个数"), QStringLiteral("售价"), QStringLiteral("盘存金额")};
    // No line column is retitled; the list keeps its own headings.
    t.lineTitles = {};
    return t;
}
} // namespace

StocktakeLookup::StocktakeLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                                 QWidget *parent)
    : TDocumentLookupForm(data, documentKind(TDocumentKind::dkStocktake), actions, stocktakeLookupTexts(), mode, entry,
                          parent)
{
    setObjectName(QStringLiteral("frm_kcpd_modi_loc"));
    // Only the party-code box is hidden; the party-name box stays visible under the caption 附加说明.
    hideStockHeadBox(m_partyCode, QStringLiteral("客户编码"));
    // Buttons missing from the layout are skipped rather than dereferenced.
    for (const char *name : {"BitBtn3", "BitBtn7"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name))) b->hide();
}

void StocktakeLookup::printDetail(const QString &number)
{
    // Each step returns a Result, and the first failure is shown instead of a report.
    Result<ReportDataSet> rows = stocktakePrintDataSet(m_data, number);
    if (!rows) return showError(rows.error());
    Result<Report> report = stockDocumentReport(m_data, *rows, QStringLiteral("库存盘点信息报表"), QString());
    if (!report) return showError(report.error());
    // The preview is shown with page setup not offered.
    ShowReportFile(report.value(), stocktakeTemplate(), this, PreviewPageSetup::NotOffered);
}

} // namespace inventory
