/*
 * Drives the member windows and dialogs through their named child widgets: text is set into boxes
 * and buttons are clicked. ScriptedPrompts records every question and message, and the tests
 * assert on that record and on the database. whenOpen registers a handler that works inside a
 * dialog opened by a later click, so it is set up before that click. Each test builds a MemberShop
 * fixture with a fixed clock, one member holding 170 points and 50 stored value, and two gifts.
 */
#include "masterdata/windows/MemberWindows.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "masterdata/logic/MemberListModel.h"
#include "masterdata/logic/PointsGiftListModel.h"
#include "masterdata/logic/PointsHistoryModel.h"
#include "masterdata/windows/MemberForm.h"
#include "masterdata/windows/MemberTopUpDialog.h"
#include "masterdata/windows/PointsAdjustmentDialog.h"
#include "masterdata/windows/PointsGiftDialog.h"
#include "masterdata/windows/PointsGiftListForm.h"
#include "masterdata/windows/PointsHistoryLookup.h"
#include "masterdata/windows/PointsRedemptionDialog.h"
#include "tests/masterdata/MemberTestData.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace masterdata;

namespace {

struct MemberShop {
    FixedClock clock{QDateTime(QDate(2025, 1, 10), QTime(9, 30))};
    ScriptedPrompts prompts;
    TestDatabase db;
    LoggedInOperator login{db};
    MemberShop()
    {
        addMember(db, QStringLiteral("ZXM"), QStringLiteral("周小梅"), QStringLiteral("88000001"), 170, 50);
        // The bag is inserted before the umbrella, so the gift list tests take row 1 to be the
        // umbrella.
        db.exec(QStringLiteral(
            "insert into 积分兑换表(spname,jf_cou,\"C_memo\") values('环保购物袋',50,''),('雨伞',300,'限一把')"));
    }
};

// Looks a widget up by object name and records a non-fatal failure naming it when absent.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void type(QWidget &w, const char *name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

// Returns -1 when no list row has the card, which the delete check uses to show the row is gone.
int rowOfCard(MemberForm &window, const QString &card)
{
    for (int r = 0; r < window.memberList()->rowCount(); ++r)
        if (window.memberList()->valueAt(r, QStringLiteral("卡号")).toString() == card) return r;
    return -1;
}

} // namespace

// Right after showing, all eleven entry boxes are disabled and empty, with one member already
// listed.
TEST(MemberWindow, OpensWithItsDisabledBoxesEmpty)
{
    MemberShop f;
    MemberForm window(f.db.data());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(window.memberList()->rowCount(), 1);
    for (const char *name :
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"}) {
        SCOPED_TRACE(name);
        auto *box = child<QLineEdit>(window, name);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->text(), QString());
    }
}

// Walks one window through adding a member, refusing a duplicate code, changing a member, topping
// up, setting discounts, deleting, and refusing a points dialog without the right.
TEST(MemberWindow, AddsChangesTopsUpAndSetsDiscounts)
{
    MemberShop f;
    MemberForm window(f.db.data());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("会员信息管理"));
    ASSERT_EQ(window.memberList()->rowCount(), 1);
    MemberListModel *list = window.memberList();
    // The list shows stored value with two decimals, and column 9 carries its own caption.
    EXPECT_EQ(list->data(list->index(0, list->columnIndex(QStringLiteral("购物目的")))).toString(),
              QStringLiteral("50.00"));
    EXPECT_EQ(list->headerData(9, Qt::Horizontal).toString(), QStringLiteral("会员卡账上余额"));

    clickButton(window, "SpeedButton7");
    // Edit8 and Edit10 are not typed, and Edit11 follows ComboBox2, as the next checks show. The
    // saved member must start with zero balances.
    const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit9"};
    const char *values[] = {"LXH", "李小花", "身份证9", "13900000009", "06-01", "88000009", "幸福路1号", "普通"};
    for (int i = 0; i < 8; ++i)
        type(window, boxes[i], QString::fromUtf8(values[i]));
    child<QComboBox>(window, "ComboBox1")->setCurrentText(QStringLiteral("女"));
    child<QComboBox>(window, "ComboBox2")->setCurrentText(QStringLiteral("黄金会员折扣"));
    EXPECT_EQ(child<QLineEdit>(window, "Edit11")->text(), QStringLiteral("黄金会员折扣"));
    // Saving asks one question and then reports success; the row gets the combo's sex and zero
    // balances.
    clickButton(window, "SpeedButton5");
    EXPECT_EQ(f.prompts.questions, QStringList{QStringLiteral("是否保存此会员？")});
    EXPECT_EQ(f.prompts.last(), QStringLiteral("保存成功！"));
    EXPECT_EQ(
        f.db.count(QStringLiteral("会员"), QStringLiteral("卡号='88000009' and 性别='女' and 邮编=0 and 购物目的=0")),
        1);

    // a new member typed with an existing 快捷码 is refused, not written over the existing one
    clickButton(window, "SpeedButton7");
    for (int i = 0; i < 8; ++i)
        type(window, boxes[i], QString::fromUtf8(values[i]));
    // The earlier values are reused but with the existing code ZXM and a fresh card, so only the
    // code collides.
    type(window, "Edit1", QStringLiteral("ZXM"));
    type(window, "Edit6", QStringLiteral("88000010"));
    child<QComboBox>(window, "ComboBox2")->setCurrentIndex(0);
    clickButton(window, "SpeedButton5");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("快捷码有相同的，请重输入快捷码!"));
    EXPECT_EQ(f.db.value(QStringLiteral("select 持卡人姓名 from 会员 where 快捷码='ZXM'")).toString(),
              QStringLiteral("周小梅"));

    // 开始, then a row click: the member is changed, its balances are not taken from the boxes
    clickButton(window, "SpeedButton7");
    clickButton(window, "SpeedButton4");
    // Selecting the row fills the boxes: Edit8 shows the points with two decimals, and the card
    // box becomes read-only so the card cannot be edited.
    window.findChild<DataGrid *>(QStringLiteral("DBGrid1"))->selectRow(rowOfCard(window, QStringLiteral("88000001")));
    EXPECT_EQ(child<QLineEdit>(window, "Edit8")->text(), QStringLiteral("170.00"));
    EXPECT_TRUE(child<QLineEdit>(window, "Edit6")->isReadOnly());
    type(window, "Edit2", QStringLiteral("周晓梅"));
    // 9999 typed into both balance boxes is ignored by the save; the member keeps 170 points and
    // 50 stored value.
    type(window, "Edit8", QStringLiteral("9999"));
    type(window, "Edit10", QStringLiteral("9999"));
    clickButton(window, "SpeedButton5");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("修改成功！"));
    EXPECT_EQ(f.db.value(QStringLiteral("select 持卡人姓名 from 会员 where 卡号='88000001'")).toString(),
              QStringLiteral("周晓梅"));
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 170);
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 50);

    // 会员卡充值 opens the top-up dialog for the current row
    auto *grid = window.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
    grid->selectRow(rowOfCard(window, QStringLiteral("88000001")));
    // The handler checks that RzEdit4 shows the current stored value, types 100 and confirms,
    // giving 50 + 100 = 150.
    whenOpen<MemberTopUpDialog>([](MemberTopUpDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("RzEdit4"))->text(), QStringLiteral("50.00"));
        d.findChild<QLineEdit *>(QStringLiteral("RzEdit5"))->setText(QStringLiteral("100"));
        d.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn1"))->click();
    });
    clickButton(window, "ToolButton1");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("充值成功!"));
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 150);

    // 会员打折设置: a bad value is refused and changes nothing; good values leave exactly two rows
    clickButton(window, "Button2");
    // Button2 shows the discount boxes loaded from the empty table. "9" as the other discount is
    // refused and writes no row; "0.95" then succeeds.
    EXPECT_EQ(child<QLineEdit>(window, "Edit12")->text(), QStringLiteral("0.0"));
    type(window, "Edit12", QStringLiteral("0.9"));
    type(window, "Edit13", QStringLiteral("9"));
    clickButton(window, "Button3");
    EXPECT_EQ(f.db.count(QStringLiteral("会员活动")), 0);
    type(window, "Edit13", QStringLiteral("0.95"));
    clickButton(window, "Button3");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("设置成功!"));
    EXPECT_EQ(f.db.count(QStringLiteral("会员活动"), QStringLiteral("会员类型='普通会员折扣' and 折扣=0.95")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("会员活动")), 2);

    // 删除 removes the current member and its points history
    f.db.exec(QStringLiteral("insert into 积分兑换明细(spname,jf_cou,rh_hycard) values('环保购物袋',50,'88000009')"));
    grid->selectRow(rowOfCard(window, QStringLiteral("88000009")));
    clickButton(window, "SpeedButton6");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("删除成功！"));
    EXPECT_EQ(f.db.count(QStringLiteral("会员"), QStringLiteral("卡号='88000009'")), 0);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细")), 0);
    EXPECT_EQ(rowOfCard(window, QStringLiteral("88000009")), -1);

    // the points dialogs need the right 会员折扣设置
    f.db.exec(QStringLiteral("update 权限密码 set 会员折扣设置='0'"));
    clickButton(window, "ToolButton2");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("对不起,当前账号没有权限操作本功能!"));
}

// With 会员折扣设置 revoked, an action reached through Return that checks it would leave a prompt. The
// empty prompt record shows Return in Edit1 started nothing, and Panel2 stays hidden. No push
// button may be default or autoDefault, so Return cannot fall through to one.
TEST(MemberWindow, EnterWalksTheBoxesAndOpensNoButton)
{
    MemberShop f;
    f.db.exec(QStringLiteral("update 权限密码 set 会员折扣设置='0'")); // 会员打折设置 would say so if clicked
    MemberForm window(f.db.data());
    window.show();
    clickButton(window, "SpeedButton7");
    auto *first = child<QLineEdit>(window, "Edit1");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.last().toStdString();
    EXPECT_FALSE(child<QWidget>(window, "Panel2")->isVisible());
    for (QPushButton *button : window.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
}

// Deleting asks once. When points or stored value remain, it asks a second question naming them,
// with stored value given to two decimals and points as stored, for example 12.5. Both questions
// default to No, so Enter keeps the member. The member is deleted only when every question is
// answered Yes.
TEST(MemberWindow, DeletingACardWithValueOrPointsAsksAgainNamingThem)
{
    const struct {
        const char *name;
        double points, storedValue;
        QList<bool> answers;
        const char *second; // null: no second question
        bool deleted;
    } cases[] = {
        {"value and points, No", 35, 100, {true, false}, "该会员卡上还有余额 100.00 元、积分 35，确定删除吗？", false},
        {"points only, Yes", 12.5, 0, {true, true}, "该会员卡上还有余额 0.00 元、积分 12.5，确定删除吗？", true},
        {"nothing left", 0, 0, {true}, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemberShop f;
        addMember(f.db, QStringLiteral("QM"), QStringLiteral("钱敏"), QStringLiteral("88000002"), c.points,
                  c.storedValue);
        MemberForm window(f.db.data());
        window.findChild<DataGrid *>(QStringLiteral("DBGrid1"))
            ->selectRow(rowOfCard(window, QStringLiteral("88000002")));
        f.prompts.answers = c.answers;
        f.prompts.defaultAnswer = false;
        clickButton(window, "SpeedButton6");
        QStringList expected{QStringLiteral("删除当前选择的会员资料吗？")};
        if (c.second) expected << QString::fromUtf8(c.second);
        EXPECT_EQ(f.prompts.questions, expected);
        EXPECT_EQ(f.prompts.questionsDefaultNo, expected) << "Enter keeps the member";
        EXPECT_EQ(f.db.count(QStringLiteral("会员"), QStringLiteral("卡号='88000002'")), c.deleted ? 0 : 1);
    }
}

TEST(TopUpDialog, AddsTheTypedAmountAfterTheQuestion)
{
    MemberShop f;
    MemberTopUpDialog dialog(f.db.data());
    // The arguments are name, card, points and stored value. RzEdit3 shows the points with two
    // decimals, the question quotes the card and the amount as typed, and the stored value becomes
    // 50 + 100.5 = 150.5.
    dialog.setMember(QStringLiteral("周小梅"), QStringLiteral("88000001"), 170, 50);
    EXPECT_EQ(child<QLineEdit>(dialog, "RzEdit3")->text(), QStringLiteral("170.00"));
    type(dialog, "RzEdit5", QStringLiteral("100.5"));
    clickButton(dialog, "RzBitBtn1");
    EXPECT_EQ(f.prompts.questions.value(0),
              QStringLiteral("警告! 请确认是否为会员卡号: 88000001 充值：现金[ 100.5 ]元?"));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("充值成功!"));
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 150.5);
}

// The card goes into the public RedeemCardNo field apart from setMember. Label7 shows the bag's
// cost of 50, Label8 the affordable quantity 170 / 50 → 3, and Label9 the points to use, 3 × 50 =
// 150. Quantity 4 is refused; 3 leaves 170 − 150 = 20 and writes one history row with member name
// and operator.
TEST(RedemptionDialog, ShowsAffordableItemsAndRedeems)
{
    MemberShop f;
    PointsRedemptionDialog dialog(f.db.data());
    dialog.setMember(QStringLiteral("周小梅"), 170);
    dialog.RedeemCardNo = QStringLiteral("88000001");
    auto *gifts = child<QComboBox>(dialog, "cb1");
    EXPECT_EQ(gifts->count(), 2);
    gifts->setCurrentText(QStringLiteral("环保购物袋"));
    EXPECT_EQ(child<QLabel>(dialog, "Label7")->text(), QStringLiteral("50"));
    EXPECT_EQ(child<QLabel>(dialog, "Label8")->text(), QStringLiteral("3"));
    type(dialog, "Edit3", QStringLiteral("4"));
    clickButton(dialog, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("对不起,积分不够兑换需要兑换的数量"));
    type(dialog, "Edit3", QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(dialog, "Label9")->text(), QStringLiteral("150"));
    clickButton(dialog, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("兑换成功!"));
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 20);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细"),
                         QStringLiteral("jf_cou=150 and rh_hyname='周小梅' and sys_option='张经理'")),
              1);
}

// Another user changes the gift's points after the dialog showed them: nothing is spent, and the dialog says why.
TEST(RedemptionDialog, SpendsWhatItShowedOrRefusesAChangedGift)
{
    MemberShop f;
    PointsRedemptionDialog dialog(f.db.data());
    dialog.setMember(QStringLiteral("周小梅"), 170);
    dialog.RedeemCardNo = QStringLiteral("88000001");
    child<QComboBox>(dialog, "cb1")->setCurrentText(QStringLiteral("环保购物袋"));
    type(dialog, "Edit3", QStringLiteral("3"));
    // Label9 proves 150 was on screen before the cost drops to 40. The click then compares it
    // against 3 × 40 = 120 and spends nothing.
    EXPECT_EQ(child<QLabel>(dialog, "Label9")->text(), QStringLiteral("150"));
    f.db.exec(QStringLiteral("update 积分兑换表 set jf_cou=40 where spname='环保购物袋'"));
    clickButton(dialog, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("兑换商品的消耗积分已经变动,请重新选择兑换商品!"));
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 170);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细")), 0);
}

// Typing 80 makes the balance 80, not 170 − 80 = 90. It is recorded as 积分调整 with 80 points.
TEST(AdjustmentDialog, TypedNumberBecomesTheBalance)
{
    MemberShop f;
    PointsAdjustmentDialog dialog(f.db.data());
    dialog.setMember(QStringLiteral("周小梅"), 170);
    dialog.AdjustCardNo = QStringLiteral("88000001");
    type(dialog, "Edit1", QStringLiteral("80"));
    clickButton(dialog, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("调整成功!"));
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 80);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细"), QStringLiteral("spname='积分调整' and jf_cou=80")), 1);
}

TEST(PointsHistoryWindow, ListsAndSearchesTheHistory)
{
    MemberShop f;
    f.db.exec(QStringLiteral(
        "insert into 积分兑换明细(spname,jf_cou,rh_date,rh_hyname,rh_hycard) values "
        "('环保购物袋',50,'2025-01-02','周小梅','88000001'),('积分调整',80,'2025-01-03','吴大伟','88000002')"));
    PointsHistoryLookup window(f.db.data());
    EXPECT_EQ(window.history()->rowCount(), 2);
    // The footer of column 兑换的商品 shows the row count.
    EXPECT_EQ(window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->footerText(QStringLiteral("兑换的商品")),
              QStringLiteral("2"));
    // "吴大" matches part of a member name. ToolButton2 lists every row again.
    type(window, "Edit1", QStringLiteral("吴大"));
    clickButton(window, "BitBtn1");
    ASSERT_EQ(window.history()->rowCount(), 1);
    EXPECT_EQ(window.history()->valueAt(0, QStringLiteral("rh_hycard")).toString(), QStringLiteral("88000002"));
    clickButton(window, "ToolButton2");
    EXPECT_EQ(window.history()->rowCount(), 2);
}

TEST(GiftListWindow, ChangesAndDeletesGifts)
{
    MemberShop f;
    PointsGiftListForm window(f.db.data());
    ASSERT_EQ(window.gifts()->rowCount(), 2);
    auto *grid = window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    // Row 1 is the umbrella. ToolButton3 opens the editor in mode "0" with the umbrella loaded,
    // and the handler changes its points to 250.
    grid->selectRow(1);
    whenOpen<PointsGiftDialog>([](PointsGiftDialog &editor) {
        EXPECT_EQ(editor.GiftEditMode, QStringLiteral("0"));
        EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("雨伞"));
        editor.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("250"));
        editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))->click();
    });
    clickButton(window, "ToolButton3");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("修改成功!"));
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='雨伞' and jf_cou=250")), 1);

    // Row 0 is the bag. ToolButton4 deletes it and the list reloads to one row.
    grid->selectRow(0);
    clickButton(window, "ToolButton4");
    EXPECT_EQ(window.gifts()->rowCount(), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='环保购物袋'")), 0);
}

// Mode "1" adds a gift. After the duplicate refusal the boxes keep their text, so the second try
// changes only the name and keeps 20 points.
TEST(GiftEditor, AddsAGiftAndRefusesASecondOfTheSameName)
{
    MemberShop f;
    PointsGiftDialog editor(f.db.data());
    editor.GiftEditMode = QStringLiteral("1");
    type(editor, "Edit1", QStringLiteral("环保购物袋"));
    type(editor, "Edit2", QStringLiteral("20"));
    clickButton(editor, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("已经有此兑现商品名称 ,请重新输入!"));
    type(editor, "Edit1", QStringLiteral("保温杯"));
    type(editor, "Edit3", QStringLiteral("新品"));
    clickButton(editor, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("增加成功!"));
    EXPECT_EQ(
        f.db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='保温杯' and jf_cou=20 and \"C_memo\"='新品'")),
        1);
}

TEST(GiftEditor, AChangeOfAGiftAnotherUserDeletedSaysSo)
{
    MemberShop f;
    const QString umbrella = f.db.value(QStringLiteral("select autoid from 积分兑换表 where spname='雨伞'")).toString();
    PointsGiftDialog editor(f.db.data());
    editor.GiftEditMode = QStringLiteral("0");
    // GiftEditAutoId holds the umbrella's autoid as text. The row is deleted after setGift has
    // filled the boxes, so the save must report the missing gift and not recreate it.
    editor.GiftEditAutoId = umbrella;
    editor.setGift(QStringLiteral("雨伞"), QStringLiteral("300"), {});
    f.db.exec(QStringLiteral("delete from 积分兑换表 where autoid=?"), {umbrella}); // another user
    type(editor, "Edit2", QStringLiteral("250"));
    clickButton(editor, "RzBitBtn4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("没有此兑现商品!"));
    EXPECT_EQ(f.db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='雨伞'")), 0);
}

TEST(MemberWindowRegistry, MainWindowCanOpenMembersAndGifts)
{
    MemberShop f;
    // Registration must happen before openRegisteredWindow can find Tfrm_hyxx and Tfrm_jf_set. The
    // handlers record window titles in opening order.
    registerMasterdataMemberWindows();
    QStringList shown;
    whenOpen<MemberForm>([&shown](MemberForm &w) { shown << w.windowTitle(); });
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("Tfrm_hyxx"), nullptr, f.db.data()));
    whenOpen<PointsGiftListForm>([&shown](PointsGiftListForm &w) { shown << w.windowTitle(); });
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("Tfrm_jf_set"), nullptr, f.db.data()));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("会员信息管理"), QStringLiteral("积分设置")}));
}

// Each dialog must be at least 14 advances of a sample character wide. A box's base colour must
// equal the window colour exactly when the box is read-only, so read-only boxes blend with the
// dialog and editable ones stand out.
TEST(MemberDialogs, SizeToTheirContentAndShowReadOnlyBoxesAsSuch)
{
    MemberShop f;
    MemberTopUpDialog topUp(f.db.data());
    topUp.setMember(QStringLiteral("周小梅"), QStringLiteral("88000001"), 170, 50);
    PointsRedemptionDialog redemption(f.db.data());
    redemption.setMember(QStringLiteral("周小梅"), 170);
    PointsAdjustmentDialog adjustment(f.db.data());
    adjustment.setMember(QStringLiteral("周小梅"), 170);
    for (QDialog *dialog : std::initializer_list<QDialog *>{&topUp, &redemption, &adjustment}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        // room for a name or a card number of a dozen characters beside its caption
        EXPECT_GE(dialog->width(), 14 * dialog->fontMetrics().horizontalAdvance(QChar(0x4E2D)));
        for (QLineEdit *box : dialog->findChildren<QLineEdit *>()) {
            const QPalette p = box->palette();
            EXPECT_EQ(p.color(QPalette::Base) == p.color(QPalette::Window), box->isReadOnly())
                << box->objectName().toStdString();
        }
        dialog->close();
    }
}
