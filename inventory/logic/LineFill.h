#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentRecord.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tdata;

// What a document line needs of a product (only products not retired are found).
struct LineProduct {
    QString code;              // 编码
    QString name;              // 品名
    QString barcode;           // 备注: the bar code scanned
    QString baseUnit;          // the first character of 单位: the smallest unit, the one prices refer to
    QStringList units;         // 换算数: up to three unit names, largest first
    QString ratios;            // 柜组: "1箱*12盒*10个"
    ProductUnits unitData;     // 单位, 大包装, 小包装
    double purchasePrice = 0;  // 进价, per smallest unit
    double salePrice = 0;      // 售价
    double wholesalePrice = 0; // 批价
    QString productionDate;    // 生产日期
};

// The product whose 编码 is exactly the text, else the one whose bar code (备注) is exactly the text, among
// products not retired. NotFound when none; Refused when two products share the bar code.
Result<LineProduct> findLineProduct(const Tdata &data, const QString &codeOrBarcode);
// Only by bar code (the bar-code box and the collector import).
Result<LineProduct> findProductByBarcode(const Tdata &data, const QString &barcode);

// A unit of a line: its name, the price per that unit and how many smallest units it holds.
struct UnitChoice {
    QString unit;
    double price = 0;
    double factor = 1;
};
// "1", "2" or "3" chooses the product's first, second or third unit of 换算数; a unit name stands for itself.
// The price is the base price times every number after the unit in 柜组. Refused with "此产品没有定义此单位！"
// for a digit or name the product does not have, and with a message for a conversion factor of 0.
Result<UnitChoice> chooseLineUnit(const LineProduct &product, const QString &typed, double basePrice);
// Smallest units in one `unit` of the product; refused as above (never 0, never for an undefined unit).
Result<double> lineUnitFactor(const ProductUnits &units, const QStringList &unitNames, const QString &unit);
// The unit a line is stored in: the entered one, or the product's base unit when none was entered.
QString storedLineUnit(const ProductUnits &units, const QString &entered);
// lineUnitFactor of the stored line's unit: the one conversion of the save and of the stock tests before it.
Result<double> storedLineFactor(const ProductUnits &units, const QStringList &unitNames, const QString &entered);

// quantity × price × discount, rounded to cents; a discount of 0 makes the line free.
Money lineAmount(double quantity, double price, double discount);
Money linesTotal(const QList<DocumentLine> &lines);
// A number typed in a box or cell or read from a file: optional sign, digits and one "."; blanks around are
// ignored, an empty text is `emptyValue`. Refused (Invalid, naming `what`) otherwise.
Result<double> parseNumberText(const QString &text, const QString &what, double emptyValue = 0);

// A new line of the product in its base unit at its purchase price, discount 1.
DocumentLine lineForProduct(const LineProduct &product, const QString &location, double quantity);

// How a scanned bar code changes the line already holding its product in its base unit.
enum class ScanMode { AddOne = 0, SetQuantity = 1, Keep = 2, AddQuantity = 3 };
// The first line with the product in its base unit changes by `mode` (its amount follows); false when no line
// holds the product in its base unit.
bool mergeScan(QList<DocumentLine> &lines, const LineProduct &product, double quantity, ScanMode mode);
// The bar-code box: mergeScan, and without such a line a new one (lineForProduct) is appended with `quantity`.
void applyScan(QList<DocumentLine> &lines, const LineProduct &product, double quantity, ScanMode mode,
               const QString &location);
