// Money on a large account set (400,000 journal rows): each measurement beside the bare SQL of the same work
// (sqlite3 directly) in the same run.
#include "bench/BareSql.h"
#include "bench/support/BenchSet.h"

#include "finance/logic/FinanceListModel.h"
#include "finance/logic/FinanceQueries.h"
#include "finance/logic/Vouchers.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

// Runs a statement, reading every column of every row; returns the rows.
QString openVoucher(int n)
{
    return QStringLiteral("INOPEN%1").arg(n, 6, 10, QLatin1Char('0'));
}

// 审核 of one other-income voucher: flag, posting, log row, one transaction. Even vouchers here, odd ones bare.
void BM_ApproveVoucher(benchmark::State &state)
{
    MoneySet &set = moneySet();
    const finance::FinanceKindInfo &income = finance::financeKind(finance::FinanceKind::OtherIncome);
    const finance::ActingOperator by{QStringLiteral("001"), QStringLiteral("张经理")};
    static int next = 0;
    for (auto _ : state) {
        next += 2;
        if (Result<void> done = finance::approveVoucher(*set.data, income, by, openVoucher(next)); !done)
            state.SkipWithError(qPrintable(done.error().message));
    }
}

void BM_ApproveVoucher_BareSql(benchmark::State &state)
{
    MoneySet &set = moneySet();
    sqlite3 *db = set.bare;
    static int next = -1;
    for (auto _ : state) {
        next += 2;
        const QString number = openVoucher(next);
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 审核单据 from 权限密码 where 工号='001' and 审核单据='1'"));
        bareQuery(db, QStringLiteral("update 其它费用收入表 set 审核状态=1 where 编码=? and 审核状态=0"), {number});
        bareQuery(
            db,
            QStringLiteral("select 收款日期,金额,收款项目,收款方式,收款去向,经手人,备注,相关单据,付款客户,审核状态 "
                           "from 其它费用收入表 where 编码=?"),
            {number});
        bareQuery(db,
                  QStringLiteral("update 银行帐户表 set 期未额=round(cast(期未额+? as numeric),2) where 账户名称=?"),
                  {12.34, QStringLiteral("现金")});
        bareQuery(db, QStringLiteral("select 期未额 from 银行帐户表 where 账户名称=?"), {QStringLiteral("现金")});
        bareQuery(
            db,
            QStringLiteral("insert into 现金明细表(自动编码,编码,日期,业务类型,借方发生,贷方发生,余额,票据号码,备注,"
                           "审核状态) values('ZDBM20261231120000',?,'2026-12-31','废品回收',12.34,0,1,'','现金',1)"),
            {number});
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-12-31','12:00:00','本地计算机','张经理',?,'重要','001')"),
                  {QStringLiteral("审核其它费用收入记录,编码为:") + number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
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
    int rows = 0;
    for (auto _ : state) {
        finance::FinanceListModel model;
        model.setMoneyColumns({QStringLiteral("借方发生"), QStringLiteral("贷方发生"), QStringLiteral("余额")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        model.fetchAll();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_LoadJournalMonth_BareSql(benchmark::State &state)
{
    MoneySet &set = moneySet();
    const finance::FinanceStatement s =
        finance::journalStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), monthAccount(state));
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(set.bare, s.sql, s.values);
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_ApproveVoucher)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ApproveVoucher_BareSql)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LoadJournalMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJournalMonth_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
