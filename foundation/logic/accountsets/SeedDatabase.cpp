/*
 * Builds the seed in a ".new" file beside the target and renames it over the target only after
 * creation, the built-in operator and the journal mode have all succeeded.
 */
#include "foundation/logic/accountsets/SeedDatabase.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/BuiltInOperator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Result<void> writeSeedDatabase(const QString &file)
{
    const QString temp = file + QStringLiteral(".new");
    const AppError cannotWrite = makeError(QStringLiteral("无法写入种子数据库 %1").arg(file));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(temp);
    {
        Tdata data;
        Result<void> step = data.create(DataSource::sqliteFile(temp));
        if (step) step = addBuiltInOperator(data);
        if (step) {
            // Setting the journal mode to delete leaves no journal file beside the database, so
            // copying the one seed file copies the whole seed.
            Result<QSqlQuery> q = data.run(QStringLiteral("pragma journal_mode=delete"));
            if (!q) step = q.error();
        }
        if (!step) {
            data.close();
            QFile::remove(temp);
            return step.error();
        }
    }
    QFile::remove(file);
    if (!QFile::rename(temp, file)) return cannotWrite;
    return {};
}
