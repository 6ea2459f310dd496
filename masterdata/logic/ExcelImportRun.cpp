#include "masterdata/logic/ExcelImportRun.h"

#include "masterdata/logic/ImportBatch.h"
#include "masterdata/logic/ShorthandCode.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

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

// One sheet row: passed over or inserted.
Result<void> importPartyRow(Tdata &data, const ImportKindInfo &kind, const PartyStatements &sql,
                            const QStringList &cells, ImportSummary &summary)
{
    const QString name = cells.value(kind.indexOf(kind.keySource));
    if (name.isEmpty()) {
        ++summary.missingName;
        return {};
    }
    const QString key = MakeShorthandCode(name).trimmed();
    Result<QVariant> found = data.scalar(sql.exists, {key});
    if (!found) return found.error();
    if (found->isValid()) {
        ++summary.existing;
        return {};
    }
    QVariantList values{key};
    if (kind.kind == ImportKind::Customers) values << QStringLiteral("售价");
    for (const QString &cell : cells)
        values << cell;
    if (Result<int> done = data.write(sql.insert, values); !done) return done.error();
    ++summary.inserted;
    return {};
}

} // namespace

ImportSummary importPartyRows(Tdata &data, const ImportKindInfo &kind, const ImportRows &rows,
                              const ImportProgress &progress)
{
    ImportSummary summary;
    const PartyStatements sql = partyStatements(kind);
    ImportBatch batch(data);
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        Result<void> step = batch.begin();
        if (step) step = importPartyRow(data, kind, sql, rows.rows.at(i), summary);
        if (step) step = batch.rowDone();
        if (!step) {
            summary.failure = step.error();
            break;
        }
        if (progress && !progress(i + 1, total) && i + 1 < total) {
            summary.cancelled = true;
            break;
        }
    }
    // A failed row's statement changed nothing; the rows before it are kept.
    Result<void> closed = batch.begin();
    if (closed) closed = batch.finish();
    if (!closed && !summary.failure) summary.failure = closed.error();
    return summary;
}

} // namespace masterdata
