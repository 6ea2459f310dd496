/*
 * Turns the prepared sheet rows of a customer, supplier or salesman import into inserts.
 * importPartyRows checks the right of the kind's table, builds one existence query and one insert
 * statement from the kind with partyStatements, and walks the rows. Rows with an empty name are
 * counted, a name repeated within the sheet is refused, and every other row goes through
 * importPartyRow inside an ImportBatch transaction. The rows of the open transaction are kept in
 * `written`, so writeAgain can replay them after a failed statement and a failed commit can take
 * them back out of the inserted count.
 */
#include "masterdata/logic/ExcelImportRun.h"

#include "masterdata/logic/ImportBatch.h"
#include "masterdata/logic/ShorthandCode.h"

#include "masterdata/logic/PartyNames.h"
#include "masterdata/logic/PartyTables.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorRights.h"

#include <QHash>

namespace masterdata {

QString ImportSummary::text(const ImportKindInfo &kind) const
{
    QStringList lines;
    lines << QStringLiteral("新增%1条").arg(inserted);
    if (existing > 0) lines << QStringLiteral("已存在而跳过%1条").arg(existing);
    if (missingName > 0) lines << QStringLiteral("%1为空而跳过%2条").arg(kind.keySource).arg(missingName);
    // At most the first 20 reasons are listed: with 25 refused rows the text has "未导入25条:", 20
    // reason lines, then "……".
    if (!refused.isEmpty()) lines << QStringLiteral("未导入%1条:").arg(refused.size()) << refused.mid(0, 20);
    if (refused.size() > 20) lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\n'));
}

namespace {

struct PartyStatements {
    QString exists;
    QString insert;
};

PartyStatements partyStatements(const ImportKindInfo &kind)
{
    // The column order here must match the value order built in importPartyRow: the key, then "售价"
    // for customers only, then each sheet cell in the kind's column order.
    QStringList columns{quoteIdentifier(kind.keyColumn)};
    if (kind.kind == ImportKind::Customers) columns << quoteIdentifier(QStringLiteral("性质"));
    for (const ImportColumn &c : kind.columns)
        columns << quoteIdentifier(c.target);
    const QString table = quoteIdentifier(kind.table);
    // The insert gets one "?" per column, so it always takes exactly as many values as the column
    // list names.
    return {QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, quoteIdentifier(kind.keyColumn)),
            QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, columns.join(QLatin1Char(',')),
                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))};
}

// What became of one sheet row: inserted, refused (the reason), or neither (passed over: its key exists).
struct RowDone {
    bool inserted = false;
    QString refusal = {};
};

// The side's names that no two of its parties may share; none for salesmen.
const PartyNames *namesOf(ImportKind kind)
{
    if (kind == ImportKind::Customers) return &customerNames();
    if (kind == ImportKind::Suppliers) return &supplierNames();
    return nullptr;
}

// One sheet row: refused when another party of the side carries its name, passed over when its key exists, else
// inserted.
Result<RowDone> importPartyRow(Tdata &data, const ImportKindInfo &kind, const PartyStatements &sql,
                               const QStringList &cells)
{
    // An absent key source makes indexOf give -1, and value(-1) then yields an empty name.
    const QString name = cells.value(kind.indexOf(kind.keySource));
    const QString key = MakeShorthandCode(name).trimmed();
    if (const PartyNames *names = namesOf(kind.kind)) {
        // An error ends the row; a non-empty text is the refusal reason, and an empty text means
        // no other party of the side carries the name.
        Result<QString> taken = takenNameRefusal(data, *names, key, name);
        if (!taken) return taken.error();
        if (!taken->isEmpty()) return RowDone{false, *taken};
    }
    Result<QVariant> found = data.scalar(sql.exists, {key});
    if (!found) return found.error();
    // An empty RowDone, neither inserted nor refused, is what the caller counts as an existing
    // key.
    if (found->isValid()) return RowDone{};
    QVariantList values{key};
    if (kind.kind == ImportKind::Customers) values << QStringLiteral("售价");
    // Every cell is appended in sheet column order, which lines up with the targets that
    // partyStatements listed after the key.
    for (const QString &cell : cells)
        values << cell;
    if (Result<int> done = data.write(sql.insert, values); !done) return done.error();
    return RowDone{true};
}

// Customers is the fallback, so any kind other than suppliers or salesmen checks the customer
// table's right.
const PartyTable &partyTableOf(ImportKind kind)
{
    if (kind == ImportKind::Suppliers) return supplierTable();
    if (kind == ImportKind::Salesmen) return salesmanTable();
    return customerTable();
}

// A failed statement may abort the whole open transaction (it does on PostgreSQL): it is rolled back and the rows
// written before in it are written again in a new one. Gives how many of those are lost because that failed too.
int writeAgain(Tdata &data, ImportBatch &batch, const ImportKindInfo &kind, const PartyStatements &sql,
               const QList<QStringList> &written)
{
    // Only the errors of the replay count. The RowDone of each replayed row is ignored, and the
    // first error stops the loop.
    batch.rollback();
    Result<void> step = batch.begin();
    for (const QStringList &cells : written) {
        if (!step) break;
        if (Result<RowDone> again = importPartyRow(data, kind, sql, cells); !again) step = again.error();
    }
    // A replay that succeeds leaves its new transaction open, so the next rowDone or the final
    // finish commits it.
    if (step) return 0;
    batch.rollback();
    return int(written.size());
}

} // namespace

ImportSummary importPartyRows(Tdata &data, const OperatorContext &by, const ImportKindInfo &kind,
                              const ImportRows &rows, const ImportProgress &progress)
{
    ImportSummary summary;
    if (Result<void> allowed = requireRight(data, by, partyTableOf(kind.kind).right); !allowed) {
        summary.failure = allowed.error();
        return summary;
    }
    const PartyStatements sql = partyStatements(kind);
    ImportBatch batch(data);
    QList<QStringList> written;      // the rows inserted in the open transaction
    // Only customers and suppliers use this map to refuse a name already imported. For salesmen a
    // repeated name falls to the existence check of its key.
    QHash<QString, int> importedRow; // the sheet row that imported each name
    const PartyNames *names = namesOf(kind.kind);
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        const QStringList &cells = rows.rows.at(i);
        const QString name = cells.value(kind.indexOf(kind.keySource));
        // Reasons carry the sheet row, not the index into rows: rows.sheetRows skips the blank
        // lines that were left out.
        const auto refuse = [&](const QString &reason) {
            summary.refused << QStringLiteral("第%1行: %2").arg(rows.sheetRows.value(i)).arg(reason);
        };
        if (name.isEmpty()) {
            ++summary.missingName;
        } else if (names && importedRow.contains(name)) {
            refuse(QStringLiteral("%1名称[%2]与第%3行相同，不能重名!")
                       .arg(names->partyTable, name)
                       .arg(importedRow.value(name)));
        } else {
            // With no transaction open, the earlier rows were either committed or lost, so they no
            // longer need a replay.
            if (!batch.isOpen()) written.clear();
            // This starts as a valid empty result, so `added->` stays readable even when begin
            // fails and importPartyRow never runs.
            Result<RowDone> added = RowDone{};
            Result<void> step = batch.begin();
            if (step) added = importPartyRow(data, kind, sql, cells);
            if (step && !added) {
                step = added.error();
                // The failing row itself was never counted. Only the earlier rows that the replay
                // could not write again are subtracted.
                summary.inserted -= writeAgain(data, batch, kind, sql, written);
            }
            if (step && added->inserted) {
                written << cells;
                importedRow.insert(name, rows.sheetRows.value(i));
                ++summary.inserted;
            }
            if (step && !added->refusal.isEmpty()) refuse(added->refusal);
            if (step && !added->inserted && added->refusal.isEmpty()) ++summary.existing;
            if (step) {
                // Every 200th row (kRowsPerBatch) commits. A refused commit loses all the rows of
                // that batch.
                step = batch.rowDone();
                if (!step) summary.inserted -= int(written.size()); // the refused commit kept none of them
            }
            if (!step) {
                summary.failure = step.error();
                break;
            }
        }
        // A false answer on the last row does not mark the import cancelled, since no rows were
        // left to skip.
        if (progress && !progress(i + 1, total) && i + 1 < total) {
            summary.cancelled = true;
            break;
        }
    }
    // This commits the last partial batch. If the commit fails, its rows are taken back, and any
    // earlier failure stays the one reported.
    if (Result<void> closed = batch.finish(); !closed) {
        summary.inserted -= int(written.size());
        if (!summary.failure) summary.failure = closed.error();
    }
    return summary;
}

} // namespace masterdata
