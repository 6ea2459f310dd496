/*
 * Turns a quantity into a unit-combination text such as "2件5袋" and converts between units. A
 * product's 柜组 and 换算数 texts are parsed once into a UnitScheme and cached per thread.
 * formatCombined then splits the quantity into whole counts of up to three units. The Tdata
 * functions read one product's row by 编码 and return empty text when it is missing, while
 * smallestUnitFactor works from 单位 and 大包装 alone.
 */
#include "foundation/logic/stock/CombinedStock.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/UnitNames.h"

#include <QHash>
#include <QSqlQuery>

#include <climits>
#include <cmath>
#include <optional>

namespace {

// Going through 15-digit text absorbs float noise: 0.29 * 100 prints as "29" and counts as whole,
// while text like "28.5" fails toLongLong and gives nullopt, as does a value outside int range.
std::optional<qint64> wholeNumber(double v)
{
    const QString text = numberText(v);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n > INT_MAX || n < INT_MIN) return std::nullopt;
    return n;
}

// A count like "12" parses; "1.5" or an empty count fails, leaving its unit without a usable
// count.
std::optional<qint64> group(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

QString numberText(double value)
{
    // whole numbers below 10^15 as 'g' writes them (no exponent, -0 as "0"), much faster
    if (std::abs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

namespace {

// What 柜组 and 换算数 say about the combination, worked out once for each pair of texts.
struct UnitScheme {
    qsizetype unitCount = 0;
    std::optional<qint64> g1, g2, g3;
    QString unit[3];
};

UnitScheme schemeOf(const QString &ratios, const QString &units)
{
    const QStringList u = productUnitNames(units);
    const QList<UnitStep> steps = readUnitSpec(ratios, u);
    // a count stands only with the unit it counts ("1件*10袋*20" holds no third count)
    const auto count = [&steps](int i) {
        // value(i) beyond the steps gives a step with an empty unit, hence no count.
        const UnitStep step = steps.value(i);
        return step.unit.isEmpty() ? std::nullopt : group(step.count);
    };
    UnitScheme s;
    s.unitCount = u.size();
    s.g1 = count(0);
    s.g2 = count(1);
    s.g3 = count(2);
    for (int i = 0; i < 3; ++i)
        s.unit[i] = u.value(i);
    return s;
}

// Postings format the same few products' units again and again.
const UnitScheme &schemeFor(const QString &ratios, const QString &units)
{
    // Per-thread, so no locking; at 4096 entries the whole cache is cleared.
    thread_local QHash<std::pair<QString, QString>, UnitScheme> known;
    const std::pair<QString, QString> key{ratios, units};
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    if (known.size() >= 4096) known.clear();
    return *known.insert(key, schemeOf(ratios, units));
}

QString formatCombined(double q, bool quantityOk, const UnitScheme &s)
{
    if (s.unitCount == 3) {
        const auto g2 = s.g2, g3 = s.g3;
        // g2 counts the second unit in the first and g3 the third in the second. With q=2.31,
        // g2=10, g3=20: n=462, n/g3=23, a=2, b=3, c=2. A negative quantity carries its sign into
        // each part, and 0 gives empty text.
        if (!quantityOk || !g2 || !g3 || *g2 == 0 || *g3 == 0) return {};
        const auto n = wholeNumber(q * double(*g2) * double(*g3));
        if (!n) return {};
        const qint64 a = (*n / *g3) / *g2, b = (*n / *g3) % *g2, c = *n - a * *g2 * *g3 - b * *g3;
        QString out;
        if (a != 0) out += QString::number(a) + s.unit[0];
        if (b != 0) out += QString::number(b) + s.unit[1];
        if (c != 0) out += QString::number(c) + s.unit[2];
        return out;
    }
    if (s.unitCount == 2) {
        const auto g2 = s.g2;
        if (quantityOk && g2 && *g2 != 0) {
            if (const auto n = wholeNumber(q * double(*g2))) {
                const qint64 a = *n / *g2, b = *n % *g2;
                QString out;
                if (a != 0) out += QString::number(a) + s.unit[0];
                if (b != 0) out += QString::number(b) + s.unit[1];
                return out;
            }
        }
        // A quantity not whole in the second unit is written in it with decimals: q=1.25, g2=2
        // gives "2.5" and the second unit.
        if (quantityOk && g2) return numberText(q * double(*g2)) + s.unit[1];
        return {};
    }
    if (s.unitCount == 1) {
        const auto g1 = s.g1;
        if (!quantityOk || !g1) return {};
        // A single unit is always written with 6 decimals: q=3, g1=1 gives "3.000000" and the
        // unit. A unit count of 0 or above 3 gives empty text.
        return QString::number(q * double(*g1), 'f', 6) + s.unit[0];
    }
    return {};
}

} // namespace

QString FormatCombinedStock(const QString &quantity, const QString &ratios, const QString &units)
{
    bool quantityOk = false;
    // An unreadable quantity passes quantityOk false, and each branch then returns empty text.
    const double q = quantity.trimmed().toDouble(&quantityOk);
    return formatCombined(q, quantityOk, schemeFor(ratios, units));
}

namespace {
struct UnitRow {
    QString ratios, units, unitText;
    QVariant packSize;
};
std::optional<UnitRow> unitRow(const Tdata &data, const QString &code)
{
    Result<QSqlQuery> q = data.read(QStringLiteral("select 柜组,换算数,小包装,单位 from 商品 where 编码=?"), {code});
    if (!q) return std::nullopt;
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return std::nullopt;
    // packSize stays a QVariant so a NULL 小包装 can be told from 0.
    return UnitRow{query.value(0).toString(), query.value(1).toString(), query.value(3).toString(), query.value(2)};
}
} // namespace

QString GetPackedQuantityText(const Tdata &data, const QString &quantity, const QString &code)
{
    const auto row = unitRow(data, code);
    // An unknown code, a failed read or a NULL 小包装 gives empty text.
    if (!row || row->packSize.isNull()) return {};
    const double pack = row->packSize.toDouble();
    bool ok = false;
    const double q = quantity.trimmed().toDouble(&ok);
    if (!ok) return {};
    return combinedStockOfSmallest(q, pack, row->ratios, row->units);
}

QString combinedStockOfSmallest(double quantity, double packSize, const QString &ratios, const QString &units)
{
    if (packSize == 0) return {};
    // 76 units with a pack of 24 gives 3.1666…; against "1箱*24瓶" that multiplies back to 76 and
    // reads 3 箱 4 瓶.
    const double q = quantity / packSize;
    // 17 digits read back as the same number: a finite quotient skips the text
    if (!std::isfinite(q)) return FormatCombinedStock(QString::number(q, 'g', 17), ratios, units);
    return formatCombined(q, true, schemeFor(ratios, units));
}

QString GetPerUnitText(const Tdata &data, const QString &code, double a, double b)
{
    const auto row = unitRow(data, code);
    // A zero divisor gives empty text.
    if (!row || b == 0) return {};
    return numberText(a / b) + smallestUnitName(row->units);
}

QString GetPackAmountText(const Tdata &data, const QString &code, double x)
{
    const auto row = unitRow(data, code);
    if (!row || row->packSize.isNull()) return {};
    const double v = row->packSize.toDouble() * x * 1000.0;
    return numberText(std::nearbyint(v) / 1000.0) + QStringLiteral("元"); // nearbyint: halves go to even
}

double smallestUnitFactor(const ProductUnits &product, const QString &unit)
{
    const QString u = unit.trimmed();
    // 大包装 is checked first, so it takes 小包装 even when it is also the unit of 单位.
    if (u == product.largestUnit.trimmed()) return product.packSize;
    if (u == unitTextUnit(product.unitText)) return 1.0;
    // Any other unit takes the step of 单位; a step that is not a number converts to 0.
    return unitTextStep(product.unitText).toDouble();
}

double ConvertToSmallestUnit(double quantity, const QString &unit, const ProductUnits &product)
{
    return quantity * smallestUnitFactor(product, unit);
}
