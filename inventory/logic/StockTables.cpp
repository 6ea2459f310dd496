#include "inventory/logic/StockTables.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"

#include <QHash>
#include <QSqlQuery>

namespace {

using Pack = StockPack;

QString combinedOf(const Pack &p, double quantity)
{
    return combinedStockOfSmallest(quantity, p.packSize, p.ratios, p.units);
}

// The unit data of each code found in 商品, read in slices so no statement grows without bound.
constexpr int kSlice = 400;

QString placeholders(qsizetype n)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), n);
    return marks.join(QLatin1Char(','));
}

Result<QHash<QString, Pack>> packsOf(const Tdata &data, const QStringList &codes)
{
    QHash<QString, Pack> packs;
    for (qsizetype from = 0; from < codes.size(); from += kSlice) {
        const QStringList slice = codes.mid(from, kSlice);
        Result<QSqlQuery> q = data.run(QStringLiteral("select 编码,小包装,柜组,换算数 from 商品 where 编码 in (%1)")
                                           .arg(placeholders(slice.size())),
                                       QVariantList(slice.begin(), slice.end()));
        if (!q) return q.error();
        QSqlQuery rows = std::move(q).value();
        while (rows.next())
            packs.insert(rows.value(0).toString(),
                         Pack{rows.value(1).toDouble(), rows.value(2).toString(), rows.value(3).toString()});
    }
    return packs;
}

Result<QString> combinedFor(const Tdata &data, const QString &code, double quantity)
{
    Result<QHash<QString, Pack>> packs = packsOf(data, {code});
    if (!packs) return packs.error();
    const auto found = packs->constFind(code);
    return found == packs->constEnd() ? QString() : combinedOf(*found, quantity);
}

Result<void> done(const Result<QSqlQuery> &r)
{
    if (!r) return r.error();
    return {};
}

// The tables of every location, in name order; a location without one is refused and named.
Result<QStringList> allLocationTables(const Tdata &data)
{
    Result<QStringList> names = data.column(QStringLiteral("select 货位名称 from 货位 order by 货位名称"));
    if (!names) return names.error();
    QStringList tables;
    for (const QString &name : *names) {
        Result<QString> table = LocationStockTable(data, name);
        if (!table) return table.error();
        tables << *table;
    }
    return tables;
}

struct Sum {
    double quantity = 0, amount = 0;
};

} // namespace

Result<QString> LocationStockTable(const Tdata &data, const QString &location)
{
    return StockTableSession(data).locationTable(location);
}

Result<LocationStockRow> ReadLocationStock(const Tdata &data, const QString &location, const QString &code)
{
    return StockTableSession(data).readLocationStock(location, code);
}

Result<void> EnsureLocationStockRow(const Tdata &data, const QString &location, const QString &code)
{
    return StockTableSession(data).ensureLocationStockRow(location, code);
}

Result<void> SetLocationStock(const Tdata &data, const QString &location, const QString &code, double quantity,
                              Money amount)
{
    if (Result<void> r = EnsureLocationStockRow(data, location, code); !r) return r;
    Result<QString> combined = combinedFor(data, code, quantity);
    if (!combined) return combined.error();
    Result<QString> table = LocationStockTable(data, location);
    if (!table) return table.error();
    return done(data.run(QStringLiteral("update %1 set 数量=?,金额=?,组合库存=? where 编码=?").arg(*table),
                         {quantity, amount.toDouble(), *combined, code}));
}

Result<double> AddLocationStock(const Tdata &data, const QString &location, const QString &code, double quantity,
                                Money amount)
{
    return StockTableSession(data).addLocationStock(location, code, quantity, amount);
}

Result<void> AddStockTotal(const Tdata &data, const QString &code, double quantity, Money amount)
{
    return StockTableSession(data).addStockTotal(code, quantity, amount);
}

Result<void> RebuildStockTotal(const Tdata &data, const QString &code)
{
    return RebuildStockTotals(data, {code});
}

Result<void> RebuildStockTotals(const Tdata &data, const QStringList &codes)
{
    if (codes.isEmpty()) return {};
    Result<QStringList> tables = allLocationTables(data);
    if (!tables) return tables.error();
    QHash<QString, Sum> sums;
    for (const QString &code : codes)
        sums.insert(code, {});
    for (const QString &table : *tables)
        for (qsizetype from = 0; from < codes.size(); from += kSlice) {
            const QStringList slice = codes.mid(from, kSlice);
            Result<QSqlQuery> q = data.run(QStringLiteral("select 编码,sum(数量),sum(金额) from %1 where 编码 in (%2) "
                                                          "group by 编码")
                                               .arg(table, placeholders(slice.size())),
                                           QVariantList(slice.begin(), slice.end()));
            if (!q) return q.error();
            QSqlQuery rows = std::move(q).value();
            while (rows.next()) {
                Sum &s = sums[rows.value(0).toString()];
                s.quantity += rows.value(1).toDouble();
                s.amount += rows.value(2).toDouble();
            }
        }
    Result<QHash<QString, Pack>> packs = packsOf(data, codes);
    if (!packs) return packs.error();
    const QString today = todayText();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const QString combined =
            packs->contains(it.key()) ? combinedOf(packs->value(it.key()), it->quantity) : QString();
        const double amount = roundMoney(it->amount);
        Result<QSqlQuery> updated = data.run(QStringLiteral("update 库存 set 数量=?,金额=?,组合库存=? where 编码=?"),
                                             {it->quantity, amount, combined, it.key()});
        if (!updated) return updated.error();
        if (updated->numRowsAffected() > 0) continue;
        Result<QSqlQuery> added = data.run(QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) "
                                                          "values('库存',?,?,?,?,0,?)"),
                                           {it.key(), it->quantity, amount, today, combined});
        if (!added) return added.error();
    }
    return {};
}

Result<QString> CombinedStockText(const Tdata &data, const QString &code, double quantity)
{
    return combinedFor(data, code, quantity);
}

StockTableSession::StockTableSession(const Tdata &data)
    : m_data(data), m_statements(std::make_unique<StatementCache>(data))
{}

StockTableSession::~StockTableSession() = default;

Result<QSqlQuery *> StockTableSession::run(const QString &sql, const QVariantList &values)
{
    return m_statements->run(sql, values);
}

Result<QString> StockTableSession::locationTable(const QString &location)
{
    if (const auto known = m_tables.constFind(location); known != m_tables.constEnd()) return *known;
    const AppError missing =
        makeError(QStringLiteral("警告：下面的存放仓库--[%1]已经被删除!").arg(location), {}, ErrorKind::NotFound);
    if (!validateStockTableName(location)) return missing;
    Result<QVariant> found = m_statements->value(m_data.dialect().tableExists(), {location});
    if (!found) return found.error(); // a failing read is not remembered
    const Result<QString> table =
        found->isValid() ? Result<QString>(quoteIdentifier(location)) : Result<QString>(missing);
    m_tables.insert(location, table);
    return table;
}

Result<std::optional<StockPack>> StockTableSession::packOf(const QString &code)
{
    if (const auto known = m_packs.constFind(code); known != m_packs.constEnd()) return *known;
    Result<QSqlQuery *> q = run(QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    std::optional<StockPack> pack;
    while ((*q)->next())
        pack = StockPack{(*q)->value(0).toDouble(), (*q)->value(1).toString(), (*q)->value(2).toString()};
    m_packs.insert(code, pack);
    return pack;
}

Result<QString> StockTableSession::combinedFor(const QString &code, double quantity)
{
    Result<std::optional<StockPack>> pack = packOf(code);
    if (!pack) return pack.error();
    return pack->has_value() ? combinedOf(**pack, quantity) : QString();
}

Result<LocationStockRow> StockTableSession::readLocationStock(const QString &location, const QString &code)
{
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    Result<QSqlQuery *> q = run(QStringLiteral("select 数量,金额,组合库存 from %1 where 编码=?").arg(*table), {code});
    if (!q) return q.error();
    QSqlQuery &row = **q;
    LocationStockRow r;
    if (row.next()) {
        r.exists = true;
        r.quantity = row.value(0).toDouble();
        r.amount = Money::fromDouble(row.value(1).toDouble());
        r.combined = row.value(2).toString();
    }
    row.finish();
    return r;
}

Result<void> StockTableSession::ensureLocationStockRow(const QString &location, const QString &code)
{
    Result<LocationStockRow> row = readLocationStock(location, code);
    if (!row) return row.error();
    if (row->exists) return {};
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    Result<QSqlQuery *> added = run(
        QStringLiteral("insert into %1(货位,编码,数量,金额,日期,标记,组合库存) values(?,?,0,0,?,0,'0')").arg(*table),
        {location, code, todayText()});
    if (!added) return added.error();
    return {};
}

Result<double> StockTableSession::addLocationStock(const QString &location, const QString &code, double quantity,
                                                   Money amount)
{
    Result<LocationStockRow> row = readLocationStock(location, code);
    if (!row) return row.error();
    if (!row->exists)
        if (Result<void> r = ensureLocationStockRow(location, code); !r) return r.error();
    const double newQuantity = row->quantity + quantity;
    Result<QString> combined = combinedFor(code, newQuantity);
    if (!combined) return combined.error();
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    Result<QSqlQuery *> r =
        run(QStringLiteral("update %1 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?").arg(*table),
            {quantity, amount.toDouble(), *combined, code});
    if (!r) return r.error();
    return newQuantity;
}

Result<void> StockTableSession::addStockTotal(const QString &code, double quantity, Money amount)
{
    Result<QSqlQuery *> q = run(QStringLiteral("select 数量 from 库存 where 编码=?"), {code});
    if (!q) return q.error();
    const bool found = (*q)->next();
    const double current = found ? (*q)->value(0).toDouble() : 0;
    (*q)->finish();
    if (!found) return RebuildStockTotal(m_data, code);
    Result<QString> combined = combinedFor(code, current + quantity);
    if (!combined) return combined.error();
    Result<QSqlQuery *> r = run(QStringLiteral("update 库存 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?"),
                                {quantity, amount.toDouble(), *combined, code});
    if (!r) return r.error();
    return {};
}
