#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "printing/logic/ReportDataSet.h"

#include <QDate>
#include <QList>
#include <QString>

class Tdata;
struct OperatorContext;

namespace inventory {

// One row of 库存报警表, every value display text as the table keeps it.
struct StockAlertRow {
    QString code, name, unit;
    QString stock;      // 当前库存: "-13个", "零" for 0
    QString upperLimit; // 库存上限: "5件"
    QString lowerLimit; // 库存下限: "2件"
    QString excess;     // 超过库存上限: "0个" when none
    QString shortfall;  // 低于库存下限: "33个"
    bool over = false;  // the stock lies above the upper limit (one above 0)
};

} // namespace inventory

// A list of 100,000 rows grows by moving its memory, not row by row.
Q_DECLARE_TYPEINFO(inventory::StockAlertRow, Q_RELOCATABLE_TYPE);

namespace inventory {

// The stock-limit alert: every product whose whole stock (库存, or the table of `location` when it is not
// empty) lies below its lower limit (下限 packages × 小包装), by number. In one transaction 库存报警表 is
// emptied, filled with those rows and read back, with the log row "库存报警查询" (一般). A location without a
// stock table is refused and named, and so is an operator without "库存报警查询". Rows in code order.
Result<QList<StockAlertRow>> RebuildStockAlert(Tdata &data, const QString &location, const OperatorContext &by);
// The rows 库存报警表 holds now, in name order.
SqlStatement stockAlertStatement();
// The print's data set "main_q" of the rows one rebuild returned, in their order: what the window shows is
// what it prints, whatever another operator's rebuild left in the table since.
ReportDataSet stockAlertDataSet(const QList<StockAlertRow> &rows);

// One product past its shelf life.
struct ExpiredProduct {
    QString code, barcode, name, supplier, productionDate, shelfLife;
};
// Products whose last good day (生产日期 + 保质期 days) lies before `today`, by name then production date.
// A production date that reads as no real date ("1899-12-30", empty, malformed) or a shelf life that is no
// whole number skips the product.
Result<QList<ExpiredProduct>> ExpiredProducts(const Tdata &data, const QDate &today);

} // namespace inventory
