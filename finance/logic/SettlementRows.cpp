#include "finance/logic/SettlementRows.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

QString settlementColumns(const SettlementSideInfo &s)
{
    return QStringList{col(s.partyColumn),         col(s.numberColumn),      col(s.dateColumn),    col(s.amountColumn),
                       QStringLiteral("发票号"),   QStringLiteral("经手人"), col(s.methodColumn),  col(s.accountColumn),
                       QStringLiteral("审核标志"), QStringLiteral("备注"),   col(s.documentColumn)}
        .join(QLatin1Char(','));
}
} // namespace

Result<void> writeSettlementRow(Tdata &data, const SettlementSideInfo &s, const SettlementRow &r)
{
    Result<int> done = data.write(
        QStringLiteral("insert into %1(%2) values(?,?,?,?,?,?,?,?,?,?,?)").arg(col(s.table), settlementColumns(s)),
        {r.party, r.number, r.date, r.amount.toDouble(), r.invoice, r.handler, r.method, r.account, r.approved ? 1 : 0,
         r.remark, r.document});
    if (!done) return done.error();
    return {};
}

Result<SettlementRow> readSettlementRow(const Tdata &data, const SettlementSideInfo &s, const QString &number)
{
    Result<QSqlQuery> found = data.read(
        QStringLiteral("select %1 from %2 where %3=?").arg(settlementColumns(s), col(s.table), col(s.numberColumn)),
        {number});
    if (!found) return found.error();
    QSqlQuery &q = found.value();
    if (!q.next()) return makeError(QStringLiteral("当前无记录"), {}, ErrorKind::NotFound);
    return SettlementRow{
        q.value(0).toString(),   q.value(1).toString(), q.value(2).toString(), Money::fromDouble(q.value(3).toDouble()),
        q.value(4).toString(),   q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
        q.value(8).toInt() == 1, q.value(9).toString(), q.value(10).toString()};
}

QString openDebtStatement(const SettlementSideInfo &s)
{
    return QStringLiteral(
               "select 发生日期,%1,%2,去零头,%3,%4,处理单据,订单号,%5 from %6 where %7=? and 付清状态='未付清'")
        .arg(col(s.secondDate), col(s.dueColumn), col(s.settledColumn), col(s.owedColumn), col(s.codeColumn),
             col(s.debtTable), col(s.partyColumn));
}

Result<QList<DebtRow>> loadOpenDebts(const Tdata &data, const SettlementSideInfo &s, const QString &party)
{
    Result<ReadRows> found = data.rows(openDebtStatement(s), {party.trimmed()});
    if (!found) return found.error();
    ReadRows q = std::move(found).value();
    QList<DebtRow> rows;
    rows.reserve(q.size());
    while (q.next())
        rows << DebtRow{q.value(0).toString(),
                        q.value(1).toString(),
                        Money::fromDouble(q.value(2).toDouble()),
                        Money::fromDouble(q.value(3).toDouble()),
                        Money::fromDouble(q.value(4).toDouble()),
                        Money::fromDouble(q.value(5).toDouble()),
                        q.value(6).toString().trimmed(),
                        q.value(7).toString(),
                        q.value(8).toString().trimmed()};
    return rows;
}

} // namespace finance
