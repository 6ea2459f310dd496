/*
 * Reads and writes settlement-table rows and reads a party's open debt rows. Table and column
 * names come from SettlementSideInfo, so the same code serves both receipts and payments.
 * settlementColumns fixes the eleven-column order that writeSettlementRow binds and
 * readSettlementRow decodes by position. openDebtStatement fixes the nine-column order that
 * loadOpenDebts decodes. Changing either list means changing the index-based reads that depend on
 * it.
 */
#include "finance/logic/SettlementRows.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

#include <optional>

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// The text trimmed, copied only when it has blanks at an end (the codes stored seldom have).
QString trimmedText(const RowView &row, int column)
{
    QString text = row.text(column);
    // The empty check must come first because front() and back() need a character. Otherwise the
    // text is returned as it is, and only a blank at either end costs a trimmed copy.
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace())) return text;
    return text.trimmed();
}

QString settlementColumns(const SettlementSideInfo &s)
{
    // This order is the placeholder order in writeSettlementRow and the index order 0–10 in
    // readSettlementRow.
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
    std::optional<SettlementRow> row;
    Result<void> read = data.rows(
        QStringLiteral("select %1 from %2 where %3=?").arg(settlementColumns(s), col(s.table), col(s.numberColumn)),
        {number}, [&row](const RowView &q) {
            // Decodes the first row by position and returns false to stop the read. 审核标志 counts as
            // approved only when it equals exactly 1.
            row = SettlementRow{q.text(0), q.text(1), q.text(2), Money::fromDouble(q.real(3)), q.text(4),
                                q.text(5), q.text(6), q.text(7), q.value(8).toInt() == 1,      q.text(9),
                                q.text(10)};
            return false;
        });
    if (!read) return read.error();
    if (!row) return makeError(QStringLiteral("当前无记录"), {}, ErrorKind::NotFound);
    return *std::move(row);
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
    QList<DebtRow> rows;
    // the list's statement; the second date (column 1) and the order (column 7) are the list's alone
    Result<void> read = data.rows(openDebtStatement(s), {party.trimmed()}, [&rows](const RowView &q) {
        // Columns 1 and 7 are skipped. The document and code are trimmed so they compare equal to
        // the trimmed input that planSettlement matches them against.
        rows << DebtRow{q.text(0),
                        Money::fromDouble(q.real(2)),
                        Money::fromDouble(q.real(3)),
                        Money::fromDouble(q.real(4)),
                        Money::fromDouble(q.real(5)),
                        trimmedText(q, 6),
                        trimmedText(q, 8)};
        return true;
    });
    if (!read) return read.error();
    return rows;
}

} // namespace finance
