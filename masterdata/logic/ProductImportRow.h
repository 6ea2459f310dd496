#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

namespace masterdata {

// One sheet row of the product import as the new product receives it: a one-unit product.
struct ProductImportRow {
    QString shorthand;    // 条码: shorthand of the name, then of the size (规格)
    QString name;         // 品名: the name followed by the size (规格)
    QString unit;         // the first unit of the unit cell: 大包装, 换算数; 柜组 "1"+unit, 单位 unit+"*1"
    QString supplierName; // 公司名
    QString supplierCode; // 供应商: the shorthand of the supplier's name
    QString barcode;      // 备注
    QString categoryName; // found or made in 类别
    double purchasePrice = 0;
    double wholesalePrice = 0;
    double retailPrice = 0;
    double points = 0;                                     // 积分: 0 unless a number
    QString shelfLife = QStringLiteral("365");             // 保质期: the number; 365 for an empty cell or no number
    QString productionDate = QStringLiteral("1899-12-30"); // 生产日期: "yyyy-mm-dd" or 1899-12-30
};

// Builds the row from the cells in the product import's column order. An empty name gives an empty `name`
// (the caller passes the row over); an empty unit, a unit that holds a digit, "*" or "." (checkUnitName), a unit
// cell that names one unit twice among its first three ("瓶瓶") and a price that is no number are refused with the
// reason.
Result<ProductImportRow> productImportRow(const QStringList &cells);

// "yyyy-mm-dd" for a date text (also "yyyy-m-d", "yyyy/m/d", each maybe followed by a time of day); empty when
// the text is no date.
QString importDateText(const QString &text);

} // namespace masterdata
