#pragma once

#include "masterdata/logic/ProductUnitSpec.h"

#include <QString>
#include <QStringList>

#include <array>

// One row of 商品 as the editor writes it.
struct ProductRecord {
    QString code;                                          // 编码
    QString category;                                      // 类别
    QString shorthand;                                     // 条码
    QString name;                                          // 品名
    QString unitText;                                      // 单位
    double purchasePrice = 0;                              // 进价
    double wholesalePrice = 0;                             // 批价
    double retailPrice = 0;                                // 售价
    double upperLimit = 0;                                 // 上限
    double lowerLimit = 0;                                 // 下限
    QString supplierCode;                                  // 供应商
    QString supplierName;                                  // 公司名
    QString retired = QStringLiteral("否");                // 淘汰否
    QString spec;                                          // 柜组
    QString barcode;                                       // 备注
    QString largeUnit;                                     // 大包装
    QString unitNames;                                     // 换算数
    QString shelfLife = QStringLiteral("0");               // 保质期
    QString productionDate = QStringLiteral("1899-12-30"); // 生产日期
    double points = 0;                                     // 积分
    double packSize = 1;                                   // 小包装
    std::array<double, 20> prices{};                       // 价格一 … 价格十, 价格11 … 价格20
};

// The twenty price-level columns in order.
const QStringList &priceLevelColumns();
// The names the price types give those columns ("价格一" … "价格五", "价格6" … "价格10", "价格11" … "价格20").
const QStringList &priceLevelCaptions();

// What the editor's boxes hold, as typed.
struct ProductForm {
    QString category; // category code
    QString shorthand;
    QString name;
    QString barcode;
    QString purchasePrice, wholesalePrice, retailPrice, upperLimit, lowerLimit;
    QString supplierCode, supplierName;
    QString shelfLife, productionDate, points;
    std::array<QString, 20> prices;
    UnitPanel units;
    // A change whose unit panel was not touched keeps the stored unit columns.
    bool unitsTouched = true;
};

// The stored 生产日期 of a product without one.
QString noProductionDate();
// The production date as the editor shows it: empty for the placeholder 1899-12-30 or anything not a date.
QString productionDateText(const QString &stored);

// A price, points or stock limit as typed in the editor or read from an import sheet: empty is 0; otherwise a
// number, not negative and within the bound of a price (a quantity for `quantity`), else refused naming `caption`.
Result<double> productNumber(const QString &text, const QString &caption, bool quantity = false);
// 保质期 in days: digits only, at most kShelfLifeDigits of them; empty is "0".
constexpr int kShelfLifeDigits = 5;
Result<QString> shelfLifeOf(const QString &text);

// Checks every box and builds the row; `stored` is the product being changed (nullptr for a new one).
// Fails with a message naming the first bad box; nothing is written.
Result<ProductRecord> productFromForm(const ProductForm &form, const ProductRecord *stored);
// The form that shows a stored product.
ProductForm formOf(const ProductRecord &product);
