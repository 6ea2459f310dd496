/*
 * Finds and reads the demo script in the program folder, runs it statement by statement, and
 * builds a demo set by filling it and then approving its documents. build opens its transaction
 * before fill opens its own, and commits only after the approval succeeds.
 */
#include "foundation/logic/accountsets/DemoSet.h"

#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QDir>
#include <QFile>

namespace demoset {

QString scriptFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("sourcedata/demo.sql"));
}

Result<QString> readScript(const QString &programFolder)
{
    QFile file(scriptFile(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return makeError(QStringLiteral("演示账套的数据文件不存在"), file.fileName(), ErrorKind::NotFound);
    // The script is read as UTF-8 text.
    return QString::fromUtf8(file.readAll());
}

Result<void> fill(Tdata &data, const QString &script)
{
    TransactionScope tx(data);
    for (const QString &statement : schema::splitScript(script)) {
        // the stock tables of the demo's locations are made as the schema's tables are
        Result<int> done = data.write(data.dialect().schemaStatement(statement));
        // The first failing statement stops the run, and the scope is left without a commit.
        if (!done) return done.error();
    }
    // the demo's products get their names' sort keys
    if (Result<void> keys = schema::refreshSortKeys(data); !keys) return keys;
    return tx.commit();
}

Result<void> build(Tdata &data, const Demo &demo)
{
    // The check comes before any write, so a demo without its approval leaves the database
    // untouched.
    if (!demo.approve)
        return makeError(QStringLiteral("演示账套的单据审核未载入，不能建立演示账套"), {}, ErrorKind::NotFound);
    TransactionScope tx(data);
    if (Result<void> filled = fill(data, demo.script); !filled) return filled;
    if (Result<void> approved = demo.approve(data); !approved) return approved;
    return tx.commit();
}

} // namespace demoset
