#include "foundation/logic/documents/DocumentNumber.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

QString MakeDocumentNumber(const Tdata &data, const QString &prefix)
{
    QDateTime moment = clock_seam::now();
    auto numberAt = [&](const QDateTime &t) { return prefix + t.toString(QStringLiteral("yyyyMMddhhmmss")); };
    const DocumentKindInfo *kind = documentKindByPrefix(prefix);
    if (!kind) return numberAt(moment);
    const QString sql =
        QStringLiteral("select 1 from %1 where %2=? limit 1")
            .arg(quoteIdentifier(kind->numberTable.toString()), quoteIdentifier(kind->numberColumn.toString()));
    // Two programs saving at once would otherwise both find the same number free; a failed wait fails the
    // caller's transaction.
    if (const QString lock = data.dialect().keyChoiceLock(); !lock.isEmpty())
        if (Result<QSqlQuery> held = data.run(lock, {kind->numberTable.toString()}); !held) return numberAt(moment);
    for (int attempt = 0; attempt < 86400; ++attempt) {
        const QString number = numberAt(moment);
        Result<QVariant> taken = data.scalar(sql, {number});
        if (!taken || !taken->isValid()) return number;
        moment = moment.addSecs(1);
    }
    return numberAt(moment);
}

QString MakeDocumentNumber(const Tdata &data, TDocumentKind kind)
{
    return MakeDocumentNumber(data, documentKind(kind).prefix.toString());
}
