/*
 * Tests member saving. checkMemberSave decides between insert and update or refuses the entry, and
 * insertMember and updateMember repeat the same checks themselves. deleteMember removes a member
 * together with its points history, and the two member discounts are replaced as a pair. Refusals
 * are proven harmless by comparing a text snapshot of every member row, and the log row count,
 * before and after.
 */
#include "masterdata/logic/MemberSave.h"
#include "masterdata/logic/MemberDiscounts.h"
#include "tests/masterdata/MemberTestData.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// Two members with balances and one history row, so a refused save can show that nothing moved.
struct MemberFile {
    TestDatabase db;
    LoggedInOperator login{db};
    MemberFile()
    {
        addMember(db, QStringLiteral("ZXM"), QStringLiteral("周小梅"), QStringLiteral("88000001"), 120, 50);
        addMember(db, QStringLiteral("WDW"), QStringLiteral("吴大伟"), QStringLiteral("88000002"), 560, 100);
        // The history row belongs to the first member, so a delete can be seen to take it along.
        db.exec(QStringLiteral("insert into 积分兑换明细(spname,jf_cou,rh_hycard) values('环保购物袋',50,'88000001')"));
    }
    // Joins code, name, card, points and stored value of every member into one string. Ordering by
    // the dialect's insertion order keeps two reads of unchanged data identical. A failed query
    // yields an empty string.
    QString snapshot()
    {
        Result<QStringList> rows = db.data().column(
            QStringLiteral("select 快捷码||'|'||持卡人姓名||'|'||卡号||'|'||邮编||'|'||购物目的 from 会员 order by %1")
                .arg(db.data().dialect().insertionOrder()));
        return rows ? rows->join(QLatin1Char(';')) : QString();
    }
};

} // namespace

// The padded code " LXH " is saved trimmed. The new member starts with 0 points and 0 stored
// value, and 会员售价 takes the entry's discount type. One log row names the member and operator 001.
TEST(MemberSave, NewMemberStartsWithZeroBalancesAndALogRow)
{
    MemberFile f;
    const TMember entry = memberEntry(QStringLiteral(" LXH "), QStringLiteral("李小花"), QStringLiteral("88000003"));
    ASSERT_EQ(*checkMemberSave(f.db.data(), entry, QString()), MemberSaveKind::Insert);
    ASSERT_TRUE(insertMember(f.db.data(), f.login.by, entry).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("会员"),
                         QStringLiteral("快捷码='LXH' and 邮编=0 and 购物目的=0 and 会员售价='黄金会员折扣'")),
              1);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"),
                         QStringLiteral("操作内容='新增加会员信息资料,新增加的会员名是:李小花' and 工号='001'")),
              1);
}

// An empty editedCard means a new member; otherwise it is the card of the member being changed.
// checkMemberSave and the matching save call must refuse with the same message, and the members
// and log must stay untouched.
TEST(MemberSave, RefusedSavesChangeNothing)
{
    struct Case {
        const char *name;
        TMember entry;
        QString editedCard;
        QString message;
    };
    TMember missingPhone = memberEntry(QStringLiteral("LXH"), QStringLiteral("李小花"), QStringLiteral("88000003"));
    // Two spaces count as an empty phone, so values are trimmed before the required-field check.
    missingPhone.phone = QStringLiteral("  ");
    TMember badType = memberEntry(QStringLiteral("LXH"), QStringLiteral("李小花"), QStringLiteral("88000003"));
    badType.discountType = QStringLiteral("钻石会员折扣");
    // The fifth case edits member 88000001 but gives it the code WDW, which the second member
    // holds. The last case edits card 88000077, which no member has.
    const Case cases[] = {
        {"a required box is empty", missingPhone, {}, memberMissingDataMessage()},
        {"an unknown discount type",
         badType,
         {},
         QStringLiteral("会员打折类型只能是\"普通会员折扣\"或\"黄金会员折扣\"!")},
        {"a new member with an existing 快捷码 never overwrites that member",
         memberEntry(QStringLiteral("ZXM"), QStringLiteral("别人"), QStringLiteral("88000009")),
         {},
         memberDuplicateCodeMessage()},
        {"a new member with a card another member holds",
         memberEntry(QStringLiteral("NEW"), QStringLiteral("别人"), QStringLiteral("88000002")),
         {},
         memberDuplicateCardMessage()},
        {"a changed member taking another member's 快捷码",
         memberEntry(QStringLiteral("WDW"), QStringLiteral("周小梅"), QStringLiteral("88000001")),
         QStringLiteral("88000001"), memberDuplicateCodeMessage()},
        {"a changed member that was deleted meanwhile",
         memberEntry(QStringLiteral("XX"), QStringLiteral("某人"), QStringLiteral("88000077")),
         QStringLiteral("88000077"), QStringLiteral("没有找到此会员!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemberFile f;
        const QString before = f.snapshot();
        const Result<MemberSaveKind> checked = checkMemberSave(f.db.data(), c.entry, c.editedCard);
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().message, c.message);
        // The call is chosen the same way the window decides: no edited card means insert.
        const Result<void> saved = c.editedCard.isEmpty()
                                       ? insertMember(f.db.data(), f.login.by, c.entry)
                                       : updateMember(f.db.data(), f.login.by, c.entry, c.editedCard);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().message, c.message);
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
    }
}

// Keeping its own code ZXM during a change is not a duplicate. Balances changed elsewhere must
// survive the save, and the card itself can never change.
TEST(MemberSave, ChangeKeepsCardAndBalancesAndMayKeepItsOwnCode)
{
    MemberFile f;
    TMember entry = memberEntry(QStringLiteral("ZXM"), QStringLiteral("周晓梅"), QStringLiteral("88000001"));
    ASSERT_EQ(*checkMemberSave(f.db.data(), entry, QStringLiteral("88000001")), MemberSaveKind::Update);
    // the till earns points while the window shows the member; the change must not undo them
    f.db.exec(QStringLiteral("update 会员 set 邮编=邮编+30, 购物目的=购物目的-20 where 卡号='88000001'"));
    ASSERT_TRUE(updateMember(f.db.data(), f.login.by, entry, QStringLiteral("88000001")).ok());
    EXPECT_EQ(f.db.value(QStringLiteral("select 持卡人姓名 from 会员 where 卡号='88000001'")).toString(),
              QStringLiteral("周晓梅"));
    // 120 + 30 = 150 points and 50 − 20 = 30 stored value remain, so updateMember writes neither
    // balance from the entry.
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 150);
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 30);
    EXPECT_EQ(f.db.value(QStringLiteral("select 持卡人姓名 from 会员 where 卡号='88000002'")).toString(),
              QStringLiteral("吴大伟"));

    // updateMember refuses a card different from editedCard, since the card identifies which
    // member is being changed.
    entry.cardNumber = QStringLiteral("88000005");
    const Result<void> recarded = updateMember(f.db.data(), f.login.by, entry, QStringLiteral("88000001"));
    ASSERT_FALSE(recarded.ok());
    EXPECT_EQ(recarded.error().message, QStringLiteral("会员卡号不能修改!"));
}

// The extra history row belongs to the second member. Deleting the first member removes its own
// row only, leaves one row in total and writes no log row.
TEST(MemberSave, DeleteRemovesOnlyThatMemberAndItsHistory)
{
    MemberFile f;
    f.db.exec(QStringLiteral("insert into 积分兑换明细(spname,jf_cou,rh_hycard) values('积分调整',80,'88000002')"));
    ASSERT_TRUE(deleteMember(f.db.data(), f.login.by, QStringLiteral("88000001")).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("会员")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细"), QStringLiteral("rh_hycard='88000002'")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);

    // A second delete of the same card finds nothing and reports it rather than succeeding
    // silently.
    const Result<void> again = deleteMember(f.db.data(), f.login.by, QStringLiteral("88000001"));
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, QStringLiteral("当前无资料可删除！"));
}

// With no discount rows the load returns "0.0" for both types. Stored values come back with two
// decimals, for example ".95" as "0.95".
TEST(MemberDiscountSetting, BadValueLeavesTheOldDiscounts)
{
    TestDatabase db;
    const OperatorContext by = db.actor({QStringLiteral("会员折扣设置")});
    Result<MemberDiscountTexts> empty = loadMemberDiscounts(db.data());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->gold, QStringLiteral("0.0"));
    EXPECT_EQ(empty->normal, QStringLiteral("0.0"));

    ASSERT_TRUE(replaceMemberDiscounts(db.data(), by, QStringLiteral("0.9"), QStringLiteral(".95")).ok());
    // Each pair must be refused: an empty box, text, 0, 1.5, two dots, a negative value and
    // exponent form.
    const char *bad[][2] = {{"", "0.9"},    {"0.8", ""},      {"abc", "0.9"},  {"0", "0.9"},
                            {"0.8", "1.5"}, {"0.9.1", "0.9"}, {"-0.5", "0.9"}, {"1e-1", "0.9"}};
    for (const auto &values : bad) {
        SCOPED_TRACE(std::string(values[0]) + " / " + values[1]);
        const Result<void> done =
            replaceMemberDiscounts(db.data(), by, QString::fromUtf8(values[0]), QString::fromUtf8(values[1]));
        ASSERT_FALSE(done.ok());
        Result<MemberDiscountTexts> kept = loadMemberDiscounts(db.data());
        EXPECT_EQ(kept->gold, QStringLiteral("0.90"));
        EXPECT_EQ(kept->normal, QStringLiteral("0.95"));
        // The table keeps exactly two rows, one per discount type.
        EXPECT_EQ(db.count(QStringLiteral("会员活动")), 2);
    }

    // a failure after the old rows are deleted brings them back
    db.exec(
        QStringLiteral("create temp trigger fail_discount before insert on 会员活动 when new.会员类型='普通会员折扣' "
                       "begin select raise(abort,'injected'); end"));
    // The trigger rejects only the 普通会员折扣 row, so the replacement fails part-way. The gold value
    // and both old rows must still be there afterwards.
    ASSERT_FALSE(replaceMemberDiscounts(db.data(), by, QStringLiteral("0.7"), QStringLiteral("0.8")).ok());
    EXPECT_EQ(loadMemberDiscounts(db.data())->gold, QStringLiteral("0.90"));
    EXPECT_EQ(db.count(QStringLiteral("会员活动")), 2);
}
