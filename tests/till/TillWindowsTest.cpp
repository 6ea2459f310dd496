/*
 * Tests the till's main window, the TillProgram that picks an account set before opening it, the
 * printer settings dialog, and the demo set shipped in the program folder. TillScreenFixture
 * builds a database with two operators (only 002 has the till right), the location 门店 and the
 * 商场POS defaults. Its open shows the screen and returns the login dialog, and logIn fills that
 * dialog in and clicks. Results are observed through ScriptedPrompts, which records the messages
 * shown, a QSignalSpy on tillEnded, the posset.ini written, and device ports that DeviceMapFixture
 * maps to a pseudo terminal or a FIFO. The TillProgram tests build account sets with
 * AccountSetRegistry in a temporary program folder and drive its chooser by button name.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"
#include "tests/till/PseudoTerminal.h"
#include "tests/till/TillFixture.h"
#include "till/windows/TillProgram.h"
#include "till/windows/TillSettingsDialog.h"
#include "till/windows/TillWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

template <typename W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The operator number is typed into the combo box's edit text rather than chosen by index.
void logIn(foundation::LoginDialog *login, const QString &number, const QString &password)
{
    child<QComboBox>(login, "ComboBox1")->setEditText(number);
    child<QLineEdit>(login, "Edit3")->setText(password);
    child<QAbstractButton>(login, "SpeedButton1")->click();
}

// A till set: cashier 002 李收银 (password "1") with the till right, 001 张经理 without it, the location 门店 and
// the "商场POS" defaults. Every device port is off unless a test maps it.
struct TillScreenFixture : DeviceMapFixture {
    ScriptedPrompts prompts;
    TestDatabase db;
    TillScreenFixture()
    {
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")},
                       QStringLiteral("1"));
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("secret"));
        db.exec(QStringLiteral("insert into 货位(货位名称) values('门店')"));
        db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','门店','现金')"));
    }
    // Clears the shared loginState so a cashier logged in here does not carry into the next test.
    ~TillScreenFixture() { loginState() = LoginState{}; }
    void settings(const QString &lines)
    {
        // Writes the section header before the given lines and replaces the whole file on every
        // call.
        writeGbkFile(db.folder() + QStringLiteral("posset.ini"), QStringLiteral("[currensys]\r\n") + lines);
    }
    // Shows the screen and answers its login.
    foundation::LoginDialog *open(till::TillWindow &screen)
    {
        screen.show();
        QCoreApplication::processEvents();
        // The screen is expected to show its login dialog as soon as it is shown and events have
        // run.
        EXPECT_TRUE(screen.login() && screen.login()->isVisible());
        return screen.login();
    }
};

} // namespace

TEST(TillScreen, ACashierLogsInIsAdmittedAndTheSettingsEndTheTill)
{
    TillScreenFixture f;
    till::TillWindow screen(f.db.data(), f.db.folder());
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("前台收银"));
    QSignalSpy ended(&screen, &till::TillWindow::tillEnded);
    foundation::LoginDialog *login = f.open(screen);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("用户登陆"));
    // Two entries: one for each operator the fixture added.
    EXPECT_EQ(child<QComboBox>(login, "ComboBox1")->count(), 2);
    logIn(login, QStringLiteral("002"), QStringLiteral("1"));

    EXPECT_TRUE(screen.LoginPassed);
    EXPECT_EQ(screen.CashierNo, QStringLiteral("002"));
    EXPECT_EQ(screen.CashierName, QStringLiteral("李收银"));
    EXPECT_EQ(screen.TillLocation, QStringLiteral("门店"));
    EXPECT_EQ(screen.TillReceiveAccount, QStringLiteral("现金"));
    EXPECT_EQ(screen.DisplaySwitch, QStringLiteral("1")); // no posset.ini: the till's default
    EXPECT_EQ(child<QLabel>(&screen, "operatorLabel")->text(), QStringLiteral("操 作 员：李收银"));
    EXPECT_EQ(loginState().UserName, QStringLiteral("李收银"));
    EXPECT_TRUE(f.prompts.shown.isEmpty());

    // 设 置[F5]: 取 消 leaves the till as it was
    screen.activateWindow();
    QCoreApplication::processEvents();
    bool asked = false;
    // Registered before F5 because the dialog is modal. Rejecting it must neither end the till nor
    // create posset.ini.
    whenOpen<till::TillSettingsDialog>([&asked](till::TillSettingsDialog &d) {
        asked = true;
        d.reject();
    });
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(QFile::exists(f.db.folder() + QStringLiteral("posset.ini")));

    // "确定" without a port asks for one and stays; with LPT2 it stores what it shows and the till ends
    whenOpen<till::TillSettingsDialog>([&f](till::TillSettingsDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("打印设置"));
        EXPECT_TRUE(child<QAbstractButton>(&d, "RzCheckBox2")->isChecked()); // a missing display switch shows on
        // With no file the kind is None, and None shows the LPT list.
        EXPECT_TRUE(child<QComboBox>(&d, "lpt")->isVisibleTo(&d));
        // Clicking 确定 with no port chosen brings up the prompt and leaves the dialog open, so the
        // handler can go on to choose LPT2 and click again.
        clickButton(d, "Button1");
        EXPECT_EQ(f.prompts.last(), QStringLiteral("请选择打印机端口!"));
        EXPECT_TRUE(d.isVisible());
        child<QComboBox>(&d, "lpt")->setCurrentText(QStringLiteral("LPT2"));
        child<QLineEdit>(&d, "Edit2")->setText(QStringLiteral("欢迎光临"));
        clickButton(d, "Button1");
    });
    // The settings button opens the same dialog that F5 does.
    clickButton(screen, "settingsButton");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("变更设置后，请重启前台系统，方可生效!"));
    // A successful save ends the till: one tillEnded signal, and the screen hidden.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(screen.isVisible());
    const TTillSettings written(f.db.folder());
    EXPECT_EQ(written.PrinterPort(), QStringLiteral("LPT2"));
    // Choosing from the LPT list is stored as type 1.
    EXPECT_EQ(written.read(posset::PrinterKind), QStringLiteral("1"));
    EXPECT_EQ(written.DisplaySwitch(), QStringLiteral("1"));
    EXPECT_EQ(written.SaleTitle1(), QStringLiteral("欢迎光临"));
}

TEST(TillScreen, TheShiftRuleKeepsTheLoginOpenAndCancelEndsTheTill)
{
    TillScreenFixture f;
    // An existing row in jiaoban_tab is what makes the login of 002 stop with a message naming the
    // other operator.
    f.db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option) "
                             "values('2026-12-09 14:00:00','李收银','张经理')"));
    till::TillWindow screen(f.db.data(), f.db.folder());
    QSignalSpy ended(&screen, &till::TillWindow::tillEnded);
    foundation::LoginDialog *login = f.open(screen);
    logIn(login, QStringLiteral("002"), QStringLiteral("1"));
    EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("上一个用户：张经理 还没有 [交班]")));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(screen.LoginPassed);
    EXPECT_EQ(ended.count(), 0);
    child<QAbstractButton>(login, "LbSpeedButton2")->click(); // 取 消
    EXPECT_EQ(ended.count(), 1);
    // Cancelling from this refusal ends the till but leaves the database open, unlike the refused
    // admissions in the next test.
    EXPECT_TRUE(f.db.data().isOpen());
}

TEST(TillScreen, ARefusedAdmissionShowsWhyClosesTheDataAndEndsTheTill)
{
    const struct {
        const char *name;
        QString number, password;
        bool posRow;
        QString message;
    } cases[] = {
        {"no till right", "001", "secret", true, "此工号没有权限进入前台收银操作!"},
        {"no 商场POS row", "002", "1", false, "请先在后台[POS销售默认参数设置]设置收款去向!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because a refused admission closes the database.
        TillScreenFixture f;
        if (!c.posRow) f.db.exec(QStringLiteral("delete from 默认资料表"));
        till::TillWindow screen(f.db.data(), f.db.folder());
        QSignalSpy ended(&screen, &till::TillWindow::tillEnded);
        logIn(f.open(screen), c.number, c.password);
        // Exactly one prompt, and it carries the reason for that case.
        EXPECT_EQ(f.prompts.shown, QStringList{c.message});
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(f.db.data().isOpen());
    }
}

TEST(TillScreen, OpensTheDisplayOnPortOneElseTwoAndSendsOnlyWhileTheSwitchIsOn)
{
    for (const char *switchValue : {"0", "1"}) {
        SCOPED_TRACE(switchValue);
        TillScreenFixture f;
        PseudoTerminal pty;
        // COM1 points at a path that does not exist, so the display can only open on COM2, which
        // is the pseudo terminal.
        f.map(QStringLiteral("COM1"), f.path(QStringLiteral("no-such-port")));
        f.map(QStringLiteral("COM2"), pty.slavePath());
        f.settings(QStringLiteral("顾客显示屏开启=%1\r\n").arg(QString::fromLatin1(switchValue)));
        {
            till::TillWindow screen(f.db.data(), f.db.folder());
            EXPECT_TRUE(customerDisplayOpen()); // whatever the switch says
            logIn(f.open(screen), QStringLiteral("002"), QStringLiteral("1"));
            EXPECT_EQ(screen.DisplaySwitch, QString::fromLatin1(switchValue));
            // A new document sends its opening bytes to the display only while the switch is "1".
            screen.NewDocument();
            const QByteArray expected = screen.DisplaySwitch == QLatin1String("1")
                                            ? QByteArray("\x1bQA0.0\r\x1bs1") + "Z"
                                            : QByteArray("Z"); // the marker comes first: nothing was sent
            // "Z" is a marker sent after the new document. Reading exactly the expected length
            // shows whether anything reached the port before it: with switch "0" the Z comes
            // first.
            ASSERT_TRUE(com_send("Z", 1));
            EXPECT_EQ(pty.read(int(expected.size())), expected);
            screen.close();
            EXPECT_FALSE(customerDisplayOpen()); // closing the screen resets the display
        }
    }
}

TEST(TillScreen, TheDrawerButtonOpensTheDrawerAndPassesOverAFailure)
{
    TillScreenFixture f;
    const QString fifo = f.path(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The FIFO's read end is opened first, and non-blocking, so the till has a reader when it
    // opens LPT1 to write, and the test thread does not wait on the open.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    f.map(QStringLiteral("LPT1"), fifo);
    till::TillWindow screen(f.db.data(), f.db.folder());
    logIn(f.open(screen), QStringLiteral("002"), QStringLiteral("1"));
    child<QAbstractButton>(&screen, "drawerButton")->click(); // no posset.ini: LPT1
    char bytes[16];
    // The drawer command reaches LPT1 as exactly 5 bytes.
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 5);
    // A present but empty port key reads as an empty port. The second click then has nowhere to
    // send to, and it must show no prompt.
    f.settings(QStringLiteral("打印机端口=\r\n"));
    child<QAbstractButton>(&screen, "drawerButton")->click();
    EXPECT_TRUE(f.prompts.shown.isEmpty());
    ::close(reader);
}

TEST(TillProgram, ChoosesTheSetFolderAndOpensTheScreenOnlyOnAnOpenDatabase)
{
    ProgramFolderFixture pf;
    ScriptedPrompts prompts;
    // COM1 and COM2 are mapped to empty paths so that no real display port is opened.
    for (const char *port : {"COM1", "COM2"}) { // no real display port
        IniFile map(devices::deviceMapPath());
        ASSERT_TRUE(map.writeString(QStringLiteral("devices"), QString::fromLatin1(port), {}).ok());
    }
    setProgramFolder(pf.folder);
    {
        AccountSetRegistry registry(pf.folder);
        ASSERT_TRUE(registry.open().ok());
        ASSERT_TRUE(registry.add(pf.fields(QStringLiteral("演示账套"))).ok()); // ZT001
        ASSERT_TRUE(registry.add(pf.fields(QStringLiteral("分店"))).ok());     // ZT002
    }
    QDir().mkpath(pf.folder + QStringLiteral("elsewhere"));
    // A copy of ZT001's database in another folder, which ZT001's stored path is then pointed at.
    QFile::copy(pf.folder + QStringLiteral("ZT001/KVLR.db"), pf.folder + QStringLiteral("elsewhere/KVLR.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("till-registry"));
        db.setDatabaseName(pf.folder + QStringLiteral("myztdb.db"));
        ASSERT_TRUE(db.open());
        // The registry's SQLite file is edited directly to set ZT001's stored path to elsewhere/.
        QSqlQuery(db).exec(QStringLiteral("update zhangtao set ztadpath='%1' where ztcode='ZT001'")
                               .arg(pf.folder + QStringLiteral("elsewhere/")));
    }
    // Called after the block has destroyed the QSqlDatabase handle; Qt warns if a connection is
    // removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("till-registry"));

    // Each call builds a new program, picks the set by code, optionally renames it through the
    // edit dialog and picks it again, then clicks RzBitBtn4 to open it. It returns the open set's
    // folder, or an empty string when no screen was made.
    const auto choose = [&](const QString &code, const QString &rename = QString()) {
        Tdata data;
        AccountSetRegistry registry(pf.folder);
        TillProgram program(data, registry);
        program.fullScreen = false;
        program.start();
        program.chooser().selectCode(code);
        if (!rename.isEmpty()) { // the till may change the demo set's record
            whenOpen<foundation::AccountSetEditDialog>([rename](foundation::AccountSetEditDialog &editor) {
                editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(rename);
                clickButton(editor, "RzBitBtn4");
            });
            clickButton(program.chooser(), "RzBitBtn2");
            program.chooser().selectCode(code);
        }
        clickButton(program.chooser(), "RzBitBtn4");
        const QString folder = program.screen() ? openAccountSet().AccountSetFolder : QString();
        // The chooser stays visible exactly when no screen was opened.
        EXPECT_EQ(program.chooser().isVisible(), program.screen() == nullptr);
        if (program.screen()) program.screen()->close();
        return folder;
    };
    // While it carries its demo code and name, ZT001 opens from its own code folder and not from
    // the stored elsewhere/ path.
    EXPECT_EQ(choose(QStringLiteral("ZT001")), pf.folder + QStringLiteral("ZT001/")); // the demo: code and name
    EXPECT_EQ(datasource::DatabaseFile(), pf.folder + QStringLiteral("ZT001/KVLR.db"));
    EXPECT_EQ(choose(QStringLiteral("ZT002")), pf.folder + QStringLiteral("ZT002/"));
    // Once renamed to 总店, ZT001 opens from its stored path.
    EXPECT_EQ(choose(QStringLiteral("ZT001"), QStringLiteral("总店")), pf.folder + QStringLiteral("elsewhere/"));
    EXPECT_TRUE(prompts.saw(QStringLiteral("修改成功!")));

    // Without its database file ZT002 cannot open: the chooser stays, and the message gives the
    // native path of the missing file.
    QFile::remove(pf.folder + QStringLiteral("ZT002/KVLR.db"));
    EXPECT_EQ(choose(QStringLiteral("ZT002")), QString());                 // chooser stays, no screen
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("数据库出错!"))); // with why and where
    EXPECT_TRUE(prompts.last().contains(QDir::toNativeSeparators(pf.folder + QStringLiteral("ZT002/KVLR.db"))));
    // Resets the shared program folder for the tests that follow.
    setProgramFolder(QString());
}

TEST(TillProgram, SavesANewSetWithoutANameOrCompany)
{
    ProgramFolderFixture pf;
    ScriptedPrompts prompts;
    setProgramFolder(pf.folder);
    Tdata data;
    AccountSetRegistry registry(pf.folder);
    TillProgram program(data, registry);
    // The editor is saved exactly as it opens, with no name or company filled in.
    whenOpen<foundation::AccountSetEditDialog>(
        [](foundation::AccountSetEditDialog &editor) { clickButton(editor, "RzBitBtn4"); });
    clickButton(program.chooser(), "RzBitBtn1");
    EXPECT_EQ(prompts.last(), QStringLiteral("账套创建成功!"));
    EXPECT_EQ(program.chooser().sets().size(), 1);
    setProgramFolder(QString());
}

TEST(PrinterSettingsWindow, NamesAnUnreadablePositionAndShowsThePortListOfTheChosenKind)
{
    DeviceMapFixture devices;
    ScriptedPrompts prompts;
    QTemporaryDir set;
    writeGbkFile(set.filePath(QStringLiteral("posset.ini")),
                 QStringLiteral("[currensys]\r\n识别码1=x\r\n电子总金额2=12\r\n打印机类型=0\r\n打印机端口=COM2\r\n"));
    till::TillSettingsDialog window(set.path());
    // The dialog reads the file while it is being built, so the prompt naming 识别码1 appears before
    // the dialog is shown.
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("识别码1")));
    window.show();
    // Type 0 checks RadioButton1 and shows the COM list with COM2 selected.
    EXPECT_TRUE(child<QRadioButton>(&window, "RadioButton1")->isChecked()); // 串口
    EXPECT_TRUE(child<QComboBox>(&window, "com")->isVisible());
    EXPECT_FALSE(child<QComboBox>(&window, "lpt")->isVisible());
    EXPECT_EQ(child<QComboBox>(&window, "com")->currentText(), QStringLiteral("COM2"));
    // Switching to 并口 shows the LPT list, which has no port, so 确定 is refused and the file keeps
    // COM2.
    child<QRadioButton>(&window, "RadioButton2")->click(); // 并口 shows the empty LPT list
    EXPECT_TRUE(child<QComboBox>(&window, "lpt")->isVisible());
    child<QAbstractButton>(&window, "Button1")->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("请选择打印机端口!"));
    EXPECT_EQ(TTillSettings(set.path()).PrinterPort(), QStringLiteral("COM2")); // nothing written
}

TEST(DemoSet, ShipsItsTillSettingsInGbkAndAScaleProduct)
{
    const QString folder = QDir::currentPath() + QStringLiteral("/program/ZT001/");
    // The test needs a program folder under the current directory and is skipped without one.
    if (!QFile::exists(folder + QStringLiteral("posset.ini"))) GTEST_SKIP() << "no program folder here";
    const TTillSettings settings(folder);
    EXPECT_EQ(settings.PrintReceipt(), QStringLiteral("0"));
    EXPECT_EQ(settings.OpenDrawer(), QStringLiteral("0"));
    EXPECT_FALSE(settings.SaleTitle1().isEmpty());
    EXPECT_FALSE(settings.SaleFooter1().isEmpty());
    // The title decoded from the file's GBK bytes must appear in the text, which shows that the
    // file is stored in GBK.
    EXPECT_TRUE(gbk::decode(fileBytes(settings.path())).contains(settings.SaleTitle1()));
    const TScaleBarcodeLayout layout = settings.ScaleBarcodeLayout();
    ASSERT_TRUE(layout.active());
    // a label of the scale: the product key, then the amount 13.60
    const QString label = QStringLiteral("2800001013600");
    // Positions are 1-based and inclusive, so the key is mid(first - 1, last - first + 1). With
    // positions 1 and 7 that is mid(0, 7), which is "2800001".
    const int first = layout.KeyFirst.toInt(), last = layout.KeyLast.toInt();
    // The identifier read from the label at its configured positions must equal the configured
    // identifier text.
    EXPECT_EQ(label.mid(layout.IdentifierStart.toInt() - 1, layout.IdentifierLength.toInt()), layout.IdentifierText);
    QTemporaryDir copy; // the shipped file stays as built
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("KVLR.db"), copy.filePath(QStringLiteral("KVLR.db"))));
    Tdata data;
    ASSERT_TRUE(data.open(copy.filePath(QStringLiteral("KVLR.db"))).ok());
    EXPECT_EQ(
        data.scalar(QStringLiteral("select 品名 from 商品 where 备注=?"), {label.mid(first - 1, last - first + 1)})
            ->toString(),
        QStringLiteral("散装绿豆"));
}
