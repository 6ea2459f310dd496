/*
 * Tests the query and change functions behind the operation-log, sales-site and shift-handover
 * viewers against a TestDatabase. operationLogStatement and shiftHandoverStatement build SQL text
 * and fill a values list with the bound parameters, and SqlListModel::load then runs that
 * statement. The same list goes to both calls and is cleared before it is reused. LogFixture seeds
 * six log rows and a logged-in operator, and its destructor resets the login state. The change
 * functions take an OperatorContext from db.actor and return Result values whose error messages
 * are checked word for word.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/OperationLogQuery.h"
#include "foundation/logic/operators/SalesSites.h"
#include "foundation/logic/operators/ShiftHandoverQuery.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Owns the database and a fixed clock for one log test and sets a logged-in operator. The
// destructor restores a default LoginState because loginState() outlives the fixture.
struct LogFixture {
    TestDatabase db;
    // The clock is fixed so nothing here depends on the real current date.
    FixedClock clock{QDateTime(QDate(2026, 5, 31), QTime(18, 0))};
    LogFixture()
    {
        // Six rows over operators 1, 10 and 21 and two natures. The last row lies in the month
        // after the one most queries cover, so it shows only when a range reaches it.
        const char *rows[][3] = {
            {"2026-05-01", "1", "重要"},  {"2026-05-01", "10", "一般"}, {"2026-05-10", "1", "一般"},
            {"2026-05-10", "21", "重要"}, {"2026-05-20", "1", "重要"},  {"2026-06-01", "1", "重要"},
        };
        // The bound values go in date, nature, operator order, so r[2] is passed before r[1].
        for (const auto &r : rows)
            db.exec(QStringLiteral(
                        "insert into 日志(日期,时间,操作员,操作内容,性质,工号) values(?,'08:00:00','某人','事',?,?)"),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[2]), QString::fromUtf8(r[1])});
        loginState().UserOrd = QStringLiteral("947");
        loginState().UserName = QStringLiteral("系统管理员");
    }
    ~LogFixture() { loginState() = LoginState(); }
    // Builds the statement for f, loads it, and fetches every row so rowCount is the full count
    // and not only a first batch.
    int listed(const OperationLogFilter &f)
    {
        QVariantList values;
        SqlListModel model;
        EXPECT_TRUE(model.load(db.data(), operationLogStatement(f, values), values).ok());
        model.fetchAll();
        return model.rowCount();
    }
};

} // namespace

TEST(OperationLogViewer, FiltersByDatesOperatorAndNature)
{
    LogFixture f;
    const QDate may1(2026, 5, 1), may20(2026, 5, 20);
    // Expected counts from the seeded rows. The range from the first to the twentieth of the month
    // holds five rows. Operator 1 matches three of them exactly, not 10 or 21. The nature 重要
    // matches three. A one-day range keeps both rows of that day because both ends are included. A
    // reversed range gives none, and 全部 in a box counts as no filter.
    struct Case {
        const char *name;
        OperationLogFilter filter;
        int rows;
    } cases[] = {
        {"everything in May, empty boxes", {may1, may20, {}, {}}, 5},
        {"全部 in both boxes", {may1, may20, QStringLiteral("全部"), QStringLiteral("全部")}, 5},
        {"operator 1 only, not 10 or 21", {may1, may20, QStringLiteral("1"), {}}, 3},
        {"nature 重要", {may1, may20, {}, QStringLiteral("重要")}, 3},
        {"both ends included", {may1, may1, {}, {}}, 2},
        {"start after end lists nothing", {may20, may1, {}, {}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.listed(c.filter), c.rows);
    }
    // A fresh load checks the titles the statement gives: column 0 is the date title and column 6
    // the nature title.
    QVariantList values;
    SqlListModel model;
    ASSERT_TRUE(model.load(f.db.data(), operationLogStatement({may1, may20, {}, {}}, values), values).ok());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("操作日期"));
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("操作重要性"));
}

TEST(OperationLogViewer, DeletesOneOperatorsRowsExactly)
{
    LogFixture f;
    // The acting operator holds the 查看系统日志 right.
    const OperatorContext by = f.db.actor({QStringLiteral("查看系统日志")});
    // Deleting operator 1 over that month removes its three rows in range. Its row in the next
    // month and all rows of 10 and 21 stay, as the counts below check.
    Result<int> deleted =
        deleteOperationLog(f.db.data(), by, {QDate(2026, 5, 1), QDate(2026, 5, 31), QStringLiteral("1"), {}});
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(*deleted, 3);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("工号='1'")), 1) << "the June row is outside the range";
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("工号 in ('10','21')")), 2);

    // a failing delete keeps every row
    f.db.exec(
        QStringLiteral("create temp trigger fail_del before delete on 日志 begin select raise(abort,'injected'); end"));
    // The temp trigger aborts any delete on 日志, so this whole-year delete with no operator filter
    // fails. The count taken before must be unchanged, showing a failed delete leaves every row.
    const int before = f.db.count(QStringLiteral("日志"));
    EXPECT_FALSE(deleteOperationLog(f.db.data(), by, {QDate(2026, 1, 1), QDate(2026, 12, 31), {}, {}}).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), before);
}

TEST(SalesSites, AddChangeDeleteAndRefusals)
{
    TestDatabase db;
    const OperatorContext by = db.actor({QStringLiteral("连锁站点增设")});
    // The name is given with spaces around it and stored trimmed. That is why the duplicate case
    // below, written without spaces, is refused.
    ASSERT_TRUE(
        addSalesSite(db.data(), by, {QStringLiteral(" 总店 "), QStringLiteral("门店"), QStringLiteral("一号仓库"), {}})
            .ok());
    // Refusals: a name that is blank after trimming, a name already in use, and a name over four
    // characters. Each must fail with its exact message.
    struct Case {
        const char *name;
        QString site;
        QString message;
    } refused[] = {
        {"empty", QStringLiteral("  "), QStringLiteral("站点名称不能为空!")},
        {"duplicate", QStringLiteral("总店"), QStringLiteral("已经有此站点了，请用其它的站点名!")},
        {"over four characters", QStringLiteral("城东第一分店"), QStringLiteral("站点名称最多只能是4个汉字!")},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        Result<void> r = addSalesSite(db.data(), by, {c.site, {}, {}, {}});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
    }
    // The site is named first and the new values follow; the third field is 管理人员, read back below
    // as 门店.
    ASSERT_TRUE(changeSalesSite(
                    db.data(), by,
                    {QStringLiteral("总店"), QStringLiteral("旗舰店"), QStringLiteral("门店"), QStringLiteral("备")})
                    .ok());
    EXPECT_EQ(db.value(QStringLiteral("select 管理人员 from 站点 where 站点名称='总店'")).toString(),
              QStringLiteral("门店"));
    ASSERT_TRUE(deleteSalesSite(db.data(), by, QStringLiteral("总店")).ok());
    // Deleting the same site twice makes the second call fail, and changing a deleted site fails
    // too.
    EXPECT_FALSE(deleteSalesSite(db.data(), by, QStringLiteral("总店")).ok()) << "a site already gone is reported";
    EXPECT_FALSE(changeSalesSite(db.data(), by, {QStringLiteral("总店"), {}, {}, {}}).ok());
}

TEST(ShiftHandoverViewer, ListsWholeDaysNewestFirstWithTheTillsFloats)
{
    TestDatabase db;
    // Five handovers around midnight at both ends of the two queried days. The first and last lie
    // one second outside the range, so three rows are listed.
    const char *times[] = {"2026-05-09 23:59:59", "2026-05-10 00:00:00", "2026-05-10 13:30:00", "2026-05-11 23:59:59",
                           "2026-05-12 00:00:00"};
    // takings rises 100, 200, 300 and so on per row, and jb_xianjin is always takings plus 150.
    double takings = 100;
    for (const char *t : times) {
        db.exec(QStringLiteral(
                    "insert into "
                    "jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_shoukuan,jb_xianjin,byje,jb_byje,jb_hbyje) "
                    "values(?,'甲','乙',?,?,0,200,150)"),
                {QString::fromLatin1(t), takings, takings + 150});
        takings += 100;
    }
    QVariantList values;
    SqlListModel model;
    // The range covers whole days, from the start date's midnight through the end date's last
    // second.
    ASSERT_TRUE(
        model.load(db.data(), shiftHandoverStatement(QDate(2026, 5, 10), QDate(2026, 5, 11), values), values).ok());
    model.fetchAll();
    ASSERT_EQ(model.rowCount(), 3);
    // Rows come newest first: the end day's last second is row 0 and the start day's midnight is
    // row 2.
    EXPECT_EQ(model.valueAt(0, QStringLiteral("交班时间")).toString(), QStringLiteral("2026-05-11 23:59:59"));
    EXPECT_EQ(model.valueAt(2, QStringLiteral("交班时间")).toString(), QStringLiteral("2026-05-10 00:00:00"));
    // jb_hbyje is the float the shift started with, jb_byje the one left for the next cashier
    EXPECT_DOUBLE_EQ(model.valueAt(0, QStringLiteral("上班备用金")).toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(model.valueAt(0, QStringLiteral("接班备用金")).toDouble(), 200.0);

    // The statement appends its parameters, so the list is emptied before the second load.
    values.clear();
    // A start after the end must still load without error, just with no rows.
    ASSERT_TRUE(
        model.load(db.data(), shiftHandoverStatement(QDate(2026, 5, 12), QDate(2026, 5, 10), values), values).ok());
    EXPECT_EQ(model.rowCount(), 0) << "a start after the end lists nothing";
}
