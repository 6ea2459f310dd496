/*
 * Reads and edits the six small code/name lists of the base-settings window, each described by one
 * row of kLists. Every write first checks that the operator exists, then validates the typed row.
 * Each write runs inside a transaction that is committed only after every statement has succeeded.
 * Bank accounts carry extra rules: names must be unique, a rename is carried into every record
 * that names the account, and a delete also removes its cash-journal rows.
 */
#include "foundation/logic/settings/BaseLists.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/text/Money.h"

namespace {

// baseList indexes this array by int(kind), so its rows must stay in the order of the BaseListKind
// values 0 to 5.
const BaseListInfo kLists[kBaseListCount] = {
    {BaseListKind::Units,
     QStringLiteral("单位"),
     QStringLiteral("编号"),
     QStringLiteral("单位名"),
     QStringLiteral("单位名"),
     {},
     QStringLiteral("是否删除此单位？")},
    {BaseListKind::Handlers,
     QStringLiteral("经手人"),
     QStringLiteral("编号"),
     QStringLiteral("经手人"),
     QStringLiteral("经手人"),
     {},
     QStringLiteral("是否删除此经手人？")},
    {BaseListKind::OtherExpenses,
     QStringLiteral("其它支出"),
     QStringLiteral("编号"),
     QStringLiteral("账户名称"),
     QStringLiteral("项目名称"),
     {},
     QStringLiteral("是否删除此项目名称？")},
    {BaseListKind::OtherIncome,
     QStringLiteral("其它收入"),
     QStringLiteral("编号"),
     QStringLiteral("账户名称"),
     QStringLiteral("项目名称"),
     {},
     QStringLiteral("是否删除此项目名称？")},
    {BaseListKind::BankAccounts, QStringLiteral("银行帐户表"), QStringLiteral("编号"), QStringLiteral("账户名称"),
     QStringLiteral("账户名称"), QStringLiteral("期初额"), QStringLiteral("是否删除此账户？")},
    {BaseListKind::AccountSubjects, QStringLiteral("银行账户"), QStringLiteral("科目编码"), QStringLiteral("科目名称"),
     QStringLiteral("科目名称"), QStringLiteral("期初额"), QStringLiteral("是否删除此账户编码？")},
};

QString q(const QString &name)
{
    return quoteIdentifier(name);
}

// An amount as typed: empty or a lone "." count as 0; anything else must read as a number.
Result<double> typedAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) return 0.0;
    if (!IsNumberText(t)) return makeError(QStringLiteral("金额[%1]不是有效的数字，请重新输入!").arg(t));
    // The typed amount is rounded to money before storing.
    return roundMoney(t.toDouble());
}

Result<void> checkName(BaseListKind kind, const QString &name)
{
    if (name.isEmpty()) return makeError(QStringLiteral("名称不能为空!"));
    if (kind != BaseListKind::Units) return {};
    // The limit counts GBK bytes, so one Chinese character (two bytes) or two ASCII letters fit.
    if (gbk::byteLength(name) > 2) return makeError(QStringLiteral("单位名最多只能是一个汉字或两个字母!"));
    return checkUnitName(name); // the stored unit texts put digits, "*" and "." between names
}

// Every record names an account by its name, so two accounts of one name would share their postings.
Result<void> checkAccountNameFree(const Tdata &data, BaseListKind kind, const QString &name, const QString &code)
{
    if (kind != BaseListKind::BankAccounts) return {};
    Result<QVariant> used =
        data.scalar(QStringLiteral("select 1 from 银行帐户表 where 账户名称=? and 编号<>?"), {name, code});
    if (!used) return used.error();
    if (used->isValid()) return makeError(QStringLiteral("账户名称[%1]已经存在，请换一个名称!").arg(name));
    return {};
}

// Every record that names an account: its journal rows and the records that post to it by name.
constexpr std::pair<const char16_t *, const char16_t *> kAccountNameColumns[] = {
    {u"现金明细表", u"备注"},         {u"存取款表", u"转出帐户"},       {u"存取款表", u"转入帐户"},
    {u"其它费用收入表", u"收款去向"}, {u"其它费用支出表", u"付款来源"}, {u"销售收款表", u"收款去向"},
    {u"采购付款表", u"付款来源"},     {u"默认资料表", u"收款去向"},
};

// A renamed account takes its records with it, so that a new account of the old name finds none of them.
Result<void> carryAccountName(Tdata &data, const QString &from, const QString &to)
{
    if (from == to) return {};
    for (const auto &[table, column] : kAccountNameColumns) {
        // Every listed column holding the old name is set to the new one, table by table. The
        // first failure stops the loop and returns its error.
        Result<int> done = data.write(QStringLiteral("update %1 set %2=? where %2=?")
                                          .arg(q(QString::fromUtf16(table)), q(QString::fromUtf16(column))),
                                      {to, from});
        if (!done) return done.error();
    }
    return {};
}

Result<void> changedOne(Result<QSqlQuery> done, const QString &missing)
{
    if (!done) return done.error();
    // A statement that touched no row is reported with the given text, as when the row was deleted
    // meanwhile.
    if (done->numRowsAffected() < 1) return makeError(missing);
    return {};
}

} // namespace

const BaseListInfo &baseList(BaseListKind kind)
{
    // The index is not range-checked, so kind must be one of the six values.
    return kLists[int(kind)];
}

QString baseListStatement(BaseListKind kind)
{
    const BaseListInfo &l = baseList(kind);
    QString columns = q(l.codeColumn) + QLatin1Char(',') + q(l.nameColumn);
    // When the displayed title differs from the column, the column is aliased, as with 其它支出 whose
    // 账户名称 is shown as 项目名称.
    if (l.nameTitle != l.nameColumn) columns += QStringLiteral(" as ") + q(l.nameTitle);
    if (kind == BaseListKind::Units) columns += QStringLiteral(",进制");
    // Units also list their 进制. Pages that keep an amount (bank accounts and account subjects)
    // list 期初额.
    if (!l.amountColumn.isEmpty()) columns += QStringLiteral(",期初额");
    // codes in numeric order, as the next-code rule counts them
    return QStringLiteral("select %1 from %2 order by cast(%3 as integer),%3")
        .arg(columns, q(l.table), q(l.codeColumn));
}

Result<QString> nextBaseCode(const Tdata &data, BaseListKind kind)
{
    const BaseListInfo &l = baseList(kind);
    // only whole-number codes take part, so a hand-typed code such as "A1" cannot stop the rule
    Result<QVariant> highest =
        data.scalar(QStringLiteral("select max(cast(%1 as bigint)) from %2 where trim(%1)<>'' and %3")
                        .arg(q(l.codeColumn), q(l.table),
                             data.dialect().digitsOnly(QStringLiteral("trim(%1)").arg(q(l.codeColumn)))));
    if (!highest) return highest.error();
    // A max over no rows gives null, so an empty list, or one with no numeric code, starts at
    // "01".
    if (!highest->isValid() || highest->isNull()) return QStringLiteral("01");
    // The highest number plus one, prefixed with "0": a highest of 9 gives "010", and later a
    // highest of 10 gives "011".
    return QStringLiteral("0") + QString::number(highest->toLongLong() + 1);
}

Result<void> addBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const BaseListRow &row)
{
    // An empty right name makes this only a check that the operator exists.
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    const BaseListInfo &l = baseList(kind);
    const QString code = row.code.trimmed();
    const QString name = row.name.trimmed();
    if (Result<void> ok = checkName(kind, name); !ok) return ok;
    if (code.isEmpty()) return makeError(QStringLiteral("编号不能为空!"));
    // Pages without an amount column skip the parse, so anything typed in the amount is ignored
    // there.
    Result<double> amount = l.amountColumn.isEmpty() ? Result<double>(0.0) : typedAmount(row.amount);
    if (!amount) return amount.error();
    // A typed amount is still validated above but then discarded for a new subject.
    if (kind == BaseListKind::AccountSubjects) amount = 0.0; // a new subject starts at 0

    // The duplicate-code check, the name check and the insert share one transaction.
    TransactionScope tx(data);
    Result<QVariant> used =
        data.scalar(QStringLiteral("select 1 from %1 where %2=?").arg(q(l.table), q(l.codeColumn)), {code});
    if (!used) return used.error();
    if (used->isValid()) return makeError(QStringLiteral("编号[%1]已经存在，请换一个编号!").arg(code));
    if (Result<void> free = checkAccountNameFree(data, kind, name, code); !free) return free;
    Result<QSqlQuery> done = [&]() -> Result<QSqlQuery> {
        switch (kind) {
        case BaseListKind::Units:
            return data.run(QStringLiteral("insert into 单位(编号,单位名,进制)values(?,?,1)"), {code, name});
        case BaseListKind::BankAccounts:
            return data.run(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额)values(?,?,?,?)"),
                            {code, name, *amount, *amount});
        case BaseListKind::AccountSubjects:
            return data.run(QStringLiteral("insert into 银行账户(科目编码,科目名称,期初额)values(?,?,?)"),
                            {code, name, *amount});
        // Handlers, other expenses and other income insert only code and name, using the columns
        // of their kLists row.
        default:
            return data.run(
                QStringLiteral("insert into %1(%2,%3)values(?,?)").arg(q(l.table), q(l.codeColumn), q(l.nameColumn)),
                {code, name});
        }
    }();
    if (!done) return done.error();
    return tx.commit();
}

Result<void> changeBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const BaseListRow &row)
{
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    const BaseListInfo &l = baseList(kind);
    const QString code = row.code.trimmed();
    const QString name = row.name.trimmed();
    if (Result<void> ok = checkName(kind, name); !ok) return ok;
    const QString missing = QStringLiteral("编号[%1]的记录已不存在!").arg(code);
    TransactionScope tx(data);
    if (Result<void> free = checkAccountNameFree(data, kind, name, code); !free) return free;
    Result<void> done;
    if (kind == BaseListKind::AccountSubjects) {
        // Only account subjects take the typed amount here; bank accounts keep their balances.
        Result<double> amount = typedAmount(row.amount);
        if (!amount) return amount.error();
        done = changedOne(
            data.run(QStringLiteral("update 银行账户 set 科目名称=?,期初额=? where 科目编码=?"), {name, *amount, code}),
            missing);
    } else if (kind == BaseListKind::Units) {
        // Units are rewritten with 进制 forced back to 1, as on insert.
        done =
            changedOne(data.run(QStringLiteral("update 单位 set 单位名=?,进制=1 where 编号=?"), {name, code}), missing);
    } else {
        // The old name is read before the update so that records naming the account can be moved
        // to the new name.
        Result<QVariant> before = data.scalar(
            QStringLiteral("select %1 from %2 where %3=?").arg(q(l.nameColumn), q(l.table), q(l.codeColumn)), {code});
        if (!before) return before.error();
        done = changedOne(
            data.run(QStringLiteral("update %1 set %2=? where %3=?").arg(q(l.table), q(l.nameColumn), q(l.codeColumn)),
                     {name, code}),
            missing);
        // The carry runs only after the row itself changed, in the same transaction.
        if (done && kind == BaseListKind::BankAccounts) done = carryAccountName(data, before->toString(), name);
    }
    if (!done) return done;
    return tx.commit();
}

Result<void> deleteBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const QString &code,
                           const QString &name)
{
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    const BaseListInfo &l = baseList(kind);
    TransactionScope tx(data);
    // The journal rows are matched by the trimmed account name in 备注, inside the same transaction
    // as the row delete.
    if (kind == BaseListKind::BankAccounts) {
        Result<int> journal = data.write(QStringLiteral("delete from 现金明细表 where 备注=?"), {name.trimmed()});
        if (!journal) return journal.error();
    }
    // Both code and name must match; otherwise nothing is deleted, the missing-record error is
    // returned and the transaction is not committed.
    Result<void> done = changedOne(
        data.run(QStringLiteral("delete from %1 where %2=? and %3=?").arg(q(l.table), q(l.codeColumn), q(l.nameColumn)),
                 {code.trimmed(), name.trimmed()}),
        QStringLiteral("要删除的记录已不存在!"));
    if (!done) return done;
    return tx.commit();
}
