#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

class Tdata;

// The demo set's data: the statements that fill a new account database (operator 947 already in it) with the
// demo shop, kept in the program folder as "sourcedata/demo.sql" so a set on a server can be filled too, and its
// early documents approved through the document engine (a higher floor hands that part in).
namespace demoset {
using Approval = std::function<Result<void>(Tdata &)>;
struct Demo {
    QString script = {};
    Approval approve = {};
};
QString scriptFile(const QString &programFolder);
// The script file's text; "演示账套的数据文件不存在" when the program folder has none.
Result<QString> readScript(const QString &programFolder);
// Runs every statement of the script in one transaction, as the open database's engine reads it.
Result<void> fill(Tdata &data, const QString &script);
// The one way a demo set is made, on either engine: the script, then its documents approved (so its stock agrees
// with its movements), in one transaction. A demo without its approval is refused.
Result<void> build(Tdata &data, const Demo &demo);
} // namespace demoset
