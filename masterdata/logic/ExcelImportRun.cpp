#include "masterdata/logic/ExcelImportRun.h"

#include "masterdata/logic/ImportBatch.h"
#include "masterdata/logic/ShorthandCode.h"

#include "masterdata/logic/PartyTables.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorRights.h"

namespace masterdata {

QString ImportSummary::text(const ImportKindInfo &kind) const
{
    QStringList lines;
    lines << QStringLiteral("新增%1条").arg(inserted);
    if (existing > 0) lines << QStringLiteral("已存在而跳过%1条").arg(existing);
    if (missingName > 0) lines << QStringLiteral("%1为空而跳过%2条").arg(kind.keySource).arg(missingName);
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
    QStringList columns{quoteIdentifier(kind.keyColumn)};
    if (kind.kind == ImportKind::Customers) columns << quoteIdentifier(QStringLiteral("性质"));
    for (const ImportColumn &c : kind.columns)
        columns << quoteIdentifier(c.target);
    const QString table = quoteIdentifier(kind.table);
    return {QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, quoteIdentifier(kind.keyColumn)),
            QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, columns.join(QLatin1Char(',')),
                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))};
}

// One sheet row: passed over (false) or inserted (true).
Result<bool> importPartyRow(Tdata &data, const ImportKindInfo &kind, const PartyStatements &sql,
                            const QStringList &cells)
{
    const QString key = MakeShorthandCode(cells.value(kind.indexOf(kind.keySource))).trimmed();
    Result<QVariant> found = data.scalar(sql.exists, {key});
    if (!found) return found.error();
    if (found->isValid()) return false;
    QVariantList values{key};
    if (kind.kind == ImportKind::Customers) values << QStringLiteral("售价");
    for (const QString &cell : cells)
        values << cell;
    if (Result<int> done = data.write(sql.insert, values); !done) return done.error();
    return true;
}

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
    batch.rollback();
    Result<void> step = batch.begin();
    for (const QStringList &cells : written) {
        if (!step) break;
        if (Result<bool> again = importPartyRow(data, kind, sql, cells); !again) step = again.error();
    }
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
    QList<QStringList> written; // the rows inserted in the open transaction
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        const QStringList &cells = rows.rows.at(i);
        if (cells.value(kind.indexOf(kind.keySource)).isEmpty()) {
            ++summary.missingName;
        } else {
            if (!batch.isOpen()) written.clear();
            Result<bool> added = false;
            Result<void> step = batch.begin();
            if (step) added = importPartyRow(data, kind, sql, cells);
            if (step && !added) {
                step = added.error();
                summary.inserted -= writeAgain(data, batch, kind, sql, written);
            }
            if (step && *added) {
                written << cells;
                ++summary.inserted;
            }
            if (step && !*added) ++summary.existing;
            if (step) {
                step = batch.rowDone();
                if (!step) summary.inserted -= int(written.size()); // the refused commit kept none of them
            }
            if (!step) {
                summary.failure = step.error();
                break;
            }
        }
        if (progress && !progress(i + 1, total) && i + 1 < total) {
            summary.cancelled = true;
            break;
        }
    }
    if (Result<void> closed = batch.finish(); !closed) {
        summary.inserted -= int(written.size());
        if (!summary.failure) summary.failure = closed.error();
    }
    return summary;
}

} // namespace masterdata
