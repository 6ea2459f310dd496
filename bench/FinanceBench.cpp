// Money on a large account set (400,000 journal rows): each measurement beside the bare SQL of the same work
// in the same run, on SQLite or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "finance/logic/FinanceListModel.h"
#include "finance/logic/FinanceQueries.h"
#include "finance/logic/Vouchers.h"

#include <benchmark/benchmark.h>

namespace {

using MoneySet = BenchSet;

MoneySet &moneySet()
{
    LargeSetSize size;
    size.products = 100;
    size.locations = 2;
    size.journalRows = 400000;
    size.openIncomeVouchers = 200000;
    return benchSet(size);
}

QString openVoucher(int n)
{
    return QStringLiteral("INOPEN%1").arg(n, 6, 10, QLatin1Char('0'));
}

// 审核 of one other-income voucher: flag, posting, log row, one transaction. Each run approves the same vouchers
// on a fresh copy of the set.
void BM_ApproveVoucher(benchmark::State &state)
{
    BenchSet &set = benchCopy(moneySet());
    const finance::FinanceKindInfo &income = finance::financeKind(finance::FinanceKind::OtherIncome);
    const finance::ActingOperator by{QStringLiteral("001"), QStringLiteral("张经理")};
    ServerCpu cpu(state, *set.data);
    int next = 0;
    for (auto _ : state)
        if (Result<void> done = finance::approveVoucher(*set.data, income, by, openVoucher(++next)); !done)
            state.SkipWithError(qPrintable(done.error().message));
}

// The same rows by the statements a careful engineer writes, prepared once for the run: the right, the flag, the
// voucher, the account moved and its new balance read, the journal row and the log row.
void BM_ApproveVoucher_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(moneySet());
    BareDb &db = *set.bare;
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"));
    BareStatement flag = db.prepare(QStringLiteral("update 其它费用收入表 set 审核状态=1 where 编码=? and 审核状态=0"));
    BareStatement voucher =
        db.prepare(QStringLiteral("select 收款日期,金额,收款项目,收款去向,相关单据 from 其它费用收入表 where 编码=?"));
    BareBalance balance(db);
    BareStatement journal = db.prepare(QStringLiteral(
        "insert into 现金明细表(自动编码,编码,日期,业务类型,借方发生,贷方发生,余额,票据号码,备注,审核状态) "
        "values('ZDBM20261231120000',?,?,?,?,0,?,?,?,1)"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values('2026-12-31','12:00:00','本地计算机',?,?,'重要',?)"));
    const QByteArray by = QByteArrayLiteral("001"), byName = QStringLiteral("张经理").toUtf8();
    ServerCpu cpu(state, db);
    int next = 0;
    for (auto _ : state) {
        const QByteArray number = openVoucher(++next).toUtf8();
        db.begin();
        if (!right.found(by) || flag.exec(number) != 1 || !voucher.query(number).next())
            qFatal("bare approval refused");
        const QByteArray account = voucher.bytes(3), date = voucher.bytes(0), item = voucher.bytes(2),
                         reference = voucher.bytes(4);
        const double amount = voucher.real(1);
        voucher.reset();
        journal.exec(number, date, item, amount, balance.move(account, amount), reference, account);
        log.exec(byName, QByteArrayLiteral("审核其它费用收入记录,编码为:") + number, by);
        db.commit();
    }
}

// 明细账 of one month: argument 0 one account ("工商银行"), 1 every account ("全部").
QString monthAccount(const benchmark::State &state)
{
    return state.range(0) == 0 ? QStringLiteral("工商银行") : QStringLiteral("全部");
}

void BM_LoadJournalMonth(benchmark::State &state)
{
    MoneySet &set = moneySet();
    const finance::FinanceStatement s =
        finance::journalStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), monthAccount(state));
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        finance::FinanceListModel model;
        model.setReadsAll(true);
        model.setMoneyColumns({QStringLiteral("借方发生"), QStringLiteral("贷方发生"), QStringLiteral("余额")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_LoadJournalMonth_BareSql(benchmark::State &state)
{
    MoneySet &set = moneySet();
    const finance::FinanceStatement s =
        finance::journalStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), monthAccount(state));
    BareStatement statement = set.bare->prepare(s.sql);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(INT_MAX);
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_ApproveVoucher)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ApproveVoucher_BareSql)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LoadJournalMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJournalMonth_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
