#pragma once

#include "reports/logic/ReportRunner.h"

#include <QString>

namespace reports {

// What differs between the purchase-order and the customer-order report.
struct OrderReportKind {
    QString orderHeader, orderLines, orderCounterpart;          // 采购订单主, 采购订单子, 公司名
    QString deliveryHeader, deliveryLines, deliveryCounterpart; // 进货主, 进货子, 公司名
    QString byProductTable, byDayTable;                         // 采购订单报表, 采购订单报表1
    QString byProductHeading, byDayHeading;
    QString byProductTemplate, byDayTemplate;
    QString byProductExport, byDayExport;
    QString pickerCaption; // BitBtn1
    // Switching the view empties the view switched to (purchase) or the one switched from (sales).
    bool switchEmptiesTarget;
};
const OrderReportKind &purchaseOrderReport();
const OrderReportKind &salesOrderReport();

struct OrderReportFilter {
    QString from, to;    // "yyyy-mm-dd", both included
    QString productName; // Edit1
    QString counterpart; // Edit3
};

QList<ReportColumn> orderReportColumns(bool byDay);
// One refresh, one transaction: the view's table emptied, the approved order lines of the period read grouped
// with their units and completion under this refresh's filter (approved deliveries made from an order) in one
// statement, each row written converted (quantities as unit texts, "0"/0 when nothing was completed) by one
// prepared insert, then read.
ReportJob orderReportJob(const OrderReportKind &kind, bool byDay, const OrderReportFilter &filter);

} // namespace reports
