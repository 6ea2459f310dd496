/*
 * Keeps each location's stock table and the 库存 totals in step through one session type. The free
 * functions each open a short-lived StockTableSession, while a posting keeps one for all its
 * lines. The session caches, for its transaction, each location's table lookup (refusals
 * included), each product's pack data from 商品, and the quantities it has read or written. A move
 * takes the current quantity from those caches to work out the new 组合库存, updates the row relative
 * to its stored value, and adds the row when the update touches none. A 库存 total without a row is
 * rebuilt by summing every location's table. The cached quantities are right only while every
 * write of those rows goes through the same session.
 */
#include "inventory/logic/StockTables.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/WarehouseStock.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

using Pack = StockPack;

// The 组合库存 text of a quantity in smallest units, from the product's 小包装, 柜组 and 换算数 as StockPack
// holds them.
QString combinedOf(const Pack &p, double quantity)
{
    return combinedStockOfSmallest(quantity, p.packSize, p.ratios, p.units);
}

// One product's running sums over the location tables in rebuildStockTotals; the amount is rounded
// only once, after every table is added.
struct Sum {
    double quantity = 0, amount = 0;
};

// m_quantities key: a NUL character separates the parts, so location "A1" with code "2" and
// location "A" with code "12" give different keys, as long as neither part holds a NUL.
QString locationKey(const QString &location, const QString &code)
{
    return location + QChar(0) + code;
}

} // namespace

// Each free function builds its own session, so nothing it caches outlives the call.
Result<QString> LocationStockTable(const Tdata &data, const QString &location)
{
    return StockTableSession(data).locationTable(location);
}

Result<LocationStockRow> ReadLocationStock(const Tdata &data, const QString &location, const QString &code)
{
    return StockTableSession(data).readLocationStock(location, code);
}

Result<void> SetLocationStock(Tdata &data, const QString &location, const QString &code, double quantity, Money amount)
{
    // The row as it was before is discarded here; only success or the error is passed on.
    Result<LocationStockRow> before = StockTableSession(data).setLocationStock(location, code, quantity, amount);
    if (!before) return before.error();
    return {};
}

Result<void> RebuildStockTotal(Tdata &data, const QString &code)
{
    return RebuildStockTotals(data, {code});
}

Result<void> RebuildStockTotals(Tdata &data, const QStringList &codes)
{
    return StockTableSession(data).rebuildStockTotals(codes);
}

Result<QString> CombinedStockText(const Tdata &data, const QString &code, double quantity)
{
    // A product missing from 商品 gives "" rather than an error.
    Result<std::optional<StockPack>> pack = StockTableSession(data).packOf(code);
    if (!pack) return pack.error();
    return pack->has_value() ? combinedOf(**pack, quantity) : QString();
}

// The statement cache belongs to the session and lives exactly as long as it.
StockTableSession::StockTableSession(Tdata &data) : m_data(data), m_statements(std::make_unique<StatementCache>(data))
{}

StockTableSession::StockTableSession(const Tdata &data)
    : m_data(data), m_statements(std::make_unique<StatementCache>(data))
{}

StockTableSession::~StockTableSession() = default;

Result<QSqlQuery *> StockTableSession::run(const QString &sql, const QVariantList &values)
{
    return m_statements->run(sql, values);
}

Result<int> StockTableSession::write(const QString &sql, const QVariantList &values)
{
    return m_statements->write(sql, values);
}

Result<QString> StockTableSession::locationTable(const QString &location, QStringView noun)
{
    // A lookup already made is answered from m_tables, a refusal included, so each location is
    // checked in the catalogue at most once per session.
    if (const auto known = m_tables.constFind(location); known != m_tables.constEnd()) return *known;
    const AppError missing =
        makeError(QStringLiteral("警告：下面的%1--[%2]已经被删除!").arg(noun, location), {}, ErrorKind::NotFound);
    // A name that fails validation is refused with the same message before any read; this refusal
    // is not stored in m_tables.
    if (!validateStockTableName(location)) return missing;
    Result<QVariant> found = m_statements->value(m_data.dialect().tableExists(), {stockTableName(location)});
    if (!found) return found.error(); // a failing read is not remembered
    // An invalid value means the catalogue read found no such table.
    const Result<QString> table =
        found->isValid() ? Result<QString>(quoteIdentifier(stockTableName(location))) : Result<QString>(missing);
    m_tables.insert(location, table);
    return table;
}

Result<std::optional<StockPack>> StockTableSession::packOf(const QString &code)
{
    // A product missing from 商品 is cached as nullopt too; if the read returns several rows, the
    // last one is kept.
    if (const auto known = m_packs.constFind(code); known != m_packs.constEnd()) return *known;
    Result<ReadRows> q = m_data.rows(QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    ReadRows found = std::move(q).value();
    std::optional<StockPack> pack;
    while (found.next())
        pack = StockPack{found.value(0).toDouble(), found.value(1).toString(), found.value(2).toString()};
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
    Result<ReadRows> q =
        m_data.rows(QStringLiteral("select 数量,金额,组合库存 from %1 where 编码=?").arg(*table), {code});
    if (!q) return q.error();
    ReadRows found = std::move(q).value();
    ReadRows &row = found;
    LocationStockRow r;
    if (row.next()) {
        r.exists = true;
        r.quantity = row.value(0).toDouble();
        r.amount = Money::fromDouble(row.value(1).toDouble());
        r.combined = row.value(2).toString();
    }
    // The quantity read, or nullopt for no row, is remembered so a later move of this row does not
    // read it again.
    m_quantities.insert(locationKey(location, code), r.exists ? std::optional<double>(r.quantity) : std::nullopt);
    return r;
}

Result<std::optional<double>> StockTableSession::quantityIn(const QString &location, const QString &code)
{
    // Answered from what this session last read or wrote; otherwise the row is read.
    if (const auto known = m_quantities.constFind(locationKey(location, code)); known != m_quantities.constEnd())
        return *known;
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    Result<ReadRows> q = m_data.rows(QStringLiteral("select 数量 from %1 where 编码=?").arg(*table), {code});
    if (!q) return q.error();
    ReadRows found = std::move(q).value();
    std::optional<double> quantity;
    if (found.next()) quantity = found.value(0).toDouble();
    return quantity;
}

Result<std::optional<double>> StockTableSession::totalOf(const QString &code)
{
    // Same rule as quantityIn, for the product's 库存 row keyed by code alone.
    if (const auto known = m_totals.constFind(code); known != m_totals.constEnd()) return *known;
    Result<ReadRows> q = m_data.rows(QStringLiteral("select 数量 from 库存 where 编码=?"), {code});
    if (!q) return q.error();
    ReadRows found = std::move(q).value();
    std::optional<double> quantity;
    if (found.next()) quantity = found.value(0).toDouble();
    return quantity;
}

Result<void> StockTableSession::loadQuantities(const QString &location, const QStringList &codes)
{
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    // First pass: the location's table into m_quantities under locationKey; second pass: 库存 into
    // m_totals under the bare code.
    for (auto [target, source] : {std::pair{&m_quantities, *table}, std::pair{&m_totals, QStringLiteral("库存")}}) {
        const bool byLocation = target == &m_quantities;
        const auto keyOf = [&](const QString &code) { return byLocation ? locationKey(location, code) : code; };
        QStringList unknown; // each code once
        for (const QString &code : codes)
            if (QString key = keyOf(code); !target->contains(key)) {
                // Every asked code first becomes "no row", so a code the read does not return is
                // remembered as absent; a code listed twice is asked only once.
                target->insert(std::move(key), std::nullopt); // no row unless the read finds one
                unknown << code;
            }
        // Codes are read kInListSlice at a time, so a list one code longer than two slices takes
        // three reads per source.
        for (qsizetype from = 0; from < unknown.size(); from += kInListSlice) {
            const QStringList slice = unknown.mid(from, kInListSlice);
            Result<ReadRows> q = m_data.rows(QStringLiteral("select 编码,数量 from %1 where 编码 in (%2)")
                                                 .arg(source, placeholderList(slice.size())),
                                             QVariantList(slice.begin(), slice.end()));
            if (!q) return q.error();
            ReadRows found = std::move(q).value();
            while (found.next())
                target->insert(keyOf(found.value(0).toString()), found.value(1).toDouble());
        }
    }
    return {};
}

Result<void> StockTableSession::addRow(const QString &table, const QString &location, const QString &code,
                                       double quantity, Money amount, const QString &combined)
{
    // The new row gets today's date along with the location, code, quantity, amount and 组合库存.
    Result<int> added =
        write(stockRowStatement(table), {location, code, quantity, amount.toDouble(), todayText(), combined});
    if (!added) return added.error();
    return {};
}

Result<LocationStockRow> StockTableSession::setLocationStock(const QString &location, const QString &code,
                                                             double quantity, Money amount)
{
    // Reading first returns the old row to the caller, checks the location's table, and caches it
    // as found.
    Result<LocationStockRow> before = readLocationStock(location, code);
    if (!before) return before.error();
    // The read above has just cached this location's table as found, so this lookup answers from
    // m_tables.
    const QString table = *locationTable(location); // known: the read checked it
    Result<QString> combined = combinedFor(code, quantity);
    if (!combined) return combined.error();
    Result<int> r = write(QStringLiteral("update %1 set 数量=?,金额=?,组合库存=? where 编码=?").arg(table),
                          {quantity, amount.toDouble(), *combined, code});
    if (!r) return r.error();
    // No row was updated: the product gets its first row in this table with the new values.
    if (*r == 0)
        if (Result<void> added = addRow(table, location, code, quantity, amount, *combined); !added)
            return added.error();
    m_quantities.insert(locationKey(location, code), quantity);
    return before;
}

Result<double> StockTableSession::addLocationStock(const QString &location, const QString &code, double quantity,
                                                   Money amount)
{
    Result<QString> table = locationTable(location);
    if (!table) return table.error();
    Result<std::optional<double>> current = quantityIn(location, code);
    if (!current) return current.error();
    // The new quantity is worked out before the update so its 组合库存 can be written in the same
    // statement; e.g. a cached 10 and a move of -3 give 7.
    double newQuantity = current->value_or(0) + quantity;
    Result<QString> combined = combinedFor(code, newQuantity);
    if (!combined) return combined.error();
    Result<int> r =
        write(QStringLiteral("update %1 set 数量=数量+?,金额=round(cast(金额+? as numeric),2),组合库存=? where 编码=?")
                  .arg(*table),
              {quantity, amount.toDouble(), *combined, code});
    if (!r) return r.error();
    if (*r == 0) {
        // no row: it starts with the move
        newQuantity = quantity;
        combined = combinedFor(code, newQuantity);
        if (!combined) return combined.error();
        if (Result<void> added = addRow(*table, location, code, quantity, amount, *combined); !added)
            return added.error();
    }
    m_quantities.insert(locationKey(location, code), newQuantity);
    return newQuantity;
}

Result<void> StockTableSession::addStockTotal(const QString &code, double quantity, Money amount)
{
    Result<std::optional<double>> current = totalOf(code);
    if (!current) return current.error();
    // With no 库存 row, the total is rebuilt from the location tables. Those tables must already
    // hold this move, so callers move the location row before the total, or the move would be lost
    // from the total.
    if (!current->has_value()) return rebuildStockTotals({code});
    // E.g. a total of 100 and a move of +5 give 105, written with 数量=数量+5.
    const double newQuantity = **current + quantity;
    Result<QString> combined = combinedFor(code, newQuantity);
    if (!combined) return combined.error();
    Result<int> r = write(
        QStringLiteral("update 库存 set 数量=数量+?,金额=round(cast(金额+? as numeric),2),组合库存=? where 编码=?"),
        {quantity, amount.toDouble(), *combined, code});
    if (!r) return r.error();
    // An update that finds no row, though the session thought one existed, also falls back to a
    // rebuild.
    if (*r == 0) return rebuildStockTotals({code});
    m_totals.insert(code, newQuantity);
    return {};
}

Result<void> StockTableSession::loadPacks(const QStringList &codes)
{
    QStringList unknown;
    QSet<QString> asked;
    // Codes already cached or already queued are skipped, so each product is asked once.
    for (const QString &code : codes)
        if (!m_packs.contains(code) && !asked.contains(code)) {
            asked.insert(code);
            unknown << code;
        }
    for (qsizetype from = 0; from < unknown.size(); from += kInListSlice) {
        const QStringList slice = unknown.mid(from, kInListSlice);
        Result<ReadRows> q = m_data.rows(QStringLiteral("select 编码,小包装,柜组,换算数 from 商品 where 编码 in (%1)")
                                             .arg(placeholderList(slice.size())),
                                         QVariantList(slice.begin(), slice.end()));
        if (!q) return q.error();
        ReadRows found = std::move(q).value();
        // The slice's codes are marked absent first; the rows found then overwrite them, so
        // products missing from 商品 stay cached as nullopt.
        for (const QString &code : slice)
            m_packs.insert(code, std::nullopt);
        while (found.next())
            m_packs.insert(found.value(0).toString(),
                           Pack{found.value(1).toDouble(), found.value(2).toString(), found.value(3).toString()});
    }
    return {};
}

Result<void> StockTableSession::rebuildStockTotals(const QStringList &codes)
{
    // An empty list returns at once, without even reading 货位.
    if (codes.isEmpty()) return {};
    // every location of 货位 in name order; one without a stock table is refused and named
    Result<QStringList> names = m_data.column(QStringLiteral("select 货位名称 from 货位 order by 货位名称"));
    if (!names) return names.error();
    QStringList tables;
    // Every location listed in 货位 must have its table; one without fails the whole rebuild before
    // anything is written.
    for (const QString &name : *names) {
        Result<QString> table = locationTable(name);
        if (!table) return table.error();
        tables << *table;
    }
    QHash<QString, Sum> sums;
    for (const QString &code : codes)
        sums.insert(code, {});
    for (const QString &table : tables)
        for (qsizetype from = 0; from < codes.size(); from += kInListSlice) {
            const QStringList slice = codes.mid(from, kInListSlice);
            Result<ReadRows> q =
                m_data.rows(QStringLiteral("select 编码,sum(数量),sum(金额) from %1 where 编码 in (%2) "
                                           "group by 编码")
                                .arg(table, placeholderList(slice.size())),
                            QVariantList(slice.begin(), slice.end()));
            if (!q) return q.error();
            ReadRows found = std::move(q).value();
            // A product with rows in two tables, say 3 and 4, totals 7.
            while (found.next()) {
                Sum &s = sums[found.value(0).toString()];
                s.quantity += found.value(1).toDouble();
                s.amount += found.value(2).toDouble();
            }
        }
    if (Result<void> r = loadPacks(codes); !r) return r;
    const QString today = todayText();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // A product missing from 商品 gets an empty 组合库存.
        const std::optional<Pack> pack = m_packs.value(it.key());
        const QString combined = pack ? combinedOf(*pack, it->quantity) : QString();
        const double amount = roundMoney(it->amount);
        // The session's cached total takes the rebuilt quantity, so later addStockTotal calls in
        // this posting add to it.
        m_totals.insert(it.key(), it->quantity);
        Result<int> updated = write(QStringLiteral("update 库存 set 数量=?,金额=?,组合库存=? where 编码=?"),
                                    {it->quantity, amount, combined, it.key()});
        if (!updated) return updated.error();
        if (*updated > 0) continue;
        // A product without a 库存 row gets one with 货位 '库存', 标记 0 and today's date.
        Result<int> added = write(QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) "
                                                 "values('库存',?,?,?,?,0,?)"),
                                  {it.key(), it->quantity, amount, today, combined});
        if (!added) return added.error();
    }
    return {};
}
