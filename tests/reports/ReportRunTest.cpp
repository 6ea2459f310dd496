/*
 * Tests the report pipeline. ReportRows stores typed cells, pools texts and keeps column sums as
 * rows arrive. ReportTable and ReportView present those rows. ReportRunner runs a ReportJob's
 * steps and then its select on a connection of its own, ending in Done, Failed or Cancelled. The
 * ScratchRun tests check that a failing, aborted or cancelled run leaves the scratch table's old
 * contents. Each run follows start, optional cancel, waitForFinished, then takeOutcome.
 */
#include "foundation/windows/lists/DataGrid.h"
#include "reports/logic/ReportRunner.h"
#include "reports/logic/ReportTable.h"
#include "reports/windows/ReportView.h"

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QSemaphore>
#include <QTableView>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Shared columns: a name, a quantity titled 销售数量, an amount with two decimals, and a 地点 text
// column that the window keeps hidden.
QList<ReportColumn> summaryColumns()
{
    return {textColumn(QStringLiteral("客户名称")),
            numberColumn(QStringLiteral("数量"), QStringLiteral("销售数量"), true),
            numberColumn(QStringLiteral("金额"), {}, true, 2), textColumn(QStringLiteral("地点"), {}, true)};
}

// A scratch table refilled by each run: delete, insert … select, read, in one transaction.
class ScratchRun : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // 旧 is the row every failed or cancelled run must keep. Suppliers 甲 and 乙 are what a good
        // run puts in its place.
        db.exec(QStringLiteral("insert into 采购进货汇总表(供商名称,品名,进货数量) values('旧','旧货',1)"));
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('A','甲'),('B','乙')"));
    }
    // Deletes the scratch table, refills it with one row per supplier at quantity 1, then reads it
    // sorted by name. With two suppliers, a good run yields two rows summing to 2.
    ReportJob job() const
    {
        ReportJob j;
        j.steps << SqlStatement{QStringLiteral("delete from 采购进货汇总表"), {}}
                << SqlStatement{QStringLiteral("insert into 采购进货汇总表(供商名称,品名,进货数量) "
                                               "select 公司名,编码,1 from 供应商"),
                                {}};
        j.select = {QStringLiteral("select 供商名称,进货数量 from 采购进货汇总表 order by 供商名称"), {}};
        j.columns = {textColumn(QStringLiteral("供商名称")), numberColumn(QStringLiteral("进货数量"), {}, true)};
        j.scratchTables << QStringLiteral("采购进货汇总表");
        return j;
    }
    QStringList tableNames()
    {
        // Reads on the test's own connection after the run, so it shows what the run left behind.
        return db.data()
            .column(QStringLiteral("select 供商名称 from 采购进货汇总表 order by 供商名称 collate GBK"))
            .valueOr({});
    }
    TestDatabase db;
};

} // namespace

TEST(ReportRows, HoldsTypedValuesAndSumsWhileReading)
{
    // Empty cells stay invalid rather than 0 and add nothing to a sum: column 1 sums 10 + 2 = 12
    // and column 2 sums 25.5 + 4.5 = 30.
    ReportRows rows(summaryColumns());
    rows.appendValues({QStringLiteral("甲"), 10.0, 25.5, QStringLiteral("一号库")});
    rows.appendValues({QStringLiteral("甲"), QVariant(), 4.5, QVariant()});
    rows.appendValues({QStringLiteral("乙"), 2.0, QVariant(), QStringLiteral("一号库")});
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.value(1, 0).toString(), QStringLiteral("甲"));
    EXPECT_FALSE(rows.value(1, 1).isValid()) << "an empty number stays empty, not 0";
    EXPECT_FALSE(rows.value(1, 3).isValid());
    EXPECT_DOUBLE_EQ(rows.sum(1), 12.0);
    EXPECT_DOUBLE_EQ(rows.sum(2), 30.0);

    // The table shows the title 销售数量 rather than the field name, renders 25.5 with the column's
    // two decimals as 25.50, and shows 10 with none.
    ReportTable table;
    table.replace(std::move(rows));
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("销售数量"));
    EXPECT_EQ(table.data(table.index(0, 2)).toString(), QStringLiteral("25.50"));
    EXPECT_EQ(table.data(table.index(1, 1)).toString(), QString());
    EXPECT_EQ(table.data(table.index(0, 1)).toString(), QStringLiteral("10"));
}

// Texts are pooled by their bytes: thousands of distinct ones (the pool grows many times), repeats far apart
// and side by side, a text that is another's prefix, the empty text beside an empty cell.
TEST(ReportRows, KeepsEveryTextThroughThePool)
{
    ReportRows rows({textColumn(QStringLiteral("品名")), textColumn(QStringLiteral("单号"))});
    QStringList expected;
    // Indexes with i mod 7 = 3 are null. The rest are 商品 plus i mod 3000, followed by i mod 5
    // letters x. Because 3000 is a multiple of 5, i, i + 3000 and i + 6000 share a text, and 商品1
    // is a prefix of 商品10.
    const auto text = [](int i) {
        return i % 7 == 3 ? QString() : QStringLiteral("商品%1").arg(i % 3000) + QString(i % 5, QLatin1Char('x'));
    };
    for (int i = 0; i < 9000; ++i) {
        const QString name = text(i);
        // The number changes every 20 rows, so the same text repeats side by side.
        const QByteArray number = QStringLiteral("单%1").arg(i / 20).toUtf8();
        // Null names alternate between forms: i = 3 (odd) stores an empty cell, while i = 10
        // (even) stores an empty string. Other names alternate between put and the byte-wise
        // putText.
        if (name.isNull())
            rows.put(0, i % 2 ? QVariant() : QVariant(QString(QLatin1String(""))));
        else if (i % 2)
            rows.put(0, name);
        else
            rows.putText(0, name.toUtf8().constData(), int(name.toUtf8().size()));
        rows.putText(1, number.constData(), int(number.size()));
        rows.endRow();
    }
    ASSERT_EQ(rows.rowCount(), 9000);
    for (int i = 0; i < 9000; ++i) {
        const QString name = text(i);
        if (name.isNull()) {
            EXPECT_EQ(rows.isEmpty(i, 0), i % 2 == 1) << i;
            if (i % 2 == 0) {
                EXPECT_EQ(rows.value(i, 0), QVariant(QString())) << "the empty text is a text";
            }
        } else {
            ASSERT_EQ(rows.value(i, 0).toString(), name) << i;
        }
        ASSERT_EQ(rows.value(i, 1).toString(), QStringLiteral("单%1").arg(i / 20)) << i;
    }
}

TEST(ReportRunner, ReadsEveryRowOnItsOwnConnection)
{
    TestDatabase db;
    // Inserted with 吧 first, so putting 阿 first must come from the GBK collation on the runner's
    // connection.
    db.exec(QStringLiteral("insert into 客户(编码,公司名) values('2','阿'),('1','吧')"));
    ReportRunner runner(db.data());
    ReportJob job;
    job.select = {QStringLiteral("select 公司名,编码 from 客户 where 公司名 like ? order by 公司名 collate GBK"),
                  {QStringLiteral("%%")}};
    job.columns = {textColumn(QStringLiteral("公司名")), textColumn(QStringLiteral("编码"))};
    ASSERT_TRUE(runner.start(job));
    runner.waitForFinished();
    ReportOutcome outcome = runner.takeOutcome();
    ASSERT_EQ(outcome.status, ReportOutcome::Status::Done) << outcome.error.message.toStdString();
    ASSERT_EQ(outcome.rows.rowCount(), 2);
    EXPECT_EQ(outcome.rows.value(0, 0).toString(), QStringLiteral("阿")) << "GBK order on the run's connection";

    // number columns keep what each type of value gives (an integer, a count, a real, a sum, an empty value, a text
    // of digits) and their sums
    job.select = {QStringLiteral("select 7, count(*), 2.5, sum(x), null, '12.25' from (select 1.25 as x union all "
                                 "select 2.5) t"),
                  {}};
    job.columns.clear();
    for (const char *field : {"整数", "行数", "实数", "合计", "空", "文字"})
        job.columns << numberColumn(QString::fromUtf8(field), {}, true);
    ASSERT_TRUE(runner.start(job));
    runner.waitForFinished();
    outcome = runner.takeOutcome();
    ASSERT_EQ(outcome.status, ReportOutcome::Status::Done) << outcome.error.message.toStdString();
    ASSERT_EQ(outcome.rows.rowCount(), 1);
    // Every numeric value becomes a double: the count reads 2.0 and the text '12.25' reads 12.25.
    // null stays invalid, and sum(x) = 1.25 + 2.5 = 3.75.
    const QVariantList expected{7.0, 2.0, 2.5, 3.75, QVariant(), 12.25};
    for (int c = 0; c < int(expected.size()); ++c)
        EXPECT_EQ(outcome.rows.value(0, c), expected.at(c)) << c;
    EXPECT_DOUBLE_EQ(outcome.rows.sum(3), 3.75);
    EXPECT_DOUBLE_EQ(outcome.rows.sum(4), 0) << "an empty value adds nothing";
}

TEST_F(ScratchRun, ReplacesTheTableAndShowsItsRows)
{
    ReportRunner runner(db.data());
    // Two passes show that a rerun deletes before inserting: each leaves two rows summing to 2,
    // and 旧 is gone.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(runner.start(job()));
        runner.waitForFinished();
        ReportOutcome outcome = runner.takeOutcome();
        ASSERT_EQ(outcome.status, ReportOutcome::Status::Done) << outcome.error.message.toStdString();
        EXPECT_EQ(outcome.rows.rowCount(), 2);
        EXPECT_DOUBLE_EQ(outcome.rows.sum(1), 2);
    }
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")})) << "rerun replaces, never adds";
}

TEST_F(ScratchRun, AFailedInsertKeepsTheTable)
{
    // the run has a connection of its own: on SQLite the trigger must live in the file, not in a temp schema
    db.exec(testserver::enabled() ? QStringLiteral("create temp trigger boom before insert on 采购进货汇总表 "
                                                   "begin select raise(abort,'injected'); end")
                                  : QStringLiteral("create trigger boom before insert on 采购进货汇总表 "
                                                   "begin select raise(abort,'injected'); end"));
    ReportRunner runner(db.data());
    ASSERT_TRUE(runner.start(job()));
    runner.waitForFinished();
    const ReportOutcome outcome = runner.takeOutcome();
    EXPECT_EQ(outcome.status, ReportOutcome::Status::Failed);
    EXPECT_FALSE(outcome.error.message.isEmpty());
    EXPECT_EQ(tableNames(), QStringList{QStringLiteral("旧")});
}

TEST_F(ScratchRun, AFailingStepKeepsTheTableOnEveryEngine)
{
    ReportJob failing = job();
    // A nonexistent column makes the insert fail without any trigger, so the check holds on any
    // engine.
    failing.steps[1].sql =
        QStringLiteral("insert into 采购进货汇总表(供商名称,品名) select 公司名,没有此列 from 供应商");
    ReportRunner runner(db.data());
    ASSERT_TRUE(runner.start(failing));
    runner.waitForFinished();
    const ReportOutcome outcome = runner.takeOutcome();
    EXPECT_EQ(outcome.status, ReportOutcome::Status::Failed);
    EXPECT_EQ(outcome.rows.rowCount(), 0);
    EXPECT_EQ(tableNames(), QStringList{QStringLiteral("旧")}) << "the delete is undone with the failed insert";
}

TEST_F(ScratchRun, ACancelledRunKeepsTheTable)
{
    ReportRunner runner(db.data());
    QSemaphore cancelled;
    // The checkpoint holds the run until the test has called cancel(), so the run can't finish
    // before the cancel reaches it.
    runner.setCheckpoint([&] { cancelled.acquire(); });
    ASSERT_TRUE(runner.start(job()));
    runner.cancel();
    cancelled.release();
    runner.waitForFinished();
    EXPECT_EQ(runner.takeOutcome().status, ReportOutcome::Status::Cancelled);
    EXPECT_EQ(tableNames(), QStringList{QStringLiteral("旧")});
}

TEST(ReportRunner, CancelStopsAStatementThatNeverEnds)
{
    // The recursive select never ends on its own, so the Cancelled outcome must come from
    // interrupting the statement, and it keeps no rows.
    SQLITE_ONLY();
    TestDatabase db;
    ReportRunner runner(db.data());
    ReportJob job;
    job.select = {QStringLiteral("with recursive n(x) as (select 1 union all select x+1 from n) select x from n"), {}};
    job.columns = {numberColumn(QStringLiteral("x"))};
    ASSERT_TRUE(runner.start(job));
    runner.cancel();
    runner.waitForFinished();
    const ReportOutcome outcome = runner.takeOutcome();
    EXPECT_EQ(outcome.status, ReportOutcome::Status::Cancelled);
    EXPECT_EQ(outcome.rows.rowCount(), 0);
}

// The same statement run again (on SQLite it stays prepared): new values count, a cancelled or failed run
// leaves nothing behind for the next one.
TEST(ReportRunner, RunsTheSameStatementAgainWithItsNewValues)
{
    TestDatabase db;
    ReportRunner runner(db.data());
    ReportJob job;
    // x >= ? limit ? picks a window of an endless sequence: {2, 3} gives 2, 3, 4 summing to 9, and
    // {10, 2} gives 10, 11.
    job.select = {QStringLiteral("with recursive n(x) as (select 1 union all select x+1 from n) "
                                 "select x from n where x>=? limit ?"),
                  {1, -1}};
    job.columns = {numberColumn(QStringLiteral("x"), {}, true)};
    const auto run = [&](const QVariantList &values, bool cancel = false) {
        ReportJob j = job;
        j.select.values = values;
        EXPECT_TRUE(runner.start(j));
        if (cancel) runner.cancel();
        runner.waitForFinished();
        return runner.takeOutcome();
    };
    // On SQLite a limit of -1 means no limit, so this run only ends by being cancelled; it is
    // skipped when the test server is enabled.
    if (!testserver::enabled()) {
        EXPECT_EQ(run({1, -1}, true).status, ReportOutcome::Status::Cancelled);
    }
    ReportOutcome outcome = run({2, 3});
    ASSERT_EQ(outcome.status, ReportOutcome::Status::Done) << outcome.error.detail.toStdString();
    EXPECT_EQ(outcome.rows.rowCount(), 3);
    EXPECT_DOUBLE_EQ(outcome.rows.sum(0), 2 + 3 + 4);
    outcome = run({10, 2});
    EXPECT_DOUBLE_EQ(outcome.rows.sum(0), 10 + 11) << "the earlier values are gone";

    // A failed statement between runs must not change the next one: {5, 1} reads just 5.
    ReportJob wrong = job;
    wrong.select.sql = QStringLiteral("select x from no_such_table");
    ASSERT_TRUE(runner.start(wrong));
    runner.waitForFinished();
    EXPECT_EQ(runner.takeOutcome().status, ReportOutcome::Status::Failed);
    outcome = run({5, 1});
    EXPECT_DOUBLE_EQ(outcome.rows.sum(0), 5);
}

TEST(ReportViewWindow, RunShowsRowsSortsAndRefusesEmptyExport)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    DataGrid grid;
    ReportView view(db.data(), &grid);
    // Before any run, export is refused with a prompt, and column 3 is hidden from the start.
    view.setColumns(summaryColumns(), QStringLiteral("客户名称"));
    view.exportRows(QStringLiteral("x"));
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导出!")) << "before a run";
    EXPECT_TRUE(grid.view()->isColumnHidden(3));

    ReportJob job;
    job.columns = summaryColumns();
    job.select = {QStringLiteral("select '乙',1,2,'a' union all select '甲',3,4,'b'"), {}};
    ASSERT_EQ(view.run(job), ReportOutcome::Status::Done);
    EXPECT_EQ(grid.rowCount(), 2);
    // The footer sums 销售数量 as 1 + 3 = 4 with two decimals and labels the first column 合计：.
    EXPECT_EQ(grid.footerText(QStringLiteral("销售数量")), QStringLiteral("4.00"));
    EXPECT_EQ(grid.footerText(QStringLiteral("客户名称")), QStringLiteral("合计："));
    EXPECT_TRUE(grid.view()->isColumnHidden(3));
    // The first click sorts ascending by GBK, putting 甲 before 乙; a second click reverses the
    // order.
    grid.toggleSort(0);
    EXPECT_EQ(grid.displayText(grid.rowAtPosition(0), 0), QStringLiteral("甲")) << "first click ascending (GBK)";
    grid.toggleSort(0);
    EXPECT_EQ(grid.displayText(grid.rowAtPosition(0), 0), QStringLiteral("乙"));

    // A failed run shows a prompt, empties the grid and resets the footer to 0.00.
    job.select = {QStringLiteral("select 1 from 没有此表"), {}};
    EXPECT_EQ(view.run(job), ReportOutcome::Status::Failed);
    EXPECT_FALSE(prompts.last().isEmpty());
    EXPECT_EQ(grid.rowCount(), 0) << "a failed run empties the view";
    EXPECT_EQ(grid.footerText(QStringLiteral("销售数量")), QStringLiteral("0.00"));

    // A run with no rows drops the earlier sort and leaves nothing to export.
    job.select = {QStringLiteral("select '甲',1,2,'a' where 1=0"), {}};
    ASSERT_EQ(view.run(job), ReportOutcome::Status::Done);
    EXPECT_EQ(grid.sortColumn(), -1) << "a new run lists rows as they come";
    prompts.shown.clear();
    view.exportRows(QStringLiteral("x"));
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导出!")) << "no rows";
}

TEST(ReportRunner, KeepsItsConnectionButReadsTheDatabaseOpenAtEachRun)
{
    TestDatabase first, second;
    second.exec(QStringLiteral("insert into 客户(编码,公司名) values('1','甲')"));
    // The runner keeps one connection but reads whichever database first's connection has open at
    // each start. The last line reopens first's own source.
    ReportRunner runner(first.data());
    ReportJob job;
    job.select = {QStringLiteral("select 公司名 from 客户"), {}};
    job.columns = {textColumn(QStringLiteral("公司名"))};
    const auto rowsRead = [&] {
        EXPECT_TRUE(runner.start(job));
        runner.waitForFinished();
        ReportOutcome outcome = runner.takeOutcome();
        EXPECT_EQ(outcome.status, ReportOutcome::Status::Done) << outcome.error.detail.toStdString();
        return outcome.rows.rowCount();
    };
    EXPECT_EQ(rowsRead(), 0);
    first.exec(QStringLiteral("insert into 客户(编码,公司名) values('2','乙'),('3','丙')"));
    EXPECT_EQ(rowsRead(), 2) << "the kept connection sees what was written since";
    ASSERT_TRUE(first.data().open(second.data().source()));
    EXPECT_EQ(rowsRead(), 1) << "another database opened: the runner reads that one";
    ASSERT_TRUE(first.data().open(first.source()));
}
