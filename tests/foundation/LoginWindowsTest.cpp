/*
 * Drives the operator windows the way a user would and checks what they show, store and log: the
 * login run by MainController, the lock screen, the operators-and-rights form and the password
 * dialog. Each test builds a MainWindowFixture, which gives the database and records every prompt
 * shown. The test then works the windows by their object names, either with direct click() calls
 * or with simulated input from UserInput. Login tests go through controller.start() and logIn().
 * The other windows are built on their own after fixture logInAs() has set the current operator.
 */
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/main/MainController.h"
#include "foundation/windows/main/MainWindow.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/operators/LockScreenDialog.h"
#include "foundation/windows/operators/OperatorRightsForm.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "foundation/windows/operators/PasswordChangeDialog.h"
#include "tests/foundation/MainWindowFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <typename W> W *child(QWidget *window, const char *name)
{
    // findChild searches the whole widget tree below window by object name and gives the first
    // match. The check is a non-fatal EXPECT because googletest's fatal ASSERT macros can only be
    // used in functions returning void, so a missing widget is reported with its name and nullptr
    // is returned.
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The number goes in as edit text of the editable combo, so numbers that are not in its list, like
// 999, can be tried too. The button's click() emits clicked at once, so the login's answer is
// complete when this returns.
void logIn(foundation::LoginDialog *login, const QString &number, const QString &password)
{
    child<QComboBox>(login, "ComboBox1")->setEditText(number);
    child<QLineEdit>(login, "Edit3")->setText(password);
    child<QAbstractButton>(login, "SpeedButton1")->click();
}

foundation::LockScreenDialog *visibleLockScreen()
{
    // The lock screen is looked for among the application's top-level widgets, not as a child of
    // the main window. The first visible LockScreenDialog is returned, or nullptr when none shows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *lock = qobject_cast<foundation::LockScreenDialog *>(w); lock && lock->isVisible()) return lock;
    return nullptr;
}

} // namespace

TEST(LoginWindow, LogsInLeavesAndComesBack)
{
    MainWindowFixture f;
    MainController controller(f.db.data(), {0, backOfficeLoginRule()});
    controller.showMaximized = false;
    QSignalSpy finished(&controller, &MainController::finished);
    controller.start();
    foundation::LoginDialog *login = controller.login();
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(login->windowTitle(), QStringLiteral("用户登陆"));

    // the number on screen is checked: 001 with 947's empty password is refused
    logIn(login, QStringLiteral("001"), QString());
    // 001 with an empty password gets the wrong-password prompt, while the unknown number 999 gets
    // a different one, so the number typed is what is checked.
    EXPECT_EQ(f.prompts.last(), wrongPasswordText());
    logIn(login, QStringLiteral("999"), QString());
    EXPECT_EQ(f.prompts.last(), unknownOperatorText());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(controller.mainWindow(), nullptr);

    logIn(login, QStringLiteral("001"), QStringLiteral("secret"));
    EXPECT_FALSE(login->isVisible());
    foundation::MainWindow *main = controller.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(loginState().UserOrd, QStringLiteral("001"));
    EXPECT_EQ(loginState().UserName, QStringLiteral("张经理"));
    EXPECT_EQ(child<QLabel>(main, "StatusPanel4")->text(),
              accountSetStatusText(QStringLiteral("ZT009"), QStringLiteral("测试账套")));

    // 暂时离开: the login comes back for the same operator
    mainWindowFlags().PurchaseOrderFormOpen = QStringLiteral("1");
    child<QAbstractButton>(main, "Label70")->click();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(login->isVisible());
    // In relogin mode the number box is disabled and keeps 001, so only the same operator can come
    // back.
    EXPECT_TRUE(login->reloginMode());
    EXPECT_FALSE(child<QComboBox>(login, "ComboBox1")->isEnabled());
    EXPECT_EQ(child<QComboBox>(login, "ComboBox1")->currentText(), QStringLiteral("001"));
    EXPECT_EQ(child<QLabel>(login, "Label10")->text(), QStringLiteral("系统已锁定，请输入密码后登入使用"));

    child<QLineEdit>(login, "Edit3")->setText(QStringLiteral("wrong"));
    child<QAbstractButton>(login, "SpeedButton1")->click();
    EXPECT_EQ(f.prompts.last(), wrongPasswordText());
    // A wrong password in relogin mode leaves the main window hidden.
    EXPECT_FALSE(main->isVisible());

    child<QLineEdit>(login, "Edit3")->setText(QStringLiteral("secret"));
    child<QAbstractButton>(login, "SpeedButton1")->click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(mainWindowFlags().PurchaseOrderFormOpen, QStringLiteral("0")); // first-show steps ran again
    EXPECT_EQ(finished.count(), 0);
    main->hide();
}

// 暂时离开 blocks every window, those opened before it too: a modeless window takes no click until the password
// is typed again.
TEST(LoginWindow, LeavingBlocksWindowsOpenedBefore)
{
    MainWindowFixture f;
    MainController controller(f.db.data(), {0, backOfficeLoginRule()});
    controller.showMaximized = false;
    controller.start();
    foundation::LoginDialog *login = controller.login();
    logIn(login, QStringLiteral("001"), QStringLiteral("secret"));
    foundation::MainWindow *main = controller.mainWindow();
    ASSERT_NE(main, nullptr);

    QWidget order; // a modeless window opened from the main window
    auto *button = new QPushButton(QStringLiteral("保存"), &order);
    order.show();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // userClick is used here instead of click(), because QAbstractButton::click() fires even while
    // a modal window is up. Only delivered input shows whether the login blocks the window.
    userClick(button);
    ASSERT_EQ(clicks.count(), 1);

    userClick(child<QWidget>(main, "sb7"));
    userClick(child<QWidget>(main, "Label70"));
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), login);
    userClick(button);
    EXPECT_EQ(clicks.count(), 1) << "a window opened before leaving took a click";

    userClick(child<QLineEdit>(login, "Edit3"));
    // The trailing newline presses Enter in the password box, which submits it just as the login
    // button would.
    typeIntoFocus(QStringLiteral("secret\n"));
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(main->isVisible());
    userClick(button);
    EXPECT_EQ(clicks.count(), 2);
    main->hide();
}

TEST(LoginWindow, BuiltInOperatorWithEmptyPasswordAndCancel)
{
    MainWindowFixture f;
    {
        MainController controller(f.db.data(), {0, backOfficeLoginRule()});
        controller.showMaximized = false;
        controller.start();
        logIn(controller.login(), QStringLiteral("947"), QString());
        ASSERT_NE(controller.mainWindow(), nullptr);
        EXPECT_TRUE(controller.mainWindow()->isVisible());
        controller.mainWindow()->hide();
    }
    MainController controller(f.db.data(), {0, backOfficeLoginRule()});
    QSignalSpy finished(&controller, &MainController::finished);
    controller.start();
    // Cancelling at the login emits finished exactly once and opens no main window.
    child<QAbstractButton>(controller.login(), "LbSpeedButton2")->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(controller.login()->isVisible());
    EXPECT_EQ(controller.mainWindow(), nullptr);
}

TEST(LoginWindow, ListsTheNumbersAndTakesTheFirstLocation)
{
    MainWindowFixture f;
    f.db.addLocation(QStringLiteral("一号仓库"));
    f.db.addLocation(QStringLiteral("门店仓库"));
    MainController controller(f.db.data(), {0, backOfficeLoginRule()});
    controller.showMaximized = false;
    controller.start();
    QComboBox *numbers = child<QComboBox>(controller.login(), "ComboBox1");
    QStringList listed;
    for (int i = 0; i < numbers->count(); ++i)
        listed << numbers->itemText(i);
    // Both numbers are listed in this order, yet none is preselected: the edit text starts empty.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("001"), QStringLiteral("947")}));
    EXPECT_EQ(numbers->currentText(), QString());
    EXPECT_EQ(controller.login()->LoginLocation(), QStringLiteral("一号仓库"));

    logIn(controller.login(), QStringLiteral("947"), QString());
    ASSERT_NE(controller.mainWindow(), nullptr);
    EXPECT_EQ(loginState().LoginLocation, QStringLiteral("一号仓库"));
    controller.mainWindow()->hide();
}

// The locations cannot be read when the login opens: said, and 登 入 reads them again rather than handing the main
// window no location.
TEST(LoginWindow, ALocationThatCannotBeReadIsSaidAndReadAgainAtTheLogin)
{
    MainWindowFixture f;
    f.db.addLocation(QStringLiteral("一号仓库"));
    // integer overflow: a read of the login's own connection fails
    f.db.exec(QStringLiteral("create temp view 货位 as select * from main.货位 where abs(-9223372036854775807-1)>0"));
    MainController controller(f.db.data(), {0, backOfficeLoginRule()});
    controller.showMaximized = false;
    controller.start();
    foundation::LoginDialog *login = controller.login();
    ASSERT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_FALSE(f.prompts.shown.first().contains(QStringLiteral("integer overflow")));

    // The first round keeps the view in place and expects a refusal. The second round drops the
    // view first, so the same click must read the locations again and log in.
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "readable again" : "still unreadable");
        if (readable) f.db.exec(QStringLiteral("drop view temp.货位"));
        f.prompts.shown.clear();
        child<QComboBox>(login, "ComboBox1")->setFocus();
        QTest::keyClicks(child<QComboBox>(login, "ComboBox1")->lineEdit(), QStringLiteral("947"));
        QTest::mouseClick(child<QAbstractButton>(login, "SpeedButton1"), Qt::LeftButton);
        if (!readable) {
            EXPECT_EQ(f.prompts.shown.size(), 1);
            EXPECT_TRUE(login->isVisible());
            EXPECT_EQ(controller.mainWindow(), nullptr);
            // keyClicks appends to what is already typed, so without this clear the second round
            // would type 947947.
            child<QComboBox>(login, "ComboBox1")->lineEdit()->clear();
            continue;
        }
        // Once the table reads again, no prompt may mention the database.
        EXPECT_FALSE(f.prompts.shown.join(u'|').contains(QStringLiteral("数据库")))
            << f.prompts.shown.join(u'|').toStdString();
        ASSERT_NE(controller.mainWindow(), nullptr);
        EXPECT_EQ(loginState().LoginLocation, QStringLiteral("一号仓库"));
        controller.mainWindow()->hide();
    }
}

TEST(LockScreen, RefusesAWrongPasswordAndOpensForOwnOrBuiltInPassword)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    foundation::MainWindow main(f.db.data());
    main.show();

    // Each round locks and unlocks once: first with the operator's own password, then with
    // CheckBox1 ticked and an empty password.
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "947 unlocks" : "own password unlocks");
        main.findChild<QAction *>(QStringLiteral("N31"))->trigger(); // 其它功能 → 系统锁定
        EXPECT_FALSE(main.isVisible());
        EXPECT_EQ(loginState().LockState, QStringLiteral("NO"));
        foundation::LockScreenDialog *lock = visibleLockScreen();
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(child<QComboBox>(lock, "ComboBox1")->currentText(), QStringLiteral("001"));

        child<QLineEdit>(lock, "Edit1")->setText(QStringLiteral("wrong"));
        child<QAbstractButton>(lock, "SpeedButton1")->click();
        EXPECT_EQ(f.prompts.last(), QStringLiteral("对不起,密码错误,不能解锁!"));
        EXPECT_TRUE(lock->isVisible());
        // A refused unlock clears the password box, and the lock screen stays up.
        EXPECT_TRUE(child<QLineEdit>(lock, "Edit1")->text().isEmpty());
        main.close(); // refused while locked
        EXPECT_EQ(f.prompts.last(), QStringLiteral("系统已经锁定，暂不能关闭系统,请解锁后再关闭系统!"));

        if (administrator) child<QAbstractButton>(lock, "CheckBox1")->click();
        child<QLineEdit>(lock, "Edit1")->setText(administrator ? QString() : QStringLiteral("secret"));
        child<QAbstractButton>(lock, "SpeedButton1")->click();
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(loginState().LockState, QStringLiteral("OK"));
        EXPECT_EQ(visibleLockScreen(), nullptr);
    }
    // Each of the two rounds logs one lock, one failed unlock and one successful unlock, so each
    // of the three log counts is 2.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='锁定了进销存软件系统的操作'")), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='成功解锁了进销存软件系统的锁定操作'")), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='对进销存软件系统的解锁操作失败'")), 2);
    main.hide();
}

TEST(OperatorsWindow, TheListShowsEveryLevelWhole)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    // Renaming 001's level to the longest text gives the width check a long value to measure.
    f.db.exec(QStringLiteral("update 权限密码 set 级别='POS前台销售员' where 工号='001'"));
    foundation::OperatorRightsForm window(f.db.data());
    window.show();
    auto *list = child<QTableWidget>(&window, "DBGridEh1");
    ASSERT_EQ(list->rowCount(), 1);
    // horizontalAdvance gives the pixel width of the text in the list's own font. The level column
    // must be at least that wide, and the column's left edge plus that width must still fit in the
    // viewport.
    const int needed = list->fontMetrics().horizontalAdvance(QStringLiteral("POS前台销售员"));
    EXPECT_GE(list->columnWidth(2), needed);
    EXPECT_LE(list->columnViewportPosition(2) + needed, list->viewport()->width()) << "级别 runs past the list";
    keepPicture(&window, QStringLiteral("OperatorRightsForm"));
}

// The hidden 库存调整 takes no place: the rights of each group fill their rows one after another.
TEST(OperatorsWindow, AHiddenRightLeavesNoGap)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::OperatorRightsForm window(f.db.data());
    window.show();
    auto *hidden = child<QCheckBox>(&window, "库存调整");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    // The hidden checkbox's own group stays visible, so the loop below does check the group that
    // contains the gap.
    auto *stockGroup = qobject_cast<QWidget *>(hidden->parent());
    ASSERT_NE(stockGroup, nullptr);
    EXPECT_TRUE(stockGroup->isVisible());
    for (auto *group : window.findChildren<QGroupBox *>()) {
        if (!group->isVisible()) continue;
        SCOPED_TRACE(group->title().toStdString());
        auto *grid = qobject_cast<QGridLayout *>(group->layout());
        ASSERT_NE(grid, nullptr);
        int next = 0;
        // findChildren with FindDirectChildrenOnly returns the group's checkboxes in their order
        // as children. Each visible one must sit at the next cell of a five-column grid, counting
        // cells as row * 5 + column.
        for (QCheckBox *check : group->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly)) {
            if (!check->isVisible()) continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(check), &row, &column, &rows, &columns);
            EXPECT_EQ(row * 5 + column, next++) << check->text().toStdString();
        }
    }
    // five to a row: 库存盘点调整, the sixth right of 库存 with the hidden one, closes the first row
    EXPECT_EQ(child<QCheckBox>(&window, "库存盘点调整")->y(), child<QCheckBox>(&window, "其它入库开票")->y());
}

TEST(OperatorsWindow, AddsAnOperatorWithRightsWhoCanLogInThenDeletesIt)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::OperatorRightsForm window(f.db.data());
    auto *list = child<QTableWidget>(&window, "DBGridEh1");
    // The count is taken before show(), so the list is already filled when the form is built.
    EXPECT_EQ(list->rowCount(), 1); // 001 only: neither 947 nor the logged-in operator

    // SpeedButton7 (全选) is disabled while the form is not editing.
    EXPECT_FALSE(child<QAbstractButton>(&window, "SpeedButton7")->isEnabled()); // 全选 only while editing
    child<QAbstractButton>(&window, "SpeedButton2")->click();                   // 新增
    EXPECT_TRUE(window.editing());
    EXPECT_TRUE(child<QCheckBox>(&window, "审核单据")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&window, "POS前台销售")->isChecked());
    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("周出纳"));
    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("008"));
    // Saving with the placeholder level is refused with a prompt, and the form stays in editing
    // mode.
    child<QAbstractButton>(&window, "SpeedButton4")->click(); // 保存 with the placeholder level
    EXPECT_EQ(f.prompts.last(), QStringLiteral("请先修改级别后再保存!"));
    child<QComboBox>(&window, "ComboBox1")->setCurrentText(QStringLiteral("财务专员"));
    child<QAbstractButton>(&window, "SpeedButton8")->click();              // 全不选
    child<QAbstractButton>(&window, "Label_授权为POS前台销售员")->click(); // toggles POS前台销售
    child<QCheckBox>(&window, "经理客户查询")->setChecked(true);           // a hidden right
    window.close();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("你还有操作没有完成，不能关闭窗口"));
    child<QAbstractButton>(&window, "SpeedButton4")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("修改成功！"));
    EXPECT_FALSE(window.editing());

    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='0000'")), 0);
    // The concatenation reads the level and three rights in one value. 全不选 cleared 审核单据 to 0, the
    // label toggled POS前台销售 to 1 and 经理客户查询 was ticked directly to 1, giving 财务专员 then 110.
    EXPECT_EQ(f.db.value(QStringLiteral(
                             "select 级别 || POS前台销售 || 经理客户查询 || 审核单据 from 权限密码 where 工号='008'"))
                  .toString(),
              QStringLiteral("财务专员110"));
    EXPECT_TRUE(HasRight(f.db.data(), QStringLiteral("008"), QStringLiteral("POS前台销售")));

    ASSERT_EQ(list->rowCount(), 2);
    // Selecting 008 by number makes it the row that 删除 removes. Afterwards the list drops back to
    // the single row 001.
    window.selectNumber(QStringLiteral("008"));
    child<QAbstractButton>(&window, "SpeedButton6")->click(); // 删除
    EXPECT_EQ(f.prompts.last(), QStringLiteral("删除成功！"));
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='008'")), 0);
    EXPECT_EQ(list->rowCount(), 1);
}

TEST(OperatorsWindow, RefusesBeforeAskingTakesOnlyItsLevelsAndLogsAsThePlaceholder)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::OperatorRightsForm window(f.db.data());
    auto *level = child<QComboBox>(&window, "ComboBox1");
    child<QAbstractButton>(&window, "SpeedButton2")->click(); // 新增
    EXPECT_FALSE(level->isEditable());
    // The level combo is not editable and has index -1 after 新增, so no level counts as chosen
    // until one is picked from the list.
    EXPECT_EQ(level->currentIndex(), -1); // the placeholder 级别 shows
    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("周出纳"));
    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("008"));
    child<QAbstractButton>(&window, "SpeedButton4")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("请先修改级别后再保存!"));
    // Both refusals, the placeholder level and the duplicate number 001, come before any
    // confirmation question is asked.
    EXPECT_TRUE(f.prompts.questions.isEmpty()); // refused before the question
    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("001"));
    level->setCurrentText(QStringLiteral("经理"));
    child<QAbstractButton>(&window, "SpeedButton4")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("已经有相同的工号了，请你输入其它的工号!"));
    EXPECT_TRUE(f.prompts.questions.isEmpty());

    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("008"));
    child<QAbstractButton>(&window, "SpeedButton4")->click();
    EXPECT_EQ(f.prompts.questions, QStringList{QStringLiteral("确定修改资料吗？")});
    // The save asks exactly one question, and the log names the placeholder 0000 as the number
    // that was renamed to 008.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"),
                         QStringLiteral("操作内容='成功增加/修改一条操作员记录,将工号：0000 修改为：008'")),
              1);

    window.selectNumber(QStringLiteral("008"));
    child<QAbstractButton>(&window, "SpeedButton3")->click(); // 修改
    child<QAbstractButton>(&window, "SpeedButton5")->click(); // 放弃
    EXPECT_FALSE(window.editing());
    // The log for 放弃 still names 0000, even though the row being edited was 008.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='放弃新增的工号,放弃的工号为:0000'")), 1);
}

// 新增 makes the placeholder operator "0000", alone in the list, after its notice; a save under that number is
// refused first, and the number box takes digits only. Nothing is stored before the save.
TEST(OperatorsWindow, ANewOperatorStandsUnderTheNumber0000UntilItIsRenumbered)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::OperatorRightsForm window(f.db.data());
    window.show();
    auto *list = child<QTableWidget>(&window, "DBGridEh1");
    clickButton(window, "SpeedButton2"); // 新增
    EXPECT_EQ(f.prompts.last(), QStringLiteral("新的工号已经生成了,请及时更改密码和工号!"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("0000"));
    EXPECT_EQ(child<QLineEdit>(&window, "Edit2")->text(), QStringLiteral("0000"));
    EXPECT_TRUE(child<QLineEdit>(&window, "Edit1")->hasFocus());
    // 新增 shows 0000 in the list and in the number box, yet nothing is written to the table until a
    // save.
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='0000'")), 0);

    clickButton(window, "SpeedButton4"); // 保存, the level not chosen either
    // A save while the number is still 0000 gets this prompt, so the missing level is not the
    // reason given.
    EXPECT_EQ(f.prompts.last(), QStringLiteral("如果是新增加的操作员请你先把工号修改后再保存!"));
    EXPECT_TRUE(f.prompts.questions.isEmpty());

    userClick(child<QLineEdit>(&window, "Edit2"));
    // Ctrl+A selects the 0000 already in the box, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("0.8a9\t"));
    // The box keeps digits only: from 0.8a9 the dot and the a are dropped, leaving 089. The tab
    // then moves focus on to the level combo.
    EXPECT_EQ(child<QLineEdit>(&window, "Edit2")->text(), QStringLiteral("089"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // the level list: its first level
    clickButton(window, "SpeedButton4");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("修改成功！"));
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='089' and 级别='系统管理员'")), 1);
    EXPECT_EQ(list->rowCount(), 2);

    clickButton(window, "SpeedButton2");
    clickButton(window, "SpeedButton5"); // 放弃: the list is back
    // A second 新增 followed by 放弃 restores the two stored rows and leaves no 0000 row in the table.
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='0000'")), 0);
}

TEST(PasswordWindow, ChangesTheOwnPassword)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    foundation::PasswordChangeDialog window(f.db.data());
    // The number box is filled with the logged-in operator's number, 001.
    EXPECT_EQ(child<QLineEdit>(&window, "Edit2")->text(), QStringLiteral("001"));
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("bad"));
    child<QLineEdit>(&window, "Edit4")->setText(QStringLiteral("new1"));
    child<QLineEdit>(&window, "Edit5")->setText(QStringLiteral("new1"));
    child<QAbstractButton>(&window, "BitBtn1")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("旧密码错误!"));
    // A wrong old password clears the old-password box, and the stored password stays unchanged.
    EXPECT_TRUE(child<QLineEdit>(&window, "Edit3")->text().isEmpty());

    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("secret"));
    child<QLineEdit>(&window, "Edit4")->setText(QStringLiteral("new1"));
    child<QLineEdit>(&window, "Edit5")->setText(QStringLiteral("new1"));
    child<QAbstractButton>(&window, "BitBtn1")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("密码修改成功！"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("new1")).ok());
    // No log row may contain the new password text.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '%new1%'")), 0);
}

// A wrong old password is named first, whatever the new boxes hold; the three boxes are cleared and the old one
// takes the focus.
TEST(PasswordWindow, AWrongOldPasswordIsRefusedBeforeTheNewOnes)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    foundation::PasswordChangeDialog window(f.db.data());
    window.show();
    userClick(child<QLineEdit>(&window, "Edit3"));
    // Each newline moves focus to the next box, so the old box holds bad and the new boxes hold
    // new1 and new2, which do not match. The wrong old password is still the only prompt.
    typeIntoFocus(QStringLiteral("bad\nnew1\nnew2"));
    userClick(child<QAbstractButton>(&window, "BitBtn1"));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("旧密码错误!"));
    for (const char *box : {"Edit3", "Edit4", "Edit5"})
        EXPECT_TRUE(child<QLineEdit>(&window, box)->text().isEmpty()) << box;
    EXPECT_TRUE(child<QLineEdit>(&window, "Edit3")->hasFocus());
    // After the refusal, 001 still logs in with its original password.
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret")).ok());
}

TEST(PasswordWindow, EnterMovesOnAndOnlyTheConfirmBoxSubmits)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    foundation::PasswordChangeDialog window(f.db.data());
    window.show();
    child<QLineEdit>(&window, "Edit3")->setFocus();
    typeIntoFocus(QStringLiteral("secret\n"));
    // Enter in the old-password box with the right password shows no prompt. It only moves focus
    // to Edit4.
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.last().toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(child<QLineEdit>(&window, "Edit4")->hasFocus());
    typeIntoFocus(QStringLiteral("new1\n"));
    EXPECT_TRUE(child<QLineEdit>(&window, "Edit5")->hasFocus());
    typeIntoFocus(QStringLiteral("new1\n"));
    // Only Enter in the confirm box, Edit5, submits the change, and the new password is then
    // accepted for login.
    EXPECT_EQ(f.prompts.last(), QStringLiteral("密码修改成功！"));
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("new1")).ok());
}
