/*
 * Writes the cash side of a generated set: accounts, lookup rows, then a stream of approved
 * vouchers, each paired with its journal rows. Balances are kept per account in integer cents and
 * converted to amounts only when written, so every 余额 and the final 期未额 agree to the cent.
 * Prepared keeps one prepared query per table and binds values by index on each exec. The post
 * lambda updates the running balance before writing each journal row, so it is called only after
 * its voucher row is inserted.
 */
#include "bench/support/LargeCashJournal.h"

#include "foundation/logic/database/Tdata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// Wraps a prepared query for repeated use. Each exec binds values by position from index 0, and
// reports lastError when `error` is non-null.
struct Prepared {
    QSqlQuery query;
    bool exec(const QVariantList &values, QString *error)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (query.exec()) return true;
        if (error) *error = query.lastError().text();
        return false;
    }
};

// Builds a Prepared on the connection of `data`, ready for repeated exec calls.
Prepared prepare(const Tdata &data, const QString &sql)
{
    Prepared p{QSqlQuery(data.database())};
    p.query.prepare(sql);
    return p;
}

} // namespace

bool fillCashJournal(const Tdata &data, const LargeSetSize &size, QString *error)
{
    const QStringList accounts = largeSetAccounts();
    // Holds the running balance per account in cents; index a matches accounts.at(a).
    QVector<qint64> cents(accounts.size(), 0);
    Prepared account =
        prepare(data, QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values(?,?,?,?)"));
    for (int a = 0; a < accounts.size(); ++a) {
        cents[a] = 1000000 * (a + 1); // 10,000.00, 20,000.00, …
        // 编号 is the two-digit position (01…06), and both 期初额 and 期未额 start at the opening amount.
        if (!account.exec({QStringLiteral("%1").arg(a + 1, 2, 10, QLatin1Char('0')), accounts.at(a), cents[a] / 100.0,
                           cents[a] / 100.0},
                          error))
            return false;
    }
    // The handler 王出纳 and the items 废品回收, 返利 and 房租 written here are the names the vouchers below
    // use.
    for (const QString &sql :
         {QStringLiteral("insert into 经手人(编号,经手人) values('01','王出纳')"),
          QStringLiteral("insert into 其它收入(编号,账户名称) values('01','废品回收'),('02','返利')"),
          QStringLiteral("insert into 其它支出(编号,账户名称) values('01','房租'),('02','水电费')"),
          QStringLiteral("insert into 银行账户(科目编码,科目名称) values('01','现金')")})
        if (!prepare(data, sql).exec({}, error)) return false;

    Prepared journal =
        prepare(data, QStringLiteral("insert into 现金明细表(自动编码,编码,日期,业务类型,借方发生,贷方发生,"
                                     "余额,票据号码,备注,审核状态) values(?,?,?,?,?,?,?,?,?,1)"));
    Prepared income =
        prepare(data, QStringLiteral("insert into 其它费用收入表(编码,收款日期,收款项目,金额,收款方式,收款去向,"
                                     "经手人,审核状态,备注,相关单据,操作员,付款客户) "
                                     "values(?,?,?,?,'现金',?,'王出纳',?,'','','张经理','')"));
    Prepared expense =
        prepare(data, QStringLiteral("insert into 其它费用支出表(编码,付款日期,付款项目,金额,付款方式,付款来源,"
                                     "经手人,审核状态,备注,相关单据,操作员,付款客户) "
                                     "values(?,?,?,?,'现金',?,'王出纳',1,'','','张经理','')"));
    Prepared transfer =
        prepare(data, QStringLiteral("insert into 存取款表(单据,日期,金额,转出帐户,转入帐户,经手人,审核状态,"
                                     "备注,相关单据,操作员) values(?,?,?,?,?,'王出纳',1,'','','张经理')"));
    const QDate first(2025, 1, 1);
    const int days = 730;
    // Adjusts cents[a] first, so the row's 余额 is the balance after this posting. 自动编码 is "ZDBM" +
    // yyyyMMdd + "120000" (2025-03-04 gives ZDBM20250304120000), so all rows of one day share it.
    auto post = [&](const QString &number, const QString &date, const QString &type, int a, qint64 amount, bool in) {
        cents[a] += in ? amount : -amount;
        return journal.exec({QStringLiteral("ZDBM") + QString(date).remove(QLatin1Char('-')) + QStringLiteral("120000"),
                             number, date, type, in ? amount / 100.0 : 0.0, in ? 0.0 : amount / 100.0, cents[a] / 100.0,
                             QStringLiteral(""), accounts.at(a)},
                            error);
    };
    int rows = 0;
    // The loop counts vouchers v but stops on journal rows. Each cycle of four vouchers makes five
    // rows, so it ends near v = 0.8 × journalRows. A transfer can push rows one past journalRows.
    for (int v = 0; rows < size.journalRows; ++v) {
        // Spreads vouchers over the 730 days from 2025-01-01. With journalRows = 1000, v = 500
        // lands on day 365, 2026-01-01. Because v ends near 800, the last dates fall around day
        // 584.
        const QString date = first.addDays(qint64(v) * days / std::max(1, size.journalRows)).toString(Qt::ISODate);
        // For example, v = 1 gives 100 + 7919 = 8019 cents, or 80.19.
        const qint64 amount = 100 + (qint64(v) * 7919) % 500000; // 1.00 … 5,000.99
        const int a = v % accounts.size();
        const QString serial = QStringLiteral("%1").arg(v, 8, 10, QLatin1Char('0'));
        bool ok = true;
        // Vouchers cycle by v % 4: 0 is scrap income, 1 is rebate income, 2 is rent expense, and 3
        // is a transfer.
        if (v % 4 == 0 || v % 4 == 1) {
            const QString number = QStringLiteral("IN") + serial;
            const QString item = v % 4 ? QStringLiteral("返利") : QStringLiteral("废品回收");
            // The trailing 1 sets 审核状态, marking the income voucher approved.
            ok = income.exec({number, date, item, amount / 100.0, accounts.at(a), 1}, error) &&
                 post(number, date, item, a, amount, true);
            rows += 1;
        } else if (v % 4 == 2) {
            const QString number = QStringLiteral("OU") + serial;
            ok = expense.exec({number, date, QStringLiteral("房租"), amount / 100.0, accounts.at(a)}, error) &&
                 post(number, date, QStringLiteral("房租"), a, amount, false);
            rows += 1;
        } else {
            const QString number = QStringLiteral("BK") + serial;
            // A transfer goes to the next account, wrapping the last account (index 5) back to the
            // first.
            const int to = (a + 1) % accounts.size();
            // A transfer makes two journal rows: one for the source account and one for the
            // target, each with its own running balance.
            ok = transfer.exec({number, date, amount / 100.0, accounts.at(a), accounts.at(to)}, error) &&
                 post(number, date, QStringLiteral("银行存取款(转出)"), a, amount, false) &&
                 post(number, date, QStringLiteral("银行存取款(转入)"), to, amount, true);
            rows += 2;
        }
        if (!ok) return false;
    }
    // After every posting, 期未额 becomes the final balance in cents converted to an amount.
    Prepared balance = prepare(data, QStringLiteral("update 银行帐户表 set 期未额=? where 账户名称=?"));
    for (int a = 0; a < accounts.size(); ++a)
        if (!balance.exec({cents[a] / 100.0, accounts.at(a)}, error)) return false;
    // Open vouchers are written with 审核状态 0 and get no journal row, so the balances above stay
    // unchanged.
    for (int i = 1; i <= size.openIncomeVouchers; ++i)
        if (!income.exec({QStringLiteral("INOPEN%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("2026-12-31"),
                          QStringLiteral("废品回收"), 12.34, QStringLiteral("现金"), 0},
                         error))
            return false;
    return true;
}
