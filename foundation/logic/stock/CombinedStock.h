#pragma once

#include <QString>

class Tdata;

// A quantity of LARGEST units as the unit combination ("2件5袋"), from 柜组 (ratios) and 换算数 (unit
// names); an empty text when the combination cannot be made or the quantity is 0.
QString FormatCombinedStock(const QString &quantity, const QString &ratios, const QString &units);
// A quantity of SMALLEST units of product `code` as its unit combination.
QString GetPackedQuantityText(const Tdata &data, const QString &quantity, const QString &code);
// The same from the product's 小包装, 柜组 and 换算数: the quantity ÷ 小包装 as the unit combination. The quotient
// keeps every digit, so 76 of 24 in a 箱 still reads as whole smaller units.
QString combinedStockOfSmallest(double quantity, double packSize, const QString &ratios, const QString &units);
// a / b followed by the product's smallest unit.
QString GetPerUnitText(const Tdata &data, const QString &code, double a, double b);
// 小包装 × x rounded to three decimals, followed by "元".
QString GetPackAmountText(const Tdata &data, const QString &code, double x);

// The unit data of a product that the unit rule reads.
struct ProductUnits {
    QString unitText;    // 单位, e.g. "包*24"
    QString largestUnit; // 大包装
    double packSize = 0; // 小包装: smallest units in one largest unit
};
// How many smallest units one `unit` holds: 小包装 for 大包装 (also when it is the smallest unit),
// 1 for the unit of 单位, otherwise the number written in 单位 after the unit and its separator.
double smallestUnitFactor(const ProductUnits &product, const QString &unit);
double ConvertToSmallestUnit(double quantity, const QString &unit, const ProductUnits &product);
// Up to 15 significant digits, as the texts above write numbers.
QString numberText(double value);
