/*
 * Builds the SQL text and bound values for the finance registers and reports. Table and column
 * names come from a FinanceKindInfo and are quoted as identifiers, while dates, remarks and filter
 * texts are passed as bound values. Dates go through dateText, and text filters become LIKE
 * containment patterns in which "全部" or blank text matches anything.
 */
#include "finance/logic/FinanceQueries.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"

#include <QStringList>

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << quoteIdentifier(c);
    return quoted.join(QLatin1Char(','));
}

// Blank or whitespace-only text and "全部" both mean no filter; callers either use a match-all
// pattern or skip the condition.
bool isAll(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QStringLiteral("全部");
}
} // namespace

QString containsPattern(const QString &text)
{
    // Example: " 现金 " gives "%现金%", while "全部" gives "%%", which LIKE matches against any non-null
    // text.
    return isAll(text) ? QStringLiteral("%%") : QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

FinanceStatement registerStatement(const FinanceKindInfo &kind, const RegisterFilter &f)
{
    const QString date = col(kind.dateColumn);
    FinanceStatement s;
    s.sql = QStringLiteral("select %1 from %2 where %3>=? and %3<=? and 备注 like ?")
                .arg(columnList(registerColumnsOf(kind)), col(kind.table), date);
    // The remark condition is always added: a blank remark also gives "%%", so it keeps every row
    // whose 备注 is not null.
    s.values = {dateText(f.from), dateText(f.to), QStringLiteral("%") + f.remark.trimmed() + QStringLiteral("%")};
    if (!isAll(f.choice)) {
        // Transfers have no item column, so the choice filters the outgoing account column, or
        // 转入帐户 when incoming is set; vouchers filter their item column.
        const QString column = kind.itemColumn.isEmpty()
                                   ? (f.incoming ? QStringLiteral("转入帐户") : kind.accountColumn.toString())
                                   : kind.itemColumn.toString();
        s.sql += QStringLiteral(" and %1 like ?").arg(quoteIdentifier(column));
        s.values << containsPattern(f.choice);
    }
    // Any other state text, such as "全部", adds no approval condition.
    if (f.state == QStringLiteral("未审核")) s.sql += QStringLiteral(" and 审核状态=0");
    if (f.state == QStringLiteral("已审核")) s.sql += QStringLiteral(" and 审核状态=1");
    // Sorted by date, then by number, so the vouchers of one day appear in number order.
    s.sql += QStringLiteral(" order by %1,%2").arg(date, col(kind.numberColumn));
    return s;
}

FinanceStatement journalStatement(const QDate &from, const QDate &to, const QString &account)
{
    // Only approved journal rows count. The account text is matched against 备注, and ordering by
    // auoid descending puts the last written row first.
    return {QStringLiteral("select 编码,日期,业务类型,借方发生,贷方发生,余额,票据号码,备注 from 现金明细表 "
                           "where 日期>=? and 日期<=? and 审核状态=1 and 备注 like ? order by auoid desc"),
            {dateText(from), dateText(to), containsPattern(account)}};
}

FinanceStatement balanceStatement()
{
    return {QStringLiteral(
                "select 账户名称,期初额 as 帐户初始金额,期未额 as 帐户余额 from 银行帐户表 order by 编号,账户名称"),
            {}};
}

FinanceStatement voucherDetailStatement(const FinanceKindInfo &kind, const QDate &from, const QDate &to,
                                        const QString &item)
{
    const QString date = col(kind.dateColumn);
    return {
        QStringLiteral("select %1 from %2 where 审核状态=1 and %3>=? and %3<=? and %4 like ? order by %3,%5")
            .arg(columnList(queryColumnsOf(kind)), col(kind.table), date, col(kind.itemColumn), col(kind.numberColumn)),
        {dateText(from), dateText(to), containsPattern(item)}};
}

FinanceStatement voucherTotalsStatement(const FinanceKindInfo &kind)
{
    const QString item = col(kind.itemColumn);
    // No period or item is bound: the sums run over approved vouchers of every date.
    return {QStringLiteral("select %1 as 项目名称,sum(金额) as 金额 from %2 where 审核状态=1 group by %1 order by %1")
                .arg(item, col(kind.table)),
            {}};
}

} // namespace finance
