#include "foundation/logic/stock/CombinedStock.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QSqlQuery>

#include <climits>
#include <cmath>
#include <optional>

namespace {

// Groups of digits of 柜组 without its last byte; a group counts only when a "/" follows it.
QStringList ratioGroups(const QString &ratios)
{
    QByteArray bytes = gbk::encode(ratios.trimmed());
    bytes.chop(1);
    QString g;
    for (const char b : bytes) {
        if (b >= '0' && b <= '9')
            g += QLatin1Char(b);
        else if (!g.endsWith(QLatin1Char('/')))
            g += QLatin1Char('/');
    }
    const QStringList parts = g.split(QLatin1Char('/'));
    QStringList groups;
    for (int i = 0; i < 3; ++i)
        groups << (i < parts.size() - 1 ? parts[i] : QString());
    return groups;
}

std::optional<qint64> wholeNumber(double v)
{
    const QString text = numberText(v);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n > INT_MAX || n < INT_MIN) return std::nullopt;
    return n;
}

std::optional<qint64> group(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString unitAt(const QByteArray &units, int index)
{
    return gbk::decode(units.mid(index * 2, 2));
}

} // namespace

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString FormatCombinedStock(const QString &quantity, const QString &ratios, const QString &units)
{
    const QByteArray u = gbk::encode(units.trimmed());
    const QStringList g = ratioGroups(ratios);
    bool quantityOk = false;
    const double q = quantity.trimmed().toDouble(&quantityOk);

    if (u.size() == 6) {
        const auto g2 = group(g[1]), g3 = group(g[2]);
        if (!quantityOk || !g2 || !g3 || *g2 == 0 || *g3 == 0) return {};
        const auto n = wholeNumber(q * double(*g2) * double(*g3));
        if (!n) return {};
        const qint64 a = (*n / *g3) / *g2, b = (*n / *g3) % *g2, c = *n - a * *g2 * *g3 - b * *g3;
        QString out;
        if (a != 0) out += QString::number(a) + unitAt(u, 0);
        if (b != 0) out += QString::number(b) + unitAt(u, 1);
        if (c != 0) out += QString::number(c) + unitAt(u, 2);
        return out;
    }
    if (u.size() == 4) {
        const auto g2 = group(g[1]);
        if (quantityOk && g2 && *g2 != 0) {
            if (const auto n = wholeNumber(q * double(*g2))) {
                const qint64 a = *n / *g2, b = *n % *g2;
                QString out;
                if (a != 0) out += QString::number(a) + unitAt(u, 0);
                if (b != 0) out += QString::number(b) + unitAt(u, 1);
                return out;
            }
        }
        if (quantityOk && g2) return numberText(q * double(*g2)) + unitAt(u, 1);
        return {};
    }
    if (u.size() == 2) {
        const auto g1 = group(g[0]);
        if (!quantityOk || !g1) return {};
        return QString::number(q * double(*g1), 'f', 6) + unitAt(u, 0);
    }
    return {};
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
    return UnitRow{query.value(0).toString(), query.value(1).toString(), query.value(3).toString(), query.value(2)};
}
} // namespace

QString GetPackedQuantityText(const Tdata &data, const QString &quantity, const QString &code)
{
    const auto row = unitRow(data, code);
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
    return FormatCombinedStock(QString::number(quantity / packSize, 'g', 17), ratios, units);
}

QString GetPerUnitText(const Tdata &data, const QString &code, double a, double b)
{
    const auto row = unitRow(data, code);
    if (!row || b == 0) return {};
    const QByteArray units = gbk::encode(row->units.trimmed());
    return numberText(a / b) + gbk::decode(units.right(2));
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
    const QByteArray s = gbk::encode(product.unitText.trimmed());
    const QString firstUnit = gbk::decode(s.left(2));
    if (u == product.largestUnit.trimmed()) return product.packSize;
    if (u == firstUnit) return 1.0;
    return gbk::decode(s.mid(3)).trimmed().toDouble();
}

double ConvertToSmallestUnit(double quantity, const QString &unit, const ProductUnits &product)
{
    return quantity * smallestUnitFactor(product, unit);
}
