// Lists on a server set after the server ended the program's session (a restart, a network cut): the next read
// connects again once, as the data module's other reads outside a transaction do; a server that takes no new
// connection is reported in words.
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperationLogForm.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The server ends the session of `data`; gives the ended backend.
int cutConnection(const Tdata &data)
{
    const int pid = data.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt();
    EXPECT_TRUE(testserver::endConnection(data).ok());
    return pid;
}

// Three log rows dated 2026-05-15, two of operator "1".
struct LogRows {
    LogRows()
    {
        for (const char *id : {"1", "1", "10"})
            db.exec(QStringLiteral("insert into 日志(日期,时间,工号,性质,操作内容) "
                                   "values('2026-05-15','08:00:00',?,'重要','登录')"),
                    {QString::fromLatin1(id)});
        EXPECT_TRUE(office.open(db.source()).ok());
    }
    TestDatabase db;
    Tdata office; // the back office's own connection, the one the server ends
};

} // namespace

TEST(LostConnectionLists, ARefreshedListConnectsAgainOnce)
{
    SERVER_ONLY();
    LogRows f;
    ScriptedPrompts prompts;
    FixedClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
    // 系统日志, the session ended, 刷新: the rows, no message
    foundation::OperationLogForm window(f.office);
    auto *grid = window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_EQ(grid->rowCount(), 3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int ended = cutConnection(f.office);
        clickButton(window, "TBO16C");
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_NE(f.office.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt(), ended);
    }
}

// A list with values, read a page at a time: its reload, its next page, its totals over every row and a title's sort
// each connect again.
TEST(LostConnectionLists, ReloadNextPageTotalsAndSortConnectAgainOnce)
{
    SERVER_ONLY();
    LogRows f;
    f.db.exec(QStringLiteral("insert into 日志(日期,时间,工号,性质,操作内容) "
                             "select '2026-05-16','08:00:00','2','重要','查询' from generate_series(1,600)"));
    SqlListModel list;
    const QString sql = QStringLiteral("select 工号,操作内容 from 日志 where 性质=? order by 工号");
    ASSERT_TRUE(list.load(f.office, sql, {QStringLiteral("重要")}).ok());
    ASSERT_TRUE(list.canFetchMore());
    int firstPage = 0;
    const struct {
        const char *name;
        std::function<bool()> read;
    } steps[] = {
        {"reload", [&] { return list.reload(f.office).ok() && (firstPage = list.rowCount()) > 0; }},
        {"next page",
         [&] {
             list.fetchMore();
             return list.rowCount() > firstPage;
         }},
        {"totals", [&] { return list.totals({}).valueOr({}).count == 603; }},
        {"sort", [&] { return list.sortBy(QStringLiteral("工号"), Qt::DescendingOrder).ok() && list.rowCount() > 0; }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        cutConnection(f.office);
        EXPECT_TRUE(step.read());
    }
    EXPECT_EQ(list.valueAt(0, QStringLiteral("工号")).toString(), QStringLiteral("2"));
}

// A list read before another action connected again (the server ended the session meanwhile): it scrolls, reads its
// next page, sorts, counts, refreshes and is cleared as a closing window clears it, holding nothing of the connection
// that went.
TEST(LostConnectionLists, AListReadBeforeAnotherActionConnectedAgainLivesOn)
{
    SERVER_ONLY();
    LogRows f;
    f.db.exec(QStringLiteral("insert into 日志(日期,时间,工号,性质,操作内容) "
                             "select '2026-05-16','08:00:00','2','重要','查询' from generate_series(1,600)"));
    SqlListModel list;
    ASSERT_TRUE(list.load(f.office, QStringLiteral("select 工号,操作内容 from 日志 where 性质=? order by 工号"),
                          {QStringLiteral("重要")})
                    .ok());
    ASSERT_TRUE(list.canFetchMore());
    const int firstPage = list.rowCount();
    const struct {
        const char *name;
        std::function<bool()> act;
    } steps[] = {
        {"scroll", [&] { return list.data(list.index(firstPage - 1, 1)).toString() == QStringLiteral("查询"); }},
        {"next page",
         [&] {
             list.fetchMore();
             return list.rowCount() > firstPage;
         }},
        {"sort", [&] { return list.sortBy(QStringLiteral("工号"), Qt::DescendingOrder).ok() && list.rowCount() > 0; }},
        {"totals", [&] { return list.totals({}).valueOr({}).count == 603; }},
        {"refresh", [&] { return list.reload(f.office).ok() && list.rowCount() > 0; }},
        {"close",
         [&] {
             list.clear();
             return list.rowCount() == 0 && list.columnCount() == 0;
         }},
        {"open again", [&] { return list.reload(f.office).ok() && list.rowCount() > 0; }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const int ended = cutConnection(f.office);
        // another action finds the connection lost and makes a new one
        ASSERT_NE(f.office.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt(), ended);
        EXPECT_TRUE(step.act());
    }
}

// While the set's database takes no new connection the list says so, as an opening does: no driver's text, no English.
TEST(LostConnectionLists, ALostConnectionThatCannotBeMadeAgainIsSaidInWords)
{
    SERVER_ONLY();
    LogRows f;
    SqlListModel list;
    ASSERT_TRUE(
        list.load(f.office, QStringLiteral("select 工号 from 日志 where 性质=?"), {QStringLiteral("重要")}).ok());
    const QString database = f.db.source().database;
    ASSERT_TRUE(
        testserver::maintenanceStatement(QStringLiteral("alter database \"%1\" allow_connections false").arg(database))
            .ok());
    cutConnection(f.office);
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        Result<void> failed = list.reload(f.office);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
        QString shown = failed.error().message + failed.error().detail;
        EXPECT_TRUE(shown.contains(QStringLiteral("暂不接受连接"))) << shown.toStdString();
        for (const QString &name : {f.db.source().host, database, f.db.source().user})
            shown.remove(name);
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        EXPECT_EQ(list.rowCount(), 3); // the rows read before stay
    }
    ASSERT_TRUE(
        testserver::maintenanceStatement(QStringLiteral("alter database \"%1\" allow_connections true").arg(database))
            .ok());
    EXPECT_TRUE(list.reload(f.office).ok());
}

// A list whose next page cannot be read says so in words once and keeps its rows; the next scroll to its end (Ctrl+End
// where the grid already shows its last row) reads that page. On the server the session ends while the server takes no
// new connection; on SQLite a row's value cannot be read until it is mended.
TEST(LostConnectionLists, APageThatCannotBeReadIsSaidAndReadAtTheNextScroll)
{
    TestDatabase db;
    const bool server = testserver::enabled();
    db.exec(QStringLiteral("create table 页行(n integer primary key, v integer)"));
    db.exec(QStringLiteral("insert into 页行(n,v) with recursive r(n) as (select 1 union all select n+1 from r where "
                           "n<600) select n,n from r"));
    const auto allowConnections = [&db](bool allow) {
        return testserver::maintenanceStatement(QStringLiteral("alter database \"%1\" allow_connections %2")
                                                    .arg(db.source().database, QVariant(allow).toString()))
            .ok();
    };
    if (!server) db.exec(QStringLiteral("update 页行 set v=-9223372036854775807-1 where n=400")); // abs() overflows
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    ScriptedPrompts prompts;
    SqlListModel list;
    ASSERT_TRUE(list.load(office, QStringLiteral("select n,abs(v) as v from 页行 order by n")).ok());
    DataGrid grid;
    grid.setModel(&list);
    grid.resize(400, 300);
    grid.show();
    ASSERT_EQ(grid.rowCount(), 256);
    if (server) {
        ASSERT_TRUE(allowConnections(false));
        cutConnection(office);
    }
    clickCell(grid.view(), 0, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.rowCount(), 256);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(server ? prompts.last().contains(QStringLiteral("暂不接受连接"))
                       : prompts.last().startsWith(QStringLiteral("数据库操作失败")))
        << prompts.last().toStdString();

    if (server)
        ASSERT_TRUE(allowConnections(true));
    else
        db.exec(QStringLiteral("update 页行 set v=400 where n=400"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(grid.rowCount(), 400);
    EXPECT_EQ(list.valueAt(399, QStringLiteral("v")).toInt(), 400);
    EXPECT_EQ(prompts.shown.size(), 1);
}
