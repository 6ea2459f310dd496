#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/logic/designer/ReportDesignBinding.h"
#include "reports/logic/ReportRunner.h"

#include <QString>

class Tdata;

namespace reports {

// The purchase-receipt and the sales-delivery report that print through templates the user may design.
struct SummaryReportKind {
    QString header, lines;     // 进货主, 进货子
    QString warehouseColumn;   // the line's: 入库仓库 / 出货仓库
    QString counterpartColumn; // 公司名 / 客户名称
    QString priceColumn;       // 进价 / 售价
    QString numberOrder;       // RadioButton6: 进货主.单号 / 销售主.单号
    QString detailTemplate, summaryTemplate;
};
const SummaryReportKind &purchaseSummaryReport();
const SummaryReportKind &salesSummaryReport();

// The order of the two reports, as the radio buttons RadioButton3 to RadioButton6 leave it. A new window orders
// the detail by 日期 and the summary by 品名, although 品名 shows as chosen.
struct SummaryOrderState {
    QString detail = QStringLiteral("日期");
    QString summary = QStringLiteral("品名");
    // radio 3 品名 (both), 4 编码 (both), 5 日期 (detail), 6 the document number (detail).
    void choose(int radio, const SummaryReportKind &kind);
};

struct SummaryReportFilter {
    QString from, to;    // "yyyy-mm-dd", both included
    QString productName; // Edit1
    QString counterpart; // Edit3
    QString warehouse;   // ComboBox2
};

// The rows of report_q: approved lines of the period, the detail or the summary, in the chosen order (品名 in
// GBK order).
SqlStatement summaryReportStatement(const SummaryReportKind &kind, bool detail, const QString &orderColumn,
                                    const SummaryReportFilter &filter);
// The run of report_q for the report runner (its thread, the wait box with 取消, compact rows).
ReportJob summaryReportJob(const SummaryReportKind &kind, bool detail, const QString &orderColumn,
                           const SummaryReportFilter &filter);
// report_q without rows, in the kind's own order, for the designer before any run; a failed statement is an error.
Result<ReportDataSet> summaryDesignRows(const Tdata &data, const SummaryReportKind &kind, bool detail,
                                        const SummaryOrderState &order, const SummaryReportFilter &filter);

// The report functions get_zh, getqsrq, getzzrq, get_dw, get_jj and get_Node (names in any case; each returns
// text, empty when it cannot compute). A product is read once per set of functions, so once per rendering.
ReportFunctions summaryReportFunctions(const Tdata &data, const QString &from, const QString &to,
                                       const QString &warehouseBox);
// get_Node's text: "所有销售站点" for an empty box or "所有站点", else the trimmed box.
QString nodeText(const QString &warehouseBox);

} // namespace reports

class SqlListModel;
namespace reports {
// The purchase report's own finder: the active product of exactly that code, else the shared product search;
// any failure lists every active product by code.
void findPurchaseProducts(const Tdata &data, SqlListModel &list, const QString &text);
} // namespace reports
