/*
 * Manages the rows of 权限密码 for the operators window: listing, checking, inserting, updating and
 * deleting operators. Each public write first calls requireRight for 增加操作员, then the shared
 * checks. It then opens a TransactionScope that holds both the row change and its writeOperatorLog
 * row, and commits only when both succeed. rightColumns and rightValues walk OperatorRights() in
 * the same order, so columns and values line up index by index, and listOperators reads the rights
 * back from column 4 on in that order. checkOperatorSave runs the same checks as saveOperator
 * without writing.
 */
#include "foundation/logic/operators/OperatorAdmin.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"

#include <QRegularExpression>

namespace {

const QString kRight = QStringLiteral("增加操作员");

// An empty loggedInNumber protects only builtInOperator(). Otherwise that number is protected too,
// so with login "12" both "947" and "12" return true.
bool isProtected(const QString &number, const QString &loggedInNumber)
{
    return number == builtInOperator() || (!loggedInNumber.isEmpty() && number == loggedInNumber);
}

// The first failing check is returned, in the order written. The uniqueness query runs only when
// the number differs from oldNumber, so saving an operator under its own number is not taken for a
// duplicate.
Result<void> checkOperator(const Tdata &data, const TOperator &op, const QString &oldNumber,
                           const QString &loggedInNumber)
{
    // Built once and shared by every call. The number reaching it is already trimmed, so "12a"
    // fails but " 12" has become "12".
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (op.number == newOperatorNumber())
        return makeError(QStringLiteral("如果是新增加的操作员请你先把工号修改后再保存!"));
    if (op.number.isEmpty() || !digits.match(op.number).hasMatch())
        return makeError(QStringLiteral("请输入工号(只能是数字)!"));
    if (op.level.isEmpty() || op.level == placeholderLevel()) return makeError(QStringLiteral("请先修改级别后再保存!"));
    if (op.number != oldNumber) {
        Result<QVariant> used = data.scalar(QStringLiteral("select 工号 from 权限密码 where 工号=?"), {op.number});
        if (!used) return used.error();
        if (used->isValid()) return makeError(QStringLiteral("已经有相同的工号了，请你输入其它的工号!"));
    }
    if (op.name.isEmpty()) return makeError(QStringLiteral("请选择一个用户！"));
    // Both the new and the old number are tested, so neither renaming a protected operator nor
    // renaming another operator onto a protected number passes. For a new operator oldNumber is
    // empty and only the new number is tested.
    if (isProtected(op.number, loggedInNumber) || (!oldNumber.isEmpty() && isProtected(oldNumber, loggedInNumber)))
        return makeError(QStringLiteral("不能修改系统管理员或当前登入的操作员!"));
    return {};
}

// A blank site becomes noSiteText(), the same text operatorSites lists last, so the site box can
// show it.
TOperator trimmed(const TOperator &op)
{
    TOperator t = op;
    t.number = op.number.trimmed();
    t.name = op.name.trimmed();
    t.level = op.level.trimmed();
    t.site = op.site.trimmed().isEmpty() ? noSiteText() : op.site.trimmed();
    return t;
}

// Column list and values of every right, in OperatorRights() order.
QStringList rightColumns()
{
    QStringList columns;
    for (const QString &right : OperatorRights())
        columns << quoteIdentifier(right);
    return columns;
}

// Gives one "1" or "0" text per entry of OperatorRights(). A name in op.rights that is no right
// column is ignored.
QVariantList rightValues(const TOperator &op)
{
    QVariantList values;
    for (const QString &right : OperatorRights())
        values << (op.rights.contains(right) ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

// The password column is written as an empty text, which verifyPassword matches only to an empty
// entry. With N rights the values clause has 4 placeholders, the literal '' and N more
// placeholders, matching the 4 + N bound values.
Result<void> insertOperator(Tdata &data, const TOperator &op)
{
    const QStringList columns = rightColumns();
    const QString sql = QStringLiteral("insert into 权限密码(工号,姓名,密码,级别,登陆站点,%1) values(?,?,'',?,?%2)")
                            .arg(columns.join(QLatin1Char(',')), QStringLiteral(",?").repeated(columns.size()));
    Result<int> done = data.write(sql, QVariantList{op.number, op.name, op.level, op.site} + rightValues(op));
    if (!done) return done.error();
    return {};
}

// Values are bound in statement order: the right values for the set list, then name, number, level
// and site, then oldNumber for the where clause. An affected count other than 1, such as a row
// renamed or deleted elsewhere, is reported as gone, and the caller then does not commit.
Result<void> updateOperator(Tdata &data, const TOperator &op, const QString &oldNumber)
{
    QStringList sets;
    for (const QString &column : rightColumns())
        sets << column + QStringLiteral("=?");
    const QString sql = QStringLiteral("update 权限密码 set %1,姓名=?,工号=?,级别=?,登陆站点=? where 工号=?")
                            .arg(sets.join(QLatin1Char(',')));
    Result<int> done =
        data.write(sql, rightValues(op) + QVariantList{op.name, op.number, op.level, op.site, oldNumber});
    if (!done) return done.error();
    if (*done != 1) return makeError(QStringLiteral("该操作员已经不存在!"));
    return {};
}

} // namespace

const QStringList &operatorLevels()
{
    static const QStringList levels = {QStringLiteral("系统管理员"),    QStringLiteral("销售员"),
                                       QStringLiteral("采购员"),        QStringLiteral("仓库管理员"),
                                       QStringLiteral("财务专员"),      QStringLiteral("经理"),
                                       QStringLiteral("POS前台销售员"), QStringLiteral("其它")};
    return levels;
}

// Every right except the six in notGranted, taken in OperatorRights() order.
QSet<QString> newOperatorRights()
{
    static const QStringList notGranted = {QStringLiteral("连锁站点增设"), QStringLiteral("查看所有站点数据"),
                                           QStringLiteral("允许远程登陆"), QStringLiteral("允许跨站点登陆"),
                                           QStringLiteral("POS前台销售"),  QStringLiteral("可查看商品进价")};
    QSet<QString> rights;
    for (const QString &right : OperatorRights())
        if (!notGranted.contains(right)) rights.insert(right);
    return rights;
}

TOperator newOperatorDraft()
{
    return {newOperatorNumber(), QStringLiteral("操作员"), placeholderLevel(), noSiteText(), newOperatorRights()};
}

// Both excluded numbers are bound parameters, and the login number is trimmed first. Rights are
// read from column 4 + i, where i is the index of the right in OperatorRights(), as the select
// list is built in that order.
Result<QList<TOperator>> listOperators(const Tdata &data, const QString &loggedInNumber)
{
    Result<QSqlQuery> found = data.read(
        QStringLiteral("select 工号,姓名,级别,登陆站点,%1 from 权限密码 where 工号<>? and 工号<>? order by 工号")
            .arg(rightColumns().join(QLatin1Char(','))),
        {builtInOperator(), loggedInNumber.trimmed()});
    if (!found) return found.error();
    QList<TOperator> operators;
    QSqlQuery &query = found.value();
    while (query.next()) {
        TOperator op{query.value(0).toString(),
                     query.value(1).toString(),
                     query.value(2).toString(),
                     query.value(3).toString(),
                     {}};
        for (int i = 0; i < OperatorRights().size(); ++i)
            if (query.value(4 + i).toString() == QLatin1String("1")) op.rights.insert(OperatorRights()[i]);
        operators << op;
    }
    return operators;
}

// A read failure is returned unchanged. Otherwise the sites come sorted by GBK collation, with
// "未设站点" appended last.
Result<QStringList> operatorSites(const Tdata &data)
{
    Result<QStringList> sites = data.column(QStringLiteral("select 站点名称 from 站点 order by 站点名称 collate GBK"));
    if (!sites) return sites;
    QStringList all = *sites;
    all << noSiteText();
    return all;
}

// Input is trimmed before any check, so the checks, the write and the log row all see the same
// values. The right is checked before any validation query runs.
Result<void> saveOperator(Tdata &data, const TOperator &given, const QString &oldNumber, const OperatorContext &by)
{
    const TOperator op = trimmed(given);
    const QString old = oldNumber.trimmed();
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    if (Result<void> ok = checkOperator(data, op, old, by.number); !ok) return ok;
    TransactionScope tx(data);
    // A new operator is inserted whole with its number and rights: no placeholder row can stay behind.
    Result<void> step = old.isEmpty() ? insertOperator(data, op) : updateOperator(data, op, old);
    if (step) {
        // A new operator is logged as the renaming of its placeholder number.
        const QString content = QStringLiteral("成功增加/修改一条操作员记录,将工号：") +
                                (old.isEmpty() ? newOperatorNumber() : old) + QStringLiteral(" 修改为：") + op.number;
        step = writeOperatorLog(data, by, content);
    }
    // On a failed write or log row the error is returned without a commit.
    return step ? tx.commit() : step;
}

Result<void> checkOperatorSave(const Tdata &data, const TOperator &op, const QString &oldNumber,
                               const QString &loggedInNumber)
{
    return checkOperator(data, trimmed(op), oldNumber.trimmed(), loggedInNumber);
}

// Needs the same right as saving, although it only writes a log row.
Result<void> logOperatorEditDropped(Tdata &data, const OperatorContext &by)
{
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    return writeOperatorLog(data, by, QStringLiteral("放弃新增的工号,放弃的工号为:") + newOperatorNumber());
}

// The delete must match both number and name. A row whose name changed meanwhile matches nothing
// and is reported as gone. Only the number is trimmed.
Result<void> deleteOperator(Tdata &data, const QString &number, const QString &name, const OperatorContext &by)
{
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    if (isProtected(number.trimmed(), by.number))
        return makeError(QStringLiteral("不能删除系统管理员或当前登入的操作员!"));
    TransactionScope tx(data);
    Result<int> done =
        data.write(QStringLiteral("delete from 权限密码 where 工号=? and 姓名=?"), {number.trimmed(), name});
    if (!done) return done.error();
    if (*done != 1) return makeError(QStringLiteral("该操作员已经不存在!"));
    Result<void> logged =
        writeOperatorLog(data, by, QStringLiteral("成功删除操作员工号,删除的工号为:") + number.trimmed());
    return logged ? tx.commit() : logged;
}
