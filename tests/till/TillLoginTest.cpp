/*
 * Tests the till's two login gates on a fresh database per case. checkOperatorLogin with
 * till::tillShiftRule admits an operator only if no handover exists, the newest handover's
 * receiver is empty, or that receiver's name matches the operator's. till::admitCashier then
 * checks the POS right and the till defaults, reporting a refusal as text rather than as an error.
 * Refusals are compared as exact strings.
 */
#include "foundation/logic/operators/OperatorLogin.h"
#include "tests/support/TestDatabase.h"
#include "till/logic/ShiftRule.h"
#include "till/logic/TillAdmission.h"

#include <gtest/gtest.h>

namespace {

// 002 and 003 share a name, so the shift rule must match names and not numbers. Only 001 has a
// password. 001 and 947 are given no right.
struct TillOperators {
    TestDatabase db;
    TillOperators()
    {
        db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"));
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("secret"));
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")});
        db.addOperator(QStringLiteral("003"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")});
    }
    // Every handover row has the same giver; only its moment and receiver vary between cases.
    void handover(const QString &at, const QString &to)
    {
        db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option) values(?,'王收银',?)"),
                {at, to});
    }
};

// %1 appears twice in the text, and arg fills both places with the receiver.
QString refusalFor(const QString &receiver)
{
    return QStringLiteral("上一个用户：%1 还没有 [交班] ，你暂时不能进入POS销售,请用 %1 账户进入[交班]后再进入销售!")
        .arg(receiver);
}

} // namespace

TEST(TillShiftRule, AdmitsOnlyTheReceiverOfTheNewestHandover)
{
    const struct {
        const char *name;
        QList<std::pair<QString, QString>> handovers; // moment, receiver, in the order written
        QString number;
        QString refusal; // empty: admitted
    } cases[] = {
        {"no handover yet", {}, "002", ""},
        {"handed to the same name", {{"2026-12-09 14:00:00", "李收银"}}, "002", ""},
        {"another operator of the same name passes", {{"2026-12-09 14:00:00", "李收银"}}, "003", ""},
        {"handed to another name", {{"2026-12-09 14:00:00", "张经理"}}, "002", refusalFor("张经理")},
        {"the newest row counts, not the last written",
         {{"2026-12-09 21:00:00", "张经理"}, {"2026-12-09 14:00:00", "李收银"}},
         "002",
         refusalFor("张经理")},
        {"empty receiver", {{"2026-12-09 14:00:00", ""}}, "002", ""},
        {"two rows in one second: the later row",
         {{"2026-12-09 14:00:00", "李收银"}, {"2026-12-09 14:00:00", "张经理"}},
         "002",
         refusalFor("张经理")},
        {"947 is not exempt", {{"2026-12-09 14:00:00", "李收银"}}, "947", refusalFor("李收银")},
    };
    // Each case builds its own TillOperators inside the loop, so no handover rows carry over from
    // one case to the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TillOperators f;
        for (const auto &[at, to] : c.handovers)
            f.handover(at, to);
        Result<OperatorIdentity> who = checkOperatorLogin(f.db.data(), c.number, QString(), till::tillShiftRule());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(who.ok()) << who.error().message.toStdString();
        } else {
            // ASSERT stops the case on a success, so error() is never read from a successful
            // Result.
            ASSERT_FALSE(who.ok());
            EXPECT_EQ(who.error().message, c.refusal);
        }
    }
    // The newest handover goes to 张经理, the name of 001. So with the right password 001 passes, and
    // with a wrong one the refusal must be the password text rather than the shift text.
    TillOperators f;
    f.handover(QStringLiteral("2026-12-09 14:00:00"), QStringLiteral("张经理"));
    // the password is checked first: a wrong one never reaches the shift rule
    EXPECT_EQ(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("x"), till::tillShiftRule())
                  .error()
                  .message,
              wrongPasswordText());
    EXPECT_TRUE(
        checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret"), till::tillShiftRule()).ok());
}

TEST(TillAdmission, ChecksTheRightThenTheTillDefaultsInOrder)
{
    const QString noRight = QStringLiteral("此工号没有权限进入前台收银操作!");
    const QString noLocation = QStringLiteral("请先在后台[POS销售默认参数设置]-设置前台销售扣库仓库资料!");
    const QString noAccount = QStringLiteral("请先在后台[POS销售默认参数设置]设置收款去向!");
    const struct {
        const char *name;
        QString number;
        bool row;
        QString location, account;
        QString refusal;
    } cases[] = {
        {"cashier with the right", "002", true, "门店", "现金", ""},
        {"947 needs no right", "947", true, "门店", "现金", ""},
        {"no right", "001", true, "门店", "现金", noRight},
        {"no right comes before missing defaults", "001", false, "", "", noRight},
        {"no 商场POS row", "002", false, "", "", noAccount},
        {"location not in 货位, account set", "002", true, "后仓", "现金", noLocation},
        {"empty 收款去向", "002", true, "门店", "", noAccount},
        {"empty POS仓库", "002", true, "", "现金", noLocation},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TillOperators f;
        f.db.exec(QStringLiteral("insert into 货位(货位名称) values('门店')"));
        // This 销售管理 row holds valid values, so passing cases show the check reads the 商场POS row
        // and not this one.
        f.db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('销售管理','门店','现金')"));
        // When no 商场POS row exists, both defaults are missing and the expected refusal is
        // noAccount. Together with the empty-POS仓库 case, this shows the account is checked before
        // the location.
        if (c.row)
            f.db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS',?,?)"),
                      {c.location, c.account});
        Result<till::Admission> admitted = till::admitCashier(f.db.data(), c.number);
        // A refusal still comes back as ok(); only a failed query makes the Result fail.
        ASSERT_TRUE(admitted.ok()) << admitted.error().detail.toStdString();
        EXPECT_EQ(admitted->message, c.refusal);
        // The refusal enum is None exactly when the message is empty.
        EXPECT_EQ(admitted->refusal == till::AdmissionRefusal::None, c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(admitted->defaults.TillLocation, c.location);
            EXPECT_EQ(admitted->defaults.TillReceiveAccount, c.account);
        }
    }
}
