// Receivables, payables, receipts and payments on a large account set (200,000 rows of each): each measurement
// beside the bare SQL of the same work in the same run, on SQLite or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "finance/logic/DebtQueries.h"
#include "finance/logic/FinanceListModel.h"
#include "finance/logic/SettlementApproval.h"
#include "finance/logic/SettlementRows.h"

#include <benchmark/benchmark.h>

namespace {

using namespace finance;

using SettlementSet = BenchSet;

// Fixes the account set's size for every benchmark in this file: 100 products in 2 locations,
// 1,000 journal rows and 200,000 settlement rows. Each benchmark asks for the set with this same
// size.
SettlementSet &settlementSet()
{
    LargeSetSize size;
    size.products = 100;
    size.locations = 2;
    size.journalRows = 1000;
    size.settlementRows = 200000;
    return benchSet(size);
}

// Arg 0 picks the receipt side and any other arg picks the payment side. BM_Balances registers
// only args 0 and 1.
const SettlementSideInfo &sideOf(const benchmark::State &state)
{
    return settlementSide(state.range(0) == 0 ? SettlementSide::Receipt : SettlementSide::Payment);
}

// The register's statement of March 2026 for the parties whose name holds "12": arg 0 receivables, 1 payables,
// 2 receipts, 3 payments.
FinanceStatement registerMonth(const benchmark::State &state)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // The side follows the arg's parity. Even args (0, 2) take the receipt side and odd args (1,
    // 3) take the payment side, so 0 and 1 are receivables and payables, and 2 and 3 are receipts
    // and payments.
    const SettlementSideInfo &s =
        settlementSide(state.range(0) % 2 == 0 ? SettlementSide::Receipt : SettlementSide::Payment);
    // Args below 2 build the debt register, which takes two more filters left empty here. Args 2
    // and 3 build the settlement register. Both filter on the party name holding "12".
    if (state.range(0) < 2) return debtRegisterStatement(s, {from, to, {}, {}, QStringLiteral("12")});
    return settlementRegisterStatement(s, {from, to, QStringLiteral("12")});
}

// The statement is built once, before ServerCpu starts, so each timed pass covers only building a
// model and loading every row into it.
void BM_RegisterMonth(benchmark::State &state)
{
    SettlementSet &set = settlementSet();
    const FinanceStatement s = registerMonth(state);
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        FinanceListModel model;
        model.setReadsAll(true);
        // Both money columns are named the same way for all four args, whichever side the
        // statement was built for.
        model.setMoneyColumns({QStringLiteral("应收款"), QStringLiteral("收款金额")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        rows = model.rowCount();
    }
    // The counter keeps the last pass's row count, so it can be set beside the bare run's count
    // for the same arg.
    state.counters["rows"] = rows;
}

// The same SQL and values as BM_RegisterMonth, prepared once outside the timed loop. Only
// execution and row fetching are measured here.
void BM_RegisterMonth_BareSql(benchmark::State &state)
{
    SettlementSet &set = settlementSet();
    const FinanceStatement s = registerMonth(state);
    BareStatement statement = set.bare->prepare(s.sql);
    // ServerCpu is constructed after the prepare, so its measurement starts once the statement is
    // ready.
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(INT_MAX);
    state.counters["rows"] = rows;
}

// Both balance windows: arg 0 by customer, 1 by supplier.
void BM_Balances(benchmark::State &state)
{
    SettlementSet &set = settlementSet();
    // Unlike the register, this loads into a plain SqlListModel with no money columns set.
    const FinanceStatement s = debtBalanceStatement(sideOf(state));
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        SqlListModel model;
        model.setReadsAll(true);
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_Balances_BareSql(benchmark::State &state)
{
    SettlementSet &set = settlementSet();
    const FinanceStatement s = debtBalanceStatement(sideOf(state));
    BareStatement statement = set.bare->prepare(s.sql);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(INT_MAX);
    state.counters["rows"] = rows;
}

// One customer's open rows, as the receipt window lists them.
void BM_OpenRows(benchmark::State &state)
{
    // Always lists the receipt side for one fixed customer name. The run times only the loading
    // call, and its row count is kept as the counter.
    SettlementSet &set = settlementSet();
    const SettlementSideInfo &s = settlementSide(SettlementSide::Receipt);
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        Result<QList<DebtRow>> open = loadOpenDebts(*set.data, s, QStringLiteral("客户商店77"));
        if (!open) state.SkipWithError("load failed");
        rows = int(open->size());
    }
    state.counters["rows"] = rows;
}

void BM_OpenRows_BareSql(benchmark::State &state)
{
    SettlementSet &set = settlementSet();
    // The open-debt SQL is prepared once, and the customer name is encoded to UTF-8 once. Each
    // pass only binds that name and counts the rows.
    BareStatement statement = set.bare->prepare(openDebtStatement(settlementSide(SettlementSide::Receipt)));
    const QByteArray customer = QStringLiteral("客户商店77").toUtf8();
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.rows(customer);
    state.counters["rows"] = rows;
}

// The unapproved December receipts, in order: each run approves the same batches of 100 on a fresh copy.
QStringList openReceipts()
{
    // The static list is filled once per process, from the shared set rather than a copy. It is
    // ordered by receipt code, so batch n is the same set of receipts in every copy. If the read
    // fails, the list stays empty and the next call queries again.
    static QStringList numbers;
    if (numbers.isEmpty()) {
        SettlementSet &set = settlementSet();
        Result<QStringList> all =
            set.data->column(QStringLiteral("select 收款单编码 from 销售收款表 where 审核标志=0 order by 收款单编码"));
        if (all) numbers = *all;
    }
    return numbers;
}

QStringList batch(int n)
{
    // Batch n is the list slice from 100·n, 100 long. For example, n = 19 takes positions 1,900 to
    // 1,999, so 20 iterations need 2,000 open receipts. A shorter slice aborts the run and reports
    // the total found.
    const QStringList numbers = openReceipts().mid(100 * n, 100);
    if (numbers.size() != 100) qFatal("too few open receipts for the run: %d", int(openReceipts().size()));
    return numbers;
}

// 审核 of 100 selected receipts: one transaction, per row its log row, flag, settled state and posting.
void BM_Approve100Receipts(benchmark::State &state)
{
    // The copy keeps the shared set's receipts open for other runs. Each iteration takes the next
    // batch, because receipts approved in this copy stay approved.
    BenchSet &set = benchCopy(settlementSet());
    const SettlementSideInfo &s = settlementSide(SettlementSide::Receipt);
    const ActingOperator by{QStringLiteral("001"), QStringLiteral("张经理")};
    (void)openReceipts(); // the numbers are read before the loop, not in the first run's time
    ServerCpu cpu(state, *set.data);
    int n = 0;
    for (auto _ : state) {
        const QStringList numbers = batch(n++);
        Result<int> done = approveSettlements(*set.data, s, by, numbers);
        // The count must be exactly 100. A shorter count means some receipts in the batch were not
        // open or not approved.
        if (!done || *done != 100) state.SkipWithError("approval failed");
    }
}

// The same rows by the statements a careful engineer writes, prepared once for the run: per receipt its read, the
// account moved and its new balance read, the journal row, the flag, the log row, the settled state.
void BM_Approve100Receipts_BareSql(benchmark::State &state)
{
    // Works on its own fresh copy, so these 2,000 receipts are still open here even if the engine
    // benchmark approved them in its copy.
    BenchSet &set = benchCopy(settlementSet());
    BareDb &db = *set.bare;
    // The operator's right is checked once per batch, inside the transaction.
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"));
    BareStatement read = db.prepare(QStringLiteral(
        "select 收款单编码,收款日期,收款金额,收款去向,处理单号,发票号,审核标志 from 销售收款表 where 收款单编码=?"));
    BareBalance balance(db);
    BareStatement journal = db.prepare(QStringLiteral(
        "insert into 现金明细表(自动编码,编码,日期,业务类型,借方发生,贷方发生,余额,票据号码,备注,审核状态) "
        "values('ZDBM20261231120000',?,?,'销售收款出入',?,0,?,?,?,1)"));
    BareStatement flag =
        db.prepare(QStringLiteral("update 销售收款表 set 审核标志=1 where 收款单编码=? and 审核标志=0"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values('2026-12-31','12:00:00','本地计算机',?,?,'重要',?)"));
    // Marks the document's receivable paid only when no unapproved receipt on it remains. It runs
    // after flag, so the receipt just approved no longer counts.
    BareStatement settle = db.prepare(
        QStringLiteral("update 销售应收款表 set 付清状态='已付清' where 处理单据=? and 付清状态='正待审核' and "
                       "not exists(select 1 from 销售收款表 where 处理单号=? and 审核标志=0)"));
    const QByteArray by = QByteArrayLiteral("001"), byName = QStringLiteral("张经理").toUtf8();
    (void)openReceipts();
    ServerCpu cpu(state, db);
    int n = 0;
    for (auto _ : state) {
        const QStringList numbers = batch(n++);
        db.begin();
        if (!right.found(by)) qFatal("bare approval refused");
        for (const QString &number : numbers) {
            // Column 6 is 审核标志. A nonzero flag or a missing row stops the run.
            if (!read.query(number).next() || read.integer(6) != 0) qFatal("bare approval: no open receipt");
            // All fields are taken before reset, which frees the statement for the next receipt's
            // query.
            const QByteArray code = read.bytes(0), date = read.bytes(1), account = read.bytes(3),
                             document = read.bytes(4), invoice = read.bytes(5);
            const double amount = read.real(2);
            read.reset();
            journal.exec(code, date, amount, balance.move(account, amount), invoice, account);
            if (flag.exec(code) != 1) qFatal("bare approval: approved meanwhile");
            log.exec(byName, QByteArrayLiteral("审核销售收款记录,收款单编码为:") + code, by);
            // The document number fills both placeholders: the row's 处理单据 and the 处理单号 of the
            // open-receipt test.
            settle.exec(document, document);
        }
        // One commit per batch of 100, matching the one transaction the engine's approval uses.
        db.commit();
    }
}

} // namespace

// DenseRange(0, 3) registers args 0 to 3: receivables, payables, receipts and payments.
BENCHMARK(BM_RegisterMonth)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterMonth_BareSql)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balances_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRows_BareSql)->Unit(benchmark::kMillisecond);
// The fixed 20 iterations bound batch numbers to 0–19, which is what the open-receipt count has to
// cover.
BENCHMARK(BM_Approve100Receipts)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Approve100Receipts_BareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
