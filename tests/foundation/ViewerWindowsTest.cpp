/*
 * Drives the operation-log, sales-site, shift-handover and tutorial windows through their buttons.
 * ScriptedPrompts catches message boxes, FixedClock fixes the current time, and TestDatabase
 * supplies data and operators. child finds a named widget and records a failure when it is
 * missing; gridRows reads the row count of a named DataGrid. Tests that set loginState,
 * ProgramFolder or openAccountSet put back the default or earlier value at the end, since the
 * other tests share those.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/desktop/TutorialFiles.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/TutorialDialog.h"
#include "foundation/windows/operators/OperationLogForm.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "foundation/windows/operators/ShiftHandoverForm.h"
#include "foundation/windows/settings/SalesSiteForm.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// W defaults to QAbstractButton since most lookups are buttons. EXPECT_NE records a missing name
// but still returns nullptr to the caller.
template <typename W = QAbstractButton> W *child(QWidget &w, const char *name)
{
    W *found = w.findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
// -1 tells a missing grid apart from an empty one.
int gridRows(QWidget &w, const char *name)
{
    auto *grid = w.findChild<DataGrid *>(QString::fromLatin1(name));
    return grid ? grid->rowCount() : -1;
}
} // namespace

TEST(OperationLogWindow, QueriesThenDeletesOneOperatorsRows)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    FixedClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
    // Operator 1 holds the log-viewing right and is the one logged in. Operator 10 has no rights
    // and only owns a row.
    db.addOperator(QStringLiteral("1"), QStringLiteral("甲"), {QStringLiteral("查看系统日志")});
    db.addOperator(QStringLiteral("10"), QStringLiteral("乙"));
    loginState().UserOrd = QStringLiteral("1");
    loginState().UserName = QStringLiteral("甲");
    // Two rows for operator 1 and one for 10, all on one day inside the window's default range.
    for (const char *id : {"1", "1", "10"})
        db.exec(QStringLiteral("insert into 日志(日期,时间,工号,性质) values('2026-05-15','08:00:00',?,'重要')"),
                {QString::fromLatin1(id)});
    foundation::OperationLogForm window(db.data());
    // TBO19C stays disabled until a query has listed rows.
    EXPECT_FALSE(child(window, "TBO19C")->isEnabled());
    // TBO16C runs the query, and all three rows show.
    clickButton(window, "TBO16C");
    EXPECT_EQ(gridRows(window, "DBGridEh1"), 3);
    EXPECT_TRUE(child(window, "TBO19C")->isEnabled());

    // TBO19C opens the delete choices: operator 1 is picked in ComboBox4, dt4 is set to today, and
    // Button1 confirms.
    clickButton(window, "TBO19C");
    auto *who = child<QComboBox>(window, "ComboBox4");
    who->setCurrentIndex(who->findText(QStringLiteral("1")));
    child<QDateEdit>(window, "dt4")->setDate(QDate(2026, 5, 31));
    clickButton(window, "Button1");
    EXPECT_EQ(prompts.last(), QStringLiteral("删除日志成功!"));
    // Only operator 1's rows are gone; operator 10's row stays.
    EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("工号='10'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("工号='1'")), 0);
    // the list reruns the query's own filters: only the row of "10" is left
    EXPECT_EQ(gridRows(window, "DBGridEh1"), 1);
    loginState() = LoginState();
}

TEST(OperationLogWindow, OpensTitledOnTheLastThirtyDaysWithWideFilters)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    FixedClock clock(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
    db.addOperator(QStringLiteral("1001"), QStringLiteral("甲"));
    // One row about two weeks before today and one about three months back. Only the first falls
    // in the last thirty days the window opens on.
    for (const char *date : {"2026-05-15", "2026-03-01"})
        db.exec(
            QStringLiteral("insert into 日志(日期,时间,工号,性质,操作内容) values(?,'08:00:00','1001','重要','登录')"),
            {QString::fromLatin1(date)});
    foundation::OperationLogForm window(db.data());
    auto *grid = window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_NE(grid, nullptr);
    // The window loads on opening, so one row is there without any click.
    EXPECT_EQ(grid->rowCount(), 1);
    for (const char *title : {"操作日期", "操作时间", "操作内容", "操作员姓名", "操作员工号", "操作重要性"})
        EXPECT_TRUE(grid->columnTitles().contains(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(prompts.shown.isEmpty()) << "opening asks nothing";
    EXPECT_FALSE(child(window, "TBO19C")->isEnabled());
    // The window is shown so the combo boxes get their laid-out widths before they are measured.
    window.show();
    for (const char *name : {"ComboBox1", "ComboBox2"}) {
        auto *box = child<QComboBox>(window, name);
        // Each filter box must be at least as wide as eight digits in its own font.
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("00000000"))) << name;
    }
}

TEST(SalesSitesWindow, AddsAndDeletesASite)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    // The actor holds the 连锁站点增设 right and is made the logged-in user, so the window acts as that
    // operator.
    const OperatorContext by = db.actor({QStringLiteral("连锁站点增设")});
    loginState().UserOrd = by.number;
    loginState().UserName = by.name;
    // The added location gives ComboBox1 an entry at index 0, and the site's 管理人员 is read back as
    // that name.
    db.addLocation(QStringLiteral("门店"));
    foundation::SalesSiteForm window(db.data());
    // The first Button1 click enters adding mode and relabels the button 保存; the second click
    // saves.
    clickButton(window, "Button1");
    EXPECT_EQ(child(window, "Button1")->text(), QStringLiteral("保存"));
    child<QLineEdit>(window, "Edit1")->setText(QStringLiteral("总店"));
    child<QComboBox>(window, "ComboBox1")->setCurrentIndex(0);
    clickButton(window, "Button1");
    EXPECT_EQ(prompts.last(), QStringLiteral("站点增加成功!若要生效，请退出重新登入进销存软件系统!"));
    EXPECT_EQ(db.value(QStringLiteral("select 管理人员 from 站点 where 站点名称='总店'")).toString(),
              QStringLiteral("门店"));
    // Button4 deletes the current site. With none left, a second click is refused with its own
    // message.
    clickButton(window, "Button4");
    EXPECT_EQ(prompts.last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(db.count(QStringLiteral("站点")), 0);
    clickButton(window, "Button4");
    EXPECT_EQ(prompts.last(), QStringLiteral("当前没有站点可以供删除!"));
    loginState() = LoginState();
}

// The name box shows by its colour whether it takes typing: the window colour while it does, the 3D-light colour
// while it is read-only. Read-only as the window opens, open from 增加 through a refused 保存, read-only after the
// site is added and while 修改 changes it; after that 保存 the window is back to browsing with the name open again.
TEST(SalesSitesWindow, TheNameBoxShowsByItsColourWhetherItTakesTyping)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    const OperatorContext by = db.actor({QStringLiteral("连锁站点增设")});
    loginState().UserOrd = by.number;
    loginState().UserName = by.name;
    foundation::SalesSiteForm window(db.data());
    window.show();
    // Making the window active lets clicks give focus, so typeIntoFocus reaches the box that was
    // clicked.
    QApplication::setActiveWindow(&window);
    auto *name = child<QLineEdit>(window, "Edit1");
    // Expected colours come from the application palette for the box, not from the box's own
    // palette, which the form changes.
    const QPalette standard = QApplication::palette(name);
    // In each state, read-only must be the opposite of typing. Base must be the standard Base
    // while typing and the standard Midlight while read-only.
    const auto expectTyping = [&](bool typing, const char *state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(name->isReadOnly(), !typing);
        EXPECT_EQ(name->palette().color(QPalette::Base), standard.color(typing ? QPalette::Base : QPalette::Midlight));
    };
    expectTyping(false, "opened");
    keepPicture(&window, QStringLiteral("SalesSiteForm-readonly"));
    clickButton(window, "Button1"); // 增加
    expectTyping(true, "adding");
    keepPicture(&window, QStringLiteral("SalesSiteForm-typing"));
    clickButton(window, "Button1"); // 保存 with no name
    EXPECT_EQ(prompts.last(), QStringLiteral("站点名称不能为空!"));
    expectTyping(true, "still adding");
    // The name is entered as a user would, by clicking and typing into focus, so a read-only box
    // would keep it out.
    userClick(name);
    typeIntoFocus(QStringLiteral("总店"));
    clickButton(window, "Button1"); // 保存
    EXPECT_EQ(prompts.last(), QStringLiteral("站点增加成功!若要生效，请退出重新登入进销存软件系统!"));
    expectTyping(false, "added");

    clickButton(window, "Button3"); // 修改: the current row comes into the boxes
    expectTyping(false, "changing");
    userClick(child<QLineEdit>(window, "Edit2"));
    // Ctrl+A selects the old text so the typing replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("旗舰店"));
    clickButton(window, "Button3"); // 保存
    EXPECT_EQ(prompts.last(), QStringLiteral("修改成功!"));
    EXPECT_EQ(db.value(QStringLiteral("select 站点性质 from 站点 where 站点名称='总店'")).toString(),
              QStringLiteral("旗舰店"));
    // Once the change is saved, the name box takes typing again.
    expectTyping(true, "changed");
    userClick(name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("分店"));
    // The text really changes, so the box is editable in fact and not only in colour.
    EXPECT_EQ(name->text(), QStringLiteral("分店"));
    loginState() = LoginState();
}

TEST(ShiftHandoverWindow, RefreshesTheRange)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    FixedClock clock(QDateTime(QDate(2026, 5, 10), QTime(10, 0)));
    // One handover today and one two days earlier.
    db.exec(QStringLiteral(
        "insert into jiaoban_tab(jb_datetime,jab_option,jeb_option) values('2026-05-10 09:00:00','甲','乙')"));
    db.exec(QStringLiteral(
        "insert into jiaoban_tab(jb_datetime,jab_option,jeb_option) values('2026-05-08 09:00:00','乙','甲')"));
    foundation::ShiftHandoverForm window(db.data());
    // Exporting before the list holds any rows is refused with a prompt.
    clickButton(window, "ToolButton1");
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导出!"));
    // SBO2BC refreshes the list; the default range holds only today's row.
    clickButton(window, "SBO2BC");
    EXPECT_EQ(gridRows(window, "DBGridEh1"), 1);
    // Moving dt1 back to the start of the month takes in the earlier row.
    child<QDateEdit>(window, "dt1")->setDate(QDate(2026, 5, 1));
    clickButton(window, "SBO2BC");
    EXPECT_EQ(gridRows(window, "DBGridEh1"), 2);

    // Export needs an operator with the 导出数据到excel right, so 001 is given it and logged in.
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("导出数据到excel")});
    loginState().UserOrd = QStringLiteral("001");
    ScriptedFileDialogs files;
    // The scripted file dialog answers with a path in the database folder. The name the window
    // proposed is checked by its last path part.
    files.answers = {db.folder() + QStringLiteral("交接班.xls")};
    clickButton(window, "ToolButton1");
    loginState() = LoginState();
    EXPECT_EQ(files.proposed.value(0).section(QLatin1Char('/'), -1), QStringLiteral("销售出货价格核查表"));
    EXPECT_TRUE(QFile::exists(db.folder() + QStringLiteral("交接班.xls")));
}

TEST(TutorialWindow, ButtonsFollowTheUnpackedTutorialsAndAMissingAddressIsToldOnce)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    const QString before = ProgramFolder();
    // The program folder and the open account set both point at the database folder, so tutorial
    // files and account settings are found in one place.
    setProgramFolder(db.folder());
    openAccountSet().AccountSetFolder = db.folder();
    const TutorialPaths stockIn = tutorialPaths(db.folder(), Tutorial::StockIn);
    // Only the StockIn tutorial is unpacked, with an empty index.html.
    QDir().mkpath(stockIn.folder);
    QFile(stockIn.folder + QStringLiteral("index.html")).open(QIODevice::WriteOnly);
    {
        foundation::TutorialDialog window;
        // The buttons follow what is on disk: RzButton2 is disabled and RzButton3 enabled for the
        // unpacked StockIn, while RzButton4 is enabled and RzButton5 disabled for the missing
        // Overall.
        EXPECT_FALSE(child(window, "RzButton2")->isEnabled());
        EXPECT_TRUE(child(window, "RzButton3")->isEnabled());
        EXPECT_TRUE(child(window, "RzButton4")->isEnabled());
        EXPECT_FALSE(child(window, "RzButton5")->isEnabled());
        // no key yet: the login shows the tutorial, and the box says so
        EXPECT_TRUE(child<QWidget>(window, "CheckBox1")->property("checked").toBool());

        clickButton(window, "RzButton4"); // no address configured
        // With no address set, the download fails at once with one prompt, and the buttons are
        // enabled again.
        EXPECT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.last(),
                  QStringLiteral("下载失败,请检查一下您的电脑是否能连上互联网!或点击上面[进入百度网盘下载]按钮"));
        EXPECT_TRUE(child(window, "RzButton4")->isEnabled());
        EXPECT_TRUE(child(window, "RzButton1")->isEnabled());

        // Each click of CheckBox1 stores the new state under TutorialStartupPrompt: 1 after the
        // first click and 0 after the second.
        clickButton(window, "CheckBox1");
        EXPECT_EQ(TAccountSettings(db.folder()).read(TAccountSettings::TutorialStartupPrompt, {}), QStringLiteral("1"));
        clickButton(window, "CheckBox1");
        EXPECT_EQ(TAccountSettings(db.folder()).read(TAccountSettings::TutorialStartupPrompt, {}), QStringLiteral("0"));
    }
    setProgramFolder(before);
    openAccountSet() = OpenAccountSet();
}
