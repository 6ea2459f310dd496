/*
 * Finds the product behind a typed code or scanned bar code, converts between its units, parses
 * typed numbers and builds or updates document lines. Products are read with one column list into
 * LineProduct. A unit is chosen through lineUnitFactor, and its factor multiplies the base price.
 * Line amounts are recomputed with lineAmount whenever lineForProduct or mergeScan sets a
 * quantity. applyScan tries mergeScan on the existing lines before appending a new one.
 */
#include "inventory/logic/LineFill.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/UnitNames.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace {

// productFrom reads these columns by index, so the order matters: 备注 at 2 becomes the bar code and
// 柜组 at 5 the ratios.
const QString kProductColumns = QStringLiteral("编码,品名,备注,单位,换算数,柜组,大包装,小包装,进价,售价,批价,生产日期");

LineProduct productFrom(const QSqlQuery &q)
{
    LineProduct p;
    p.code = q.value(0).toString();
    p.name = q.value(1).toString();
    p.barcode = q.value(2).toString();
    p.unitData.unitText = q.value(3).toString();
    p.baseUnit = unitTextUnit(p.unitData.unitText);
    p.units = productUnitNames(q.value(4).toString());
    p.ratios = q.value(5).toString();
    p.unitData.largestUnit = q.value(6).toString().trimmed();
    p.unitData.packSize = q.value(7).toDouble();
    p.purchasePrice = q.value(8).toDouble();
    p.salePrice = q.value(9).toDouble();
    p.wholesalePrice = q.value(10).toDouble();
    p.productionDate = q.value(11).toString();
    return p;
}

// Products not retired matching `column` = text; NotFound for none, Refused for more than one.
Result<LineProduct> uniqueProduct(const Tdata &data, const QString &column, const QString &text)
{
    // limit 2 is enough to tell one match from several. Because rows are ordered by 编码, the
    // product returned is the lowest code.
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select %1 from 商品 where 淘汰否='否' and %2=? order by 编码 limit 2")
                      .arg(kProductColumns, column),
                  {text});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return makeError(QStringLiteral("没有找到该商品[%1]").arg(text), {}, ErrorKind::NotFound);
    LineProduct p = productFrom(query);
    // A second row makes the text ambiguous. The message speaks of a bar code even when the column
    // searched was 编码.
    if (query.next())
        return makeError(QStringLiteral("条码错"), QStringLiteral("两个商品使用同一条码[%1]").arg(text),
                         ErrorKind::Refused);
    return p;
}

AppError undefinedUnit()
{
    return makeError(QStringLiteral("此产品没有定义此单位！"), {}, ErrorKind::Invalid);
}

} // namespace

Result<LineProduct> findLineProduct(const Tdata &data, const QString &codeOrBarcode)
{
    const QString text = codeOrBarcode.trimmed();
    if (text.isEmpty()) return makeError(QStringLiteral("请输入商品编码或条码"), {}, ErrorKind::Invalid);
    Result<LineProduct> byCode = uniqueProduct(data, QStringLiteral("编码"), text);
    // Only a NotFound by code falls through to the bar-code search; a duplicate code or a database
    // error is returned as it is.
    if (byCode || byCode.error().kind != ErrorKind::NotFound) return byCode;
    return uniqueProduct(data, QStringLiteral("备注"), text);
}

Result<LineProduct> findProductByBarcode(const Tdata &data, const QString &barcode)
{
    const QString text = barcode.trimmed();
    if (text.isEmpty()) return makeError(QStringLiteral("条码错"), {}, ErrorKind::Invalid);
    return uniqueProduct(data, QStringLiteral("备注"), text);
}

Result<double> lineUnitFactor(const ProductUnits &units, const QStringList &unitNames, const QString &unit)
{
    const QString u = unit.trimmed();
    const QString base = unitTextUnit(units.unitText);
    double factor = 0;
    // The largest unit is tested first, then the base unit, then any other listed name. Example:
    // with 大包装 "箱" and 小包装 12, "箱" gives 12 and the base unit gives 1.
    if (!u.isEmpty() && u == units.largestUnit.trimmed())
        factor = units.packSize;
    else if (!u.isEmpty() && u == base)
        factor = 1;
    else if (!u.isEmpty() && unitNames.contains(u))
        factor = unitTextStep(units.unitText).toDouble();
    else
        return undefinedUnit();
    // A factor that is 0, negative or not finite is refused here, so no caller ever receives 0 as
    // a factor.
    if (!std::isfinite(factor) || factor <= 0)
        return makeError(QStringLiteral("单位[%1]的换算数为0或未定义,不能使用此单位!").arg(u), {}, ErrorKind::Invalid);
    return factor;
}

QString storedLineUnit(const ProductUnits &units, const QString &entered)
{
    const QString unit = entered.trimmed();
    return unit.isEmpty() ? unitTextUnit(units.unitText) : unit;
}

Result<double> storedLineFactor(const ProductUnits &units, const QStringList &unitNames, const QString &entered)
{
    return lineUnitFactor(units, unitNames, storedLineUnit(units, entered));
}

Result<UnitChoice> chooseLineUnit(const LineProduct &product, const QString &typed, double basePrice)
{
    QString unit = typed.trimmed();
    static const QRegularExpression digit(QStringLiteral("^[0-9]$"));
    // A single digit picks from the unit list: "2" gives units[1], while "0", "4" or a digit past
    // the list is refused. Longer text is taken as a unit name.
    if (digit.match(unit).hasMatch()) {
        const int index = unit.toInt() - 1;
        if (index < 0 || index >= product.units.size() || index > 2) return undefinedUnit();
        unit = product.units.at(index);
    }
    Result<double> factor = lineUnitFactor(product.unitData, product.units, unit);
    if (!factor) return factor.error();
    // Example: a base price of 1.5 with a factor of 12 gives a unit price of 18.
    return UnitChoice{unit, basePrice * *factor, *factor};
}

Money lineAmount(double quantity, double price, double discount)
{
    // Example: 3 × 2.5 × 0.9 = 6.75, with the rounding done by Money::fromDouble.
    return Money::fromDouble(quantity * price * discount);
}

Money linesTotal(const QList<DocumentLine> &lines)
{
    Money total;
    for (const DocumentLine &l : lines)
        total += l.amount;
    return total;
}

Result<double> parseNumberText(const QString &text, const QString &what, double emptyValue)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return emptyValue;
    // Accepts "5", "-5.", ".5" and "+0.25". It refuses exponents such as "1e5", thousands
    // separators, and any value whose size is above 1e15.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    bool ok = false;
    const double v = number.match(t).hasMatch() ? t.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15)
        return makeError(QStringLiteral("%1[%2]不是有效的数字!").arg(what, t), {}, ErrorKind::Invalid);
    return v;
}

DocumentLine lineForProduct(const LineProduct &product, const QString &location, double quantity)
{
    // Only the entered unit, quantity and price are set here; sequence and the stored unit and
    // price fields keep their defaults.
    DocumentLine l;
    l.productCode = product.code;
    l.name = product.name;
    l.enteredUnit = product.baseUnit;
    l.enteredQuantity = quantity;
    l.location = location;
    l.discount = 1;
    l.enteredPrice = product.purchasePrice;
    l.productionDate = product.productionDate;
    l.amount = lineAmount(l.enteredQuantity, l.enteredPrice, l.discount);
    return l;
}

bool mergeScan(QList<DocumentLine> &lines, const LineProduct &product, double quantity, ScanMode mode)
{
    for (DocumentLine &l : lines) {
        // Lines holding the same product in another unit are passed over, so a scan never changes
        // such a line.
        if (l.productCode != product.code || l.enteredUnit != product.baseUnit) continue;
        switch (mode) {
        // AddOne ignores `quantity`. Keep returns true without touching the line, so applyScan
        // adds nothing.
        case ScanMode::AddOne:
            l.enteredQuantity += 1;
            break;
        case ScanMode::AddQuantity:
            l.enteredQuantity += quantity;
            break;
        case ScanMode::SetQuantity:
            l.enteredQuantity = quantity;
            break;
        case ScanMode::Keep:
            return true;
        }
        l.amount = lineAmount(l.enteredQuantity, l.enteredPrice, l.discount);
        return true;
    }
    return false;
}

void applyScan(QList<DocumentLine> &lines, const LineProduct &product, double quantity, ScanMode mode,
               const QString &location)
{
    // A new line takes `quantity` whatever the mode, so in AddOne mode the first scan's line holds
    // the quantity passed, not 1.
    if (!mergeScan(lines, product, quantity, mode)) lines << lineForProduct(product, location, quantity);
}
