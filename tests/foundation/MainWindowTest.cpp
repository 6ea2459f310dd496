/*
 * Tests the back office main window through its named controls. Each control is clicked or run,
 * and the result is read from what the fixture recorded: windows opened through fake openers,
 * prompts shown, programs started, rows written to 日志 and programEnded signals. Rights come from
 * operator rows and the global login state. Tests therefore log in and register the fakes they
 * need before they construct MainWindow.
 */
#include "foundation/windows/main/MainWindow.h"
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/main/MainEntries.h"
#include "foundation/windows/main/MainNavigation.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/foundation/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A control name may belong to a button or an action, so buttons are tried first. If neither
// exists, ASSERT_NE fails the test and returns only from this helper.
void clickControl(QWidget &window, const QString &control)
{
    if (auto *button = window.findChild<QAbstractButton *>(control)) return button->click();
    QAction *action = window.findChild<QAction *>(control);
    ASSERT_NE(action, nullptr) << control.toStdString();
    action->trigger();
}
} // namespace

TEST(MainNavigation, EveryEntryHasItsControlAKnownRightAndAWindow)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::MainWindow main(f.db.data());
    QStringList controls;
    // For each entry the loop checks four things. The control name is unique, and it exists in the
    // window as a button or an action. Any right it names is in the full rights set. It carries a
    // window class exactly when its action opens a window.
    for (const MainEntry &entry : mainEntries()) {
        const QString control = entry.control.toString();
        SCOPED_TRACE(control.toStdString());
        EXPECT_FALSE(controls.contains(control));
        controls << control;
        const bool found = main.findChild<QAbstractButton *>(control) || main.findChild<QAction *>(control);
        EXPECT_TRUE(found);
        if (!entry.right.isEmpty()) {
            // A default OperatorRights holds every right, as fixture operator 947 shows, so this
            // proves the name is a known right.
            EXPECT_TRUE(OperatorRights().contains(entry.right.toString()));
        }
        const bool opensWindow = entry.action == EntryAction::OpenWindow || entry.action == EntryAction::BrowseLookup ||
                                 entry.action == EntryAction::BaseSettingsPage ||
                                 entry.action == EntryAction::SingleModeless;
        EXPECT_EQ(opensWindow, !entry.windowClass.isEmpty());
    }
    EXPECT_FALSE(main.menuBar()->isVisible());
    EXPECT_FALSE(main.findChild<QWidget *>(QStringLiteral("Panel1"))->isVisible());
}

TEST(MainNavigation, EntriesTestTheirRightBeforeOpeningTheRegisteredWindow)
{
    MainWindowFixture f;
    f.db.addOperator(QStringLiteral("010"), QStringLiteral("孙"),
                     {QStringLiteral("采购进货开票"), QStringLiteral("银行账户信息增加"),
                      QStringLiteral("银行现金流查询"), QStringLiteral("其它入库开票")});
    f.logInAs(QStringLiteral("010"), QStringLiteral("孙"));
    // The fakes are registered before the window is built. Classes left unregistered make their
    // entries inert, as the N53 and Label25 cases expect.
    for (const char *windowClass : {"Tfrm_input_modi", "Tfrm_return_modi", "Tfrm_locate_modi_input", "Tfrm_Default",
                                    "Tfrm_jczlsz", "Tfrm_other_input_loca", "Tfrm_khth_loc", "Tfrm_bank_xjl",
                                    "TFrm_UserAdd", "Tfrm_modify_password", "Tfrm_spzl"})
        MainWindowFixture::registerFake(QString::fromLatin1(windowClass));
    foundation::MainWindow main(f.db.data());

    const struct {
        const char *control;
        const char *opens; // nullptr: refused
        const char *argument;
    } cases[] = {
        {"Label17", "Tfrm_input_modi", ""},              // granted
        {"Label18", nullptr, ""},                        // 采购退货开票 refused
        {"Label21", "Tfrm_locate_modi_input", "browse"}, // browse-only lookup
        {"Label29", "Tfrm_Default", ""},                 // needs no right
        {"Label50", "Tfrm_jczlsz", "4"},                 // base settings page 4 with 银行账户信息增加
        {"SpeedButton62", nullptr, ""},                  // 计量单位增加 refused for page 0
        {"SpeedButton64", "Tfrm_jczlsz", "4"},           // the same page without a right
        {"N67", "Tfrm_other_input_loca", "browse"},      // pop-up item of the 库存 page, 其它入库开票 granted
        {"N74", nullptr, ""},                            // its neighbour: 其它出库开票 refused
        {"Label45", "Tfrm_bank_xjl", ""},                // logged before it opens
        {"Label68", nullptr, ""},                        // 增加操作员 refused
        {"Label69", "Tfrm_modify_password", ""},
        {"SpeedButton58", "Tfrm_spzl", ""},
        {"N53", nullptr, ""},     // hidden menu, 进货订单开票 refused (its window is not registered: inert)
        {"Label25", nullptr, ""}, // not registered: inert, not even the refusal
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // Both lists are cleared for each case, so each check sees only the effect of its own
        // click.
        MainWindowFixture::opened.clear();
        f.prompts.shown.clear();
        clickControl(main, QString::fromLatin1(c.control));
        // A refusal is expected only when the click could get that far: the entry opens something,
        // has no window class, or its class is registered. For N53, whose class is not registered
        // here, this is false, so no prompt is expected.
        const bool registered =
            c.opens || findMainEntry(QString::fromLatin1(c.control))->windowClass.isEmpty() ||
            hasRegisteredWindow(findMainEntry(QString::fromLatin1(c.control))->windowClass.toString());
        if (c.opens) {
            ASSERT_EQ(MainWindowFixture::opened.size(), 1);
            EXPECT_EQ(MainWindowFixture::opened[0].first, QString::fromUtf8(c.opens));
            EXPECT_EQ(MainWindowFixture::opened[0].second, QString::fromUtf8(c.argument));
            EXPECT_TRUE(f.prompts.shown.isEmpty());
        } else {
            EXPECT_TRUE(MainWindowFixture::opened.isEmpty());
            EXPECT_EQ(f.prompts.shown, registered ? QStringList{refusalText()} : QStringList{});
        }
    }
    // Label45 is the only case tied to 银行现金流查询, so one matching row for 010 shows that opening it
    // writes the log.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='银行现金流查询操作' and 工号='010'")), 1);
}

TEST(MainWindow, FirstShowFillsTheStatusBarAndOffersTheDefaultSettings)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    // The same "0" lets the page open for 947 in the next test. Here, the page staying shut comes
    // from 001 lacking the right.
    ASSERT_TRUE(TAccountSettings(f.db.folder()).write(TAccountSettings::StartupPrompt, QStringLiteral("0")).ok());
    MainWindowFixture::registerFake(QStringLiteral("Tfrm_jczlsz"));
    // The flag is set to "1" before construction, and the first show must put it back to "0".
    mainWindowFlags().PurchaseOrderFormOpen = QStringLiteral("1");

    foundation::MainWindow main(f.db.data());
    // The greeting is shown while the window is constructed, before any show.
    EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("当前工作日期:")));
    EXPECT_TRUE(f.prompts.last().endsWith(QStringLiteral("日   祝您使用愉快!")));
    main.show();
    // Pending events are processed so the first-show work is done before the status bar and flag
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("StatusPanel3"))->text(), QStringLiteral(" 张经理"));
    EXPECT_EQ(mainWindowFlags().PurchaseOrderFormOpen, QStringLiteral("0"));
    // 001 lacks 默认资料设置: the page simply does not open, and no refusal greets the login
    EXPECT_TRUE(MainWindowFixture::opened.isEmpty());
    EXPECT_FALSE(f.prompts.saw(refusalText()));

    // the 资料 tab recounts the master data
    f.db.addLocation(QStringLiteral("一号仓库"));
    main.findChild<QAbstractButton *>(QStringLiteral("sb6"))->click();
    EXPECT_FALSE(main.findChild<QAbstractButton *>(QStringLiteral("sb6"))->isVisible());
    EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("CountLabel6"))->text(), QStringLiteral("1"));
    main.hide();
}

// An operator holding 默认资料设置 gets the page at the first show; label 42 of the 库存 page pops its menu up at
// the label's place in the window plus (260, 69).
TEST(MainWindow, TheDefaultsPageOpensForItsRightAndLabel42PopsUpBesideIt)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    ASSERT_TRUE(TAccountSettings(f.db.folder()).write(TAccountSettings::StartupPrompt, QStringLiteral("0")).ok());
    MainWindowFixture::registerFake(QStringLiteral("Tfrm_jczlsz"));
    foundation::MainWindow main(f.db.data());
    main.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(MainWindowFixture::opened.size(), 1);
    // The defaults page arrives with argument "6". The base settings entries in the test above
    // open the same class with "4".
    EXPECT_EQ(MainWindowFixture::opened[0], qMakePair(QStringLiteral("Tfrm_jczlsz"), QStringLiteral("6")));

    // sb3 switches to the 库存 page, where Label42 becomes visible.
    userClick(main.findChild<QWidget *>(QStringLiteral("sb3")));
    QWidget *label = main.findChild<QWidget *>(QStringLiteral("Label42"));
    ASSERT_TRUE(label->isVisible());
    QPoint shownAt;
    const QString opened = closeWhatOpens([&] { userClick(label); }, [&](QWidget *up) { shownAt = up->pos(); });
    EXPECT_EQ(opened, QStringLiteral("QMenu"));
    // For example, if Label42 sat at (100, 40) inside the window, the menu would appear at the
    // global point of (360, 109).
    EXPECT_EQ(shownAt, main.mapToGlobal(label->mapTo(&main, QPoint(0, 0)) + QPoint(260, 69)));
    main.hide();
}

TEST(MainWindow, ClosingIsRefusedWhileLockedAndAsksBeforeTheExitRow)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::MainWindow main(f.db.data());
    QSignalSpy ended(&main, &foundation::MainWindow::programEnded);
    main.show();

    // With the lock state "NO", close is refused with the lock message and the window stays shown.
    loginState().LockState = QStringLiteral("NO");
    main.close();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("系统已经锁定，暂不能关闭系统,请解锁后再关闭系统!"));
    EXPECT_TRUE(main.isVisible());

    loginState().LockState = QStringLiteral("OK");
    // Once the lock is lifted, the exit question is asked. Answering no keeps the window open and
    // writes no exit row.
    f.prompts.answers = {false};
    main.close();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);

    // Answering yes hides the window and emits programEnded once. It also shows the backup
    // reminder and writes one exit row naming the operator and number.
    f.prompts.answers = {true};
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(f.prompts.saw(QStringLiteral("请您养成良好的数据备份习惯!每天请及时备份您的数据库!")));
    EXPECT_EQ(
        f.db.count(QStringLiteral("日志"),
                   QStringLiteral("操作内容='销售站点为： 姓名为：系统管理员 工号为：947 成功退出进销存管理软件'")),
        1);
}

TEST(MainWindow, OtherProgramsEndTheBackOfficeOnlyWhenTheyStart)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::MainWindow main(f.db.data());
    QSignalSpy ended(&main, &foundation::MainWindow::programEnded);
    main.show();

    // With starts failing, each entry tries its program and the window stays. Label74 and Label75
    // both start safekeep, and the tillfront entry asks first.
    f.startSucceeds = false;
    for (const char *control : {"Label28", "Label74", "Label75"}) {
        SCOPED_TRACE(control);
        main.runEntry(QString::fromLatin1(control));
        EXPECT_TRUE(main.isVisible());
    }
    EXPECT_EQ(f.started,
              (QStringList{ProgramFolder() + "tillfront", ProgramFolder() + "safekeep", ProgramFolder() + "safekeep"}));
    EXPECT_TRUE(f.prompts.questions.contains(QStringLiteral("进入前台销售将会关闭本后台程序，是否进入？")));
    EXPECT_EQ(ended.count(), 0);

    f.startSucceeds = true;
    // A successful start hides the window and emits programEnded, but unlike a normal close it
    // writes no 日志 row.
    main.runEntry(QStringLiteral("Label74"));
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0); // no exit row when another program takes over
}

TEST(MainWindow, CalculatorComesFromPathAndItsAbsenceIsOnlyReported)
{
    MainWindowFixture f;
    f.logInAs(QStringLiteral("947"), QStringLiteral("系统管理员"));
    foundation::MainWindow main(f.db.data());
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    // PATH points at an empty directory, so no calculator can be found.
    qputenv("PATH", bin.path().toLocal8Bit());
    main.findChild<QAbstractButton *>(QStringLiteral("SpeedButton77"))->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("没有找到计算器程序，请先安装计算器!"));
    EXPECT_TRUE(f.started.isEmpty());

    // An executable xcalc in that directory is then found through PATH and started by its full
    // path.
    QFile calculator(bin.path() + QStringLiteral("/xcalc"));
    ASSERT_TRUE(calculator.open(QIODevice::WriteOnly));
    calculator.write("#!/bin/sh\n");
    calculator.close();
    calculator.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    main.findChild<QAbstractButton *>(QStringLiteral("SpeedButton77"))->click();
    // PATH is put back right after the second click, before the started list is checked.
    qputenv("PATH", path);
    EXPECT_EQ(f.started, QStringList{bin.path() + QStringLiteral("/xcalc")});
}

TEST(MainNavigation, SingleOrderWindowOpensOnceThenIsRaised)
{
    MainWindowFixture f;
    // This grants 进货订单开票 to 001 directly in the rights table.
    f.db.exec(QStringLiteral("update 权限密码 set 进货订单开票='1' where 工号='001'"));
    f.logInAs(QStringLiteral("001"), QStringLiteral("张经理"));
    MainWindowFixture::registerFake(QStringLiteral("Tfrm_cggl_modi"));
    foundation::MainWindow main(f.db.data());
    main.show(); // first show: the flag starts at "0"
    // The first run opens the window with an empty argument and sets the flag to "1". The second
    // run, with the flag at "1", passes raiseArgument() to the same class.
    main.runEntry(QStringLiteral("N53"));
    main.runEntry(QStringLiteral("N53"));
    EXPECT_EQ(mainWindowFlags().PurchaseOrderFormOpen, QStringLiteral("1"));
    ASSERT_EQ(MainWindowFixture::opened.size(), 2);
    EXPECT_EQ(MainWindowFixture::opened[0].second, QString());
    EXPECT_EQ(MainWindowFixture::opened[1].second, raiseArgument());
    main.hide();
}
