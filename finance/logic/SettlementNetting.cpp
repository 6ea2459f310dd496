/*
 * Keeps track of the credits a settlement netted against a party's open rows, so that a delete can
 * undo them. recordNetting stores one row per netted open row under a key. giveBackNetting reads
 * those rows back, reopens each open row by its amount, and then drops the records. nettedUnder
 * finds the key that a document was netted under.
 */
#include "finance/logic/SettlementNetting.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}
} // namespace

Result<void> recordNetting(Tdata &data, const SettlementSideInfo &s, const QString &key, const QList<NettedRow> &rows)
{
    const QString sql = QStringLiteral("insert into %1(冲抵单号,处理单据,%2,金额) values(?,?,?,?)")
                            .arg(col(s.nettingTable), col(s.codeColumn));
    for (const NettedRow &r : rows) {
        // A zero amount is skipped because reopening by it would change nothing.
        if (r.amount.isZero()) continue;
        Result<int> done = data.write(sql, {key, r.document, r.code, r.amount.toDouble()});
        if (!done) return done.error();
    }
    return {};
}

Result<void> giveBackNetting(Tdata &data, const SettlementSideInfo &s, const QString &key)
{
    QList<NettedRow> rows;
    Result<void> read = data.rows(
        QStringLiteral("select 处理单据,%1,金额 from %2 where 冲抵单号=?").arg(col(s.codeColumn), col(s.nettingTable)),
        {key}, [&rows](const RowView &q) {
            rows << NettedRow{q.text(0), q.text(1), Money::fromDouble(q.real(2))};
            return true;
        });
    if (!read) return read;
    const QString settled = col(s.settledColumn), owed = col(s.owedColumn);
    // Each recorded row is reopened by its own amount. For example, 30 recorded moves the settled
    // column from 100 to 70 and the owed column from 0 to 30; rounding to 2 places keeps float
    // drift out of both columns.
    const QString reopen = QStringLiteral("update %1 set 付清状态='未付清',%2=round(cast(%2-? as numeric),2),"
                                          "%3=round(cast(%3+? as numeric),2) where 处理单据=? and %4=?")
                               .arg(col(s.debtTable), settled, owed, col(s.codeColumn));
    for (const NettedRow &r : rows) {
        Result<int> done = data.write(reopen, {r.amount.toDouble(), r.amount.toDouble(), r.document, r.code});
        if (!done) return done.error();
    }
    // The records are dropped only after every row has been reopened, because a failed reopen
    // returns before this point.
    Result<int> dropped = data.write(QStringLiteral("delete from %1 where 冲抵单号=?").arg(col(s.nettingTable)), {key});
    if (!dropped) return dropped.error();
    return {};
}

Result<QString> nettedUnder(const Tdata &data, const SettlementSideInfo &s, const QString &document)
{
    Result<QVariant> key = data.scalar(
        QStringLiteral("select 冲抵单号 from %1 where 处理单据=? limit 1").arg(col(s.nettingTable)), {document});
    if (!key) return key.error();
    return key->toString();
}

} // namespace finance
