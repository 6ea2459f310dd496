#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;

// The demo set's data: the statements that fill a new account database (operator 947 already in it) with the
// demo shop, kept in the program folder as "sourcedata/demo.sql" so a set on a server can be filled too.
namespace demoset {
QString scriptFile(const QString &programFolder);
// The script file's text; "演示账套的数据文件不存在" when the program folder has none.
Result<QString> readScript(const QString &programFolder);
// Runs every statement of the script in one transaction, as the open database's engine reads it.
Result<void> fill(Tdata &data, const QString &script);
} // namespace demoset
