/*
 * Looks up active products (淘汰否='否') in 商品 for the till, and turns a product's unit texts into
 * factors and digit choices. Every look-up builds its SQL around the shared column list and reads
 * the rows into TillProduct through readProducts. productForLine and FindProductByCode try the
 * exact 编码 first and fall back to a contains-pattern search only when that finds nothing.
 * unitFactor reads the 柜组 ladder through readUnitSpec and multiplies the counts below a unit,
 * while the two unit-choice functions offer at most three names from 换算数.
 */
#include "till/logic/TillProducts.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/stock/UnitNames.h"

#include <algorithm>

namespace till {

namespace {
// The order here must match readProducts' positional reads: cells 0 to 5 are read as text, and 6
// to 8 (售价, 进价, 批价) as real numbers.
const QString kColumns = QStringLiteral("编码,条码,品名,单位,柜组,换算数,售价,进价,批价");

// Each look-up's statement stays prepared on the connection: a scan runs it again without preparing it. The values
// are read straight into their types.
Result<QList<TillProduct>> readProducts(const Tdata &data, const QString &sql, const QVariantList &values)
{
    QList<TillProduct> products;
    // Each row appends one product. When the read fails, only the error is returned, and any rows
    // already gathered are dropped.
    Result<void> read = data.rows(sql, values, [&products](const RowView &row) {
        products.append({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.real(6),
                         row.real(7), row.real(8)});
        return true;
    });
    if (!read) return read.error();
    return products;
}

Result<QList<TillProduct>> byExactCode(const Tdata &data, const QString &code)
{
    static const QString sql = QStringLiteral("select %1 from 商品 where 淘汰否='否' and 编码=?").arg(kColumns);
    return readProducts(data, sql, {code});
}
} // namespace

QString TillProduct::baseUnit() const
{
    return unitTextUnit(unitText);
}

Result<QList<TillProduct>> productsByBarcode(const Tdata &data, const QString &barcode)
{
    // the text once: a scan at the till runs it again at once
    static const QString sql = QStringLiteral("select %1 from 商品 where 淘汰否='否' and 备注=? limit 2").arg(kColumns);
    // The limit of 2 is enough for a caller to tell "exactly one" from "none" or "several".
    return readProducts(data, sql, {barcode});
}

Result<std::optional<TillProduct>> productForLine(const Tdata &data, const QString &text)
{
    // Both the exact look-up and the pattern use the trimmed text, so a line typed with blanks
    // around a code still finds it.
    const QString t = text.trimmed();
    Result<QList<TillProduct>> exact = byExactCode(data, t);
    if (!exact) return exact.error();
    if (!exact->isEmpty()) return std::optional<TillProduct>(exact->first());
    // Unlike searchTillProducts, this matches 备注 by containment rather than equality, and does not
    // search 编码 with the pattern. Each like uses '\' as its escape character.
    const QString pattern = containsPattern(t);
    Result<QList<TillProduct>> found = readProducts(
        data,
        QStringLiteral("select %1 from 商品 where 淘汰否='否' and (条码 like ? escape '\\' or 品名 like ? escape '\\' "
                       "or 备注 like ? escape '\\') order by 条码||'' limit 1")
            .arg(kColumns),
        {pattern, pattern, pattern});
    if (!found) return found.error();
    if (found->isEmpty()) return std::optional<TillProduct>();
    return std::optional<TillProduct>(found->first());
}

// A limit of 0 or less appends no limit clause; for example, limit 2 appends " limit 2". 条码||''
// makes the sort key text, so "10" sorts before "9".
Result<QList<TillProduct>> searchTillProducts(const Tdata &data, const QString &text, int limit)
{
    // the product search's rule: 条码, 品名 or 编码 contains the text, or 备注 equals it
    const QString pattern = containsPattern(text.trimmed());
    return readProducts(
        data,
        QStringLiteral("select %1 from 商品 where 淘汰否='否' and (条码 like ? escape '\\' or 品名 like ? "
                       "escape '\\' or 编码 like ? escape '\\' or 备注=?) order by 条码||''%2")
            .arg(kColumns, limit > 0 ? QStringLiteral(" limit %1").arg(limit) : QString()),
        {pattern, pattern, pattern, text});
}

Result<QList<TillProduct>> FindProductByCode(const Tdata &data, const QString &code, int limit)
{
    // An error or an exact hit is returned as it is, with no limit applied. The search gets the
    // untrimmed code because it trims the pattern itself.
    Result<QList<TillProduct>> exact = byExactCode(data, code.trimmed());
    if (!exact || !exact->isEmpty()) return exact;
    return searchTillProducts(data, code, limit);
}

Result<QList<TillProduct>> activeProducts(const Tdata &data)
{
    return readProducts(data, QStringLiteral("select %1 from 商品 where 淘汰否='否' order by 条码||''").arg(kColumns),
                        {});
}

// Worked example: for steps 箱, 盒 with count 10, and 个 with count 6, unit 盒 gives 6, 箱 gives
// 10×6=60, and 个 gives 1. A count that does not read as a number multiplies by 0.
std::optional<double> unitFactor(const QString &spec, const QString &unit, const QStringList &units)
{
    const QString u = unit.trimmed();
    if (u.isEmpty()) return std::nullopt;
    const QList<UnitStep> steps = readUnitSpec(spec, units);
    const auto at = std::find_if(steps.cbegin(), steps.cend(), [&u](const UnitStep &s) { return s.unit == u; });
    if (at == steps.cend()) return std::nullopt;
    double factor = 1;
    for (auto s = at + 1; s != steps.cend(); ++s)
        if (!s->unit.isEmpty() && !s->count.isEmpty()) factor *= s->count.toDouble();
    return factor;
}

QStringList unitChoices(const QString &unitNames)
{
    // Takes the first three names, or fewer when 换算数 names fewer.
    return productUnitNames(unitNames).mid(0, 3);
}

QString unitChoicesHint(const QString &unitNames)
{
    const QStringList u = productUnitNames(unitNames);
    // With more than three names there is no hint, although unitChoices still offers the first
    // three. For example, ["箱","个"] gives "单位转换:按1为 箱/  按2为 个".
    if (u.isEmpty() || u.size() > 3) return {};
    QString hint = QStringLiteral("单位转换:按1为 ") + u.value(0);
    if (u.size() >= 2) hint += QStringLiteral("/  按2为 ") + u.value(1);
    if (u.size() == 3) hint += QStringLiteral("/  按3为 ") + u.value(2);
    return hint;
}

} // namespace till
