/*
 * Posts stock movements with hand-written SQL: the constructor prepares, once, a catalogue lookup,
 * a read, update and insert for both the location's table and 库存, and one 库存3 insert. post() runs
 * move() on the location table, then on 库存, then writes one 库存3 row. move() reads the stored
 * quantity, lets go of the read, then updates the row or inserts a missing one.
 */
#include "bench/support/BareStock.h"

#include "foundation/logic/stock/CombinedStock.h"

namespace {
// Double quotes make the location name an SQL identifier.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}
} // namespace

BareStockPosting::BareStockPosting(BareDb &db, const QString &location) : m_location(location.toUtf8())
{
    m_catalogue =
        db.prepare(db.isServer() ? QStringLiteral("select 1 from pg_tables where tablename=?")
                                 : QStringLiteral("select 1 from sqlite_master where type='table' and name=?"));
    // Both Table structs get the same three statements, differing only in the table they name.
    for (auto [t, name] : {std::pair{&m_table, quoted(location)}, std::pair{&m_total, QStringLiteral("库存")}}) {
        t->read = db.prepare(QStringLiteral("select 数量 from %1 where 编码=?").arg(name));
        t->update = db.prepare(
            QStringLiteral("update %1 set 数量=数量+?,金额=round(金额+?,2),组合库存=? where 编码=?").arg(name));
        t->insert = db.prepare(
            QStringLiteral("insert into %1(货位,编码,数量,金额,日期,标记,组合库存) values(?,?,?,round(?,2),?,0,?)")
                .arg(name));
    }
    m_move =
        db.prepare(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values(?,round(?,2),?,0,?,?)"));
}

void BareStockPosting::checkTable()
{
    // A location with no table in the catalogue stops the program.
    if (!m_catalogue.found(m_location)) qFatal("bare posting: no table %s", m_location.constData());
}

void BareStockPosting::move(Table &t, const QByteArray &location, const QByteArray &code, double quantity,
                            double amount, double packSize, const QString &ratios, const QString &units,
                            const QByteArray &date)
{
    t.read.query(code);
    const bool found = t.read.next();
    // Stored 5 with quantity -2 gives now 3; a missing row starts at the quantity itself.
    const double now = found ? t.read.real(0) + quantity : quantity;
    // The read's rows are let go before the same row is written.
    t.read.reset();
    if (found) {
        t.update.exec(quantity, amount, combinedStockOfSmallest(now, packSize, ratios, units), code);
    } else {
        t.insert.exec(location, code, quantity, amount, date,
                      combinedStockOfSmallest(quantity, packSize, ratios, units));
    }
}

void BareStockPosting::post(const QByteArray &code, double quantity, double amount, double packSize,
                            const QString &ratios, const QString &units, const QByteArray &date)
{
    move(m_table, m_location, code, quantity, amount, packSize, ratios, units, date);
    // The 库存 row's 货位 is 库存 itself.
    move(m_total, QByteArrayLiteral("库存"), code, quantity, amount, packSize, ratios, units, date);
    m_move.exec(m_location, amount, date, quantity, code);
}
