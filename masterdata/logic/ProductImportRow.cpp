/*
 * Turns one sheet row's cells into a ProductImportRow, looking each cell up by its column's
 * display name. The name and the size make up the product name and its shorthand. The first unit
 * is validated. Prices, points and shelf life are checked against the editor's number rules, and
 * the production date is normalised to yyyy-MM-dd.
 */
#include "masterdata/logic/ProductImportRow.h"

#include "masterdata/logic/ExcelImportKinds.h"
#include "masterdata/logic/ProductRecord.h"
#include "masterdata/logic/ShorthandCode.h"

#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/Money.h"

#include <QDate>

namespace masterdata {

// Only the text before the first space is parsed. The formats are tried in order: for example,
// "2024/1/2 08:30" gives "2024-01-02". Text that matches no format gives an empty string.
QString importDateText(const QString &text)
{
    // a date with a time of day ("2024-01-02 08:30:00") gives its date
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate date = QDate::fromString(day, QString::fromLatin1(format));
        if (date.isValid()) return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return QString();
}

Result<ProductImportRow> productImportRow(const QStringList &cells)
{
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    // A column the kind does not know, or a short row, gives an empty cell, because the list's
    // value() returns an empty string out of range.
    auto cell = [&](const char *display) { return cells.value(kind.indexOf(QString::fromUtf8(display))).trimmed(); };
    ProductImportRow row;
    const QString name = cell("品名");
    const QString spec = cell("规格");
    // For example, name "可乐" with size "500ml" gives "可乐500ml". The shorthand is built from each
    // part separately.
    row.name = name + spec;
    row.shorthand = MakeShorthandCode(name) + MakeShorthandCode(spec);
    // A row with no name returns without error. The importer counts it as missing its name.
    if (row.name.isEmpty()) return row;
    const QString unit = cell("单位");
    const QStringList units = productUnitNames(unit);
    row.unit = units.value(0); // the first unit: 箱, kg
    if (row.unit.isEmpty()) return makeError(QStringLiteral("单位为空"));
    // read as 换算数 reads (at most three units), "瓶瓶" names one unit twice
    if (Result<void> distinct = checkDistinctUnits(units.mid(0, 3)); !distinct) return distinct.error();
    if (Result<void> storable = checkUnitName(row.unit); !storable) return storable.error();
    row.supplierName = cell("供应商");
    row.supplierCode = MakeShorthandCode(row.supplierName);
    row.barcode = cell("条形码");
    row.categoryName = cell("类别");

    struct Price {
        const char *column;
        double *value;
    };
    // An empty price keeps the row's default value. A price that is present must parse and stay
    // within the editor's bounds.
    for (const Price &p :
         {Price{"进价", &row.purchasePrice}, Price{"批价", &row.wholesalePrice}, Price{"售价", &row.retailPrice}}) {
        const QString text = cell(p.column);
        if (text.isEmpty()) continue;
        if (!IsNumberText(text))
            return makeError(QStringLiteral("%1[%2]不是数字").arg(QString::fromUtf8(p.column), text));
        Result<double> value = productNumber(text, QString::fromUtf8(p.column)); // bounded as the editor's
        if (!value) return value.error();
        *p.value = *value;
    }
    // 积分 and 保质期 that are no number take the tidying's 0 and 365 days; numbers are held to the editor's rules
    const QString points = cell("积分");
    // Points that are not a number, including an empty cell, leave the row's default in place.
    if (IsNumberText(points)) {
        Result<double> value = productNumber(points, QStringLiteral("积分"));
        if (!value) return value.error();
        row.points = *value;
    }
    const QString shelfLife = cell("保质期");
    if (IsNumberText(shelfLife)) {
        Result<QString> days = shelfLifeOf(shelfLife);
        if (!days) return days.error();
        row.shelfLife = *days;
    }
    // A date that does not parse leaves productionDate at the row's default.
    const QString date = importDateText(cell("生产日期"));
    if (!date.isEmpty()) row.productionDate = date;
    return row;
}

} // namespace masterdata
