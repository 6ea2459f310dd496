#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/products/ProductSearch.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tdata;

namespace reports {

// The filters of the salesman performance report; texts match literally anywhere.
struct PerformanceFilter {
    QString salesman;
    QString district; // 客户.所处片区
    QString street;   // 客户.所处街区
    QString customer; // 销售主.客户名称
    QDate from;
    QDate to;
};

// Approved sales (销售主.审核标志=1) in the date range, totalled per customer, product and unit; columns
// 编码,客户名称,品名,小单位,销售数量[最小单位统计] (in smallest units),销售金额, named as the list titles them.
SqlStatement performanceStatement(const PerformanceFilter &f);
// The same for one product category (products whose 类别 is that very code; every category for the root),
// without the district and street filters.
SqlStatement performanceCategoryStatement(const PerformanceFilter &f, const std::optional<QString> &category);

// The choices of the filter lists.
Result<QStringList> performanceSalesmen(const Tdata &data);
Result<QStringList> performanceDistricts(const Tdata &data);
Result<QStringList> performanceStreets(const Tdata &data);

} // namespace reports
