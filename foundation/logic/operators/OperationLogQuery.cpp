/*
 * Builds the filtered select over 日志 for the log window, lists operator ids for its filter box,
 * and deletes the rows a filter picks. The select and the delete share whereClause, so a delete
 * removes exactly the rows the same filter shows.
 */
#include "foundation/logic/operators/OperationLogQuery.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"

namespace {

bool matchesAll(const QString &box)
{
    // A blank box or 全部 puts no restriction on that column.
    return box.trimmed().isEmpty() || box.trimmed() == QStringLiteral("全部");
}

// Appends values in the order the placeholders appear: from, to, then 工号 and 性质 only when they
// filter. For example, operator " 7 " with nature 全部 gives "日期>=? and 日期<=? and 工号=?" with values
// [from, to, "7"].
QString whereClause(const OperationLogFilter &f, QVariantList &values)
{
    QString where = QStringLiteral("日期>=? and 日期<=?");
    values << dateText(f.from) << dateText(f.to);
    if (!matchesAll(f.operatorId)) {
        where += QStringLiteral(" and 工号=?");
        values << f.operatorId.trimmed();
    }
    if (!matchesAll(f.nature)) {
        where += QStringLiteral(" and 性质=?");
        values << f.nature.trimmed();
    }
    return where;
}

} // namespace

QString operationLogStatement(const OperationLogFilter &filter, QVariantList &values)
{
    return QStringLiteral("select 日期 as 操作日期,时间 as 操作时间,操作电脑名 as 操作所使用的电脑名,操作内容,"
                          "操作员 as 操作员姓名,工号 as 操作员工号,性质 as 操作重要性 from 日志 where ") +
           whereClause(filter, values) + QStringLiteral(" order by 日期,时间");
}

Result<QStringList> operationLogOperators(const Tdata &data)
{
    Result<QStringList> ids = data.column(QStringLiteral("select 工号 from 权限密码 order by 工号"));
    if (!ids) return ids;
    QStringList items = *ids;
    // 全部 is appended after the sorted ids so the box can pick every operator, which matchesAll
    // reads as no filter.
    items << QStringLiteral("全部");
    return items;
}

Result<int> deleteOperationLog(Tdata &data, const OperatorContext &by, const OperationLogFilter &filter)
{
    // The delete needs the 查看系统日志 right, and a refusal comes before any transaction opens.
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("查看系统日志")); !allowed) return allowed.error();
    QVariantList values;
    const QString where = whereClause(filter, values);
    TransactionScope tx(data);
    Result<int> done = data.write(QStringLiteral("delete from 日志 where ") + where, values);
    if (!done) return done.error();
    const int deleted = *done;
    // The deleted count is returned only after the commit succeeds.
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return deleted;
}
