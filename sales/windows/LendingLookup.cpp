/*
 * Adapts the menu order lookup to lending documents. The constructor passes the lending kind and a
 * texts set derived from orderLookupTexts, renaming customer captions and columns to borrower ones
 * and hiding columns lending does not use. printDetail builds the same lending report the lending
 * window prints, taking its name and period from the selected row.
 */
#include "sales/windows/LendingLookup.h"

#include "inventory/logic/Lending.h"
#include "inventory/logic/StockDocumentPrint.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "printing/windows/ShowReportFile.h"

namespace sales {

LendingLookup::LendingLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry, QWidget *parent)
    : CustomerOrderMenuLookup(
          data, documentKind(TDocumentKind::dkLendReturn), actions,
          [] {
              LookupTexts t = orderLookupTexts();
              t.caption = QStringLiteral("商品借出归还查询");
              t.partyCodeCaption = QStringLiteral("借货人编码");
              t.partyNameCaption = QStringLiteral("借货人");
              // The two customer sort items are offered under borrower captions.
              t.sortCaptions = {{QStringLiteral("客户编码"), QStringLiteral("借货人编码")},
                                {QStringLiteral("客户名称"), QStringLiteral("借货人名")}};
              // 发票号, 归还日期 (备注) and the lines' 大单位 are shown here
              t.hiddenHeadColumns = {QStringLiteral("货位"), QStringLiteral("数量合计"), QStringLiteral("业务员"),
                                     QStringLiteral("本次收款"), QStringLiteral("预发生款")};
              t.hiddenLineColumns = {QStringLiteral("单位"),   QStringLiteral("售价"),   QStringLiteral("数量"),
                                     QStringLiteral("原售价"), QStringLiteral("成本价"), QStringLiteral("客户编码"),
                                     QStringLiteral("颜色")};
              t.lineTitles = {};
              // The stored head columns are shown under their lending meanings. 帐户 holds 管理性质, 摘要
              // holds the 备注 note and 备注 holds the return period, matching where the lending
              // window saves them.
              t.headTitles = {{QStringLiteral("客户编码"), QStringLiteral("借货人编码")},
                              {QStringLiteral("客户名称"), QStringLiteral("借货人名")},
                              {QStringLiteral("帐户"), QStringLiteral("管理性质")},
                              {QStringLiteral("摘要"), QStringLiteral("备注")},
                              {QStringLiteral("备注"), QStringLiteral("归还日期")}};
              // These are the final line titles: only 进率 is retitled, as 折扣, and the empty
              // assignment above drops the order lookup's titles.
              t.lineTitles = {{QStringLiteral("进率"), QStringLiteral("折扣")}};
              return t;
          }(),
          entry, parent)
{
    setObjectName(QStringLiteral("frm_spjcgh_new_locate"));
}

void LendingLookup::printDetail(const QString &number)
{
    // The columns are read by their stored names: 客户名称 holds the borrower's name and 备注 the return
    // period, the same values the lending window passes.
    Result<Report> report =
        inventory::lendingReport(m_data, number, currentValue(QStringLiteral("客户名称")).toString(),
                                 currentValue(QStringLiteral("备注")).toString());
    if (!report) return showError(report.error());
    // The preview opens without the page setup choice.
    ShowReportFile(report.value(), inventory::lendingTemplate(), this, PreviewPageSetup::NotOffered);
}

} // namespace sales
