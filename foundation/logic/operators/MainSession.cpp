/*
 * Formats the main window's greeting and account-set status texts. It writes the operator's exit
 * row of 日志 in a transaction of its own. It also counts rows of the master-data tables named in
 * one fixed list.
 */
#include "foundation/logic/operators/MainSession.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"

QString greetingText(const QDate &day)
{
    return QStringLiteral("当前工作日期:") + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("日   祝您使用愉快!");
}

QString accountSetStatusText(const QString &code, const QString &name)
{
    return QStringLiteral("当前账套编码：【") + code + QStringLiteral("】 账套名称：【") + name + QStringLiteral("】");
}

Result<void> writeExitLog(Tdata &data, const OperatorContext &by)
{
    const QString content = QStringLiteral("销售站点为：") + by.site + QStringLiteral(" 姓名为：") + by.name +
                            QStringLiteral(" 工号为：") + by.number + QStringLiteral(" 成功退出进销存管理软件");
    // The log row is committed only when writing it succeeded. Otherwise tx is not committed and
    // the write's error is returned.
    TransactionScope tx(data);
    Result<void> logged = writeOperatorLog(data, by, content);
    return logged ? tx.commit() : logged;
}

const QStringList &masterDataCountTables()
{
    static const QStringList tables = {
        QStringLiteral("业务员"),   QStringLiteral("客户"),       QStringLiteral("供应商"), QStringLiteral("会员"),
        QStringLiteral("商品"),     QStringLiteral("货位"),       QStringLiteral("类别"),   QStringLiteral("单位"),
        QStringLiteral("银行账户"), QStringLiteral("银行帐户表"), QStringLiteral("经手人")};
    return tables;
}

Result<qint64> CountTableRows(const Tdata &data, const QString &table)
{
    // The table must be one of masterDataCountTables, and the checked name is spliced into the SQL
    // because a table name cannot be bound as a parameter.
    Result<QString> name = checkedColumnName(table, masterDataCountTables());
    if (!name) return name.error();
    Result<QVariant> count = data.scalar(QStringLiteral("select count(*) from ") + *name);
    if (!count) return count.error();
    // count(*) without grouping yields exactly one row, and its value is read as a 64-bit integer.
    return count->toLongLong();
}
