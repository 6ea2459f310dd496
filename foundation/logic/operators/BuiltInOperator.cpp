/*
 * Inserts the built-in operator's row into 权限密码 only when no row has its 工号, and grants it every
 * right OperatorRights lists.
 */
#include "foundation/logic/operators/BuiltInOperator.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"

Result<void> addBuiltInOperator(Tdata &data)
{
    Result<QVariant> found = data.scalar(QStringLiteral("select 1 from 权限密码 where 工号=?"), {builtInOperator()});
    if (!found) return found.error();
    // A valid scalar means a row was found. That row is left as it stands, so repeated calls
    // insert at most once.
    if (found->isValid()) return {};
    // Column names come from the fixed list of rights.
    QStringList columns{QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("密码"), QStringLiteral("级别"),
                        QStringLiteral("登陆站点")};
    QVariantList values{builtInOperator(), QStringLiteral("系统管理员"), QString(), QStringLiteral("系统管理员"),
                        QStringLiteral("未设站点")};
    for (const QString &right : OperatorRights()) {
        columns << quoteIdentifier(right); // some rights have capitals, which the server keeps only when quoted
        values << QStringLiteral("1");
    }
    // There is one placeholder per value. Columns and values grow together, so five fixed columns
    // and N rights give 5+N of each.
    const QString marks = QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','));
    Result<int> done = data.write(
        QStringLiteral("insert into 权限密码(%1) values(%2)").arg(columns.join(QLatin1Char(',')), marks), values);
    if (!done) return done.error();
    return {};
}
