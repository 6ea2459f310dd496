/*
 * Drives the account-set picker window with scripted message boxes. RzBitBtn1 to RzBitBtn4 add,
 * change, delete and open the selected set, and editors are filled through fillEditorWhenShown.
 * Every prompt the picker shows is read back from ScriptedPrompts. A set that cannot open, a
 * database another program holds, and a set list that cannot be written must each leave the picker
 * open, say why, and change no set. The last test checks that SingleInstance refuses a second
 * holder of the same name and signals the first to raise itself.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "foundation/windows/main/SingleInstance.h"
#include "tests/foundation/AnotherProgramHolds.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gathers the scripted prompts and the Tdata that the picker opens sets into. The inherited
// constructors let a test place the program folder on another disk.
struct ChooserFixture : ProgramFolderFixture {
    using ProgramFolderFixture::ProgramFolderFixture;
    ScriptedPrompts prompts;
    Tdata data;
};

// Fills the modal editor once it is shown, then presses 保存.
void fillEditorWhenShown(const QString &name, const QString &company)
{
    whenOpen<foundation::AccountSetEditDialog>([=](foundation::AccountSetEditDialog &editor) {
        // Must be called before the click that shows the editor. The editor is found by type and
        // its fields by object name: RzEdit1 takes the set name and RzEdit2 the company.
        editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(name);
        editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(company);
        clickButton(editor, "RzBitBtn4");
    });
}

QAbstractButton *button(QWidget &w, const char *name)
{
    // findChild returns null when no button has that object name.
    return w.findChild<QAbstractButton *>(QString::fromLatin1(name));
}

} // namespace

TEST(AccountSetChooser, AddsChangesDeletesAndOpensASet)
{
    ChooserFixture f;
    // The registry is not opened here; the picker is expected to open it itself, as the
    // missing-registry test below relies on.
    AccountSetRegistry registry(f.folder);
    foundation::AccountSetPicker chooser(registry, f.data);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("选择账套"));

    // The first set added becomes ZT001, which is later refused as the demo set.
    fillEditorWhenShown(QStringLiteral("演示账套"), QStringLiteral("演示公司"));
    button(chooser, "RzBitBtn1")->click();
    fillEditorWhenShown(QStringLiteral("分店账套"), QStringLiteral("分店"));
    button(chooser, "RzBitBtn1")->click();
    ASSERT_EQ(chooser.sets().size(), 2);
    EXPECT_TRUE(f.prompts.saw(QStringLiteral("账套创建成功!")));

    // an empty name is refused with the back office's check
    fillEditorWhenShown(QString(), QStringLiteral("x"));
    button(chooser, "RzBitBtn1")->click();
    EXPECT_TRUE(f.prompts.saw(QStringLiteral("请输入账套名称!")));

    chooser.selectCode(QStringLiteral("ZT001"));
    // ZT001 is the demo set, so change and delete each answer with their refusal prompt.
    button(chooser, "RzBitBtn2")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("演示账套不能修改！"));
    button(chooser, "RzBitBtn3")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("演示账套不能删除！"));

    chooser.selectCode(QStringLiteral("ZT002"));
    // Answering no to the delete question keeps both sets. The question must use the warning icon
    // with No as the default.
    f.prompts.answers = {false};
    button(chooser, "RzBitBtn3")->click();
    EXPECT_EQ(chooser.sets().size(), 2);
    // asked with the warning icon, No the default
    EXPECT_TRUE(f.prompts.warningQuestions.contains(QStringLiteral("警告!!!确认删除此账套？")));
    EXPECT_TRUE(f.prompts.questionsDefaultNo.contains(QStringLiteral("警告!!!确认删除此账套？")));
    f.prompts.answers = {true};
    button(chooser, "RzBitBtn3")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("删除成功"));
    ASSERT_EQ(chooser.sets().size(), 1);

    QSignalSpy opened(&chooser, &foundation::AccountSetPicker::accountSetOpened);
    // The picker is shown so that opening a set can be seen to hide it and to emit
    // accountSetOpened once.
    chooser.show();
    chooser.selectCode(QStringLiteral("ZT001"));
    button(chooser, "RzBitBtn4")->click();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(f.data.isOpen());
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(openAccountSet().AccountSetName, QStringLiteral("演示账套"));
}

TEST(AccountSetChooser, DatabaseThatCannotOpenShowsWhyAndWhereAndStays)
{
    ChooserFixture f;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    ASSERT_TRUE(registry.add({QStringLiteral("甲"), QStringLiteral("甲公司")}).ok());
    ASSERT_TRUE(registry.add({QStringLiteral("乙"), QStringLiteral("乙公司")}).ok());
    // ZT001 loses its database, and ZT002 gets a dbserver.ini with a port that is not a number.
    QFile::remove(f.folder + QStringLiteral("ZT001/KVLR.db"));
    QFile ini(f.folder + QStringLiteral("ZT002/dbserver.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PostgreSQL]\r\nHost=shop\r\nPort=abc\r\nDatabase=zt\r\nUser=till\r\n");
    ini.close();
    // A second registry is built for the picker only after both sets are broken.
    AccountSetRegistry chooserRegistry(f.folder);
    foundation::AccountSetPicker chooser(chooserRegistry, f.data);
    QSignalSpy failed(&chooser, &foundation::AccountSetPicker::accountSetFailed);
    chooser.show();
    const struct {
        int row;
        const char *reason;
        QString file;
    } cases[] = {{0, "数据库文件不存在", QDir::toNativeSeparators(f.folder + QStringLiteral("ZT001/KVLR.db"))},
                 {1, "Port=abc", QDir::toNativeSeparators(f.folder + QStringLiteral("ZT002/dbserver.ini"))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        // Row 0 is ZT001 and row 1 is ZT002. Each prompt starts with the common heading and names
        // both the reason and the file.
        auto *grid = chooser.findChild<QTableWidget *>();
        grid->setCurrentCell(c.row, 0);
        QTest::mouseClick(button(chooser, "RzBitBtn4"), Qt::LeftButton);
        EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("数据库出错!"))) << f.prompts.last().toStdString();
        EXPECT_TRUE(f.prompts.last().contains(QString::fromUtf8(c.reason))) << f.prompts.last().toStdString();
        EXPECT_TRUE(f.prompts.last().contains(c.file)) << f.prompts.last().toStdString();
    }
    // Each failure emits accountSetFailed once, and the picker stays shown with the data left
    // closed.
    EXPECT_EQ(failed.count(), 2);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_FALSE(f.data.isOpen());
}

// 确定 on a set whose database another program holds (every WAL read lock, or the whole file in an exclusive
// transaction) says the busy sentence alone, not SQLite's English; the chooser stays, and opens the set once it is
// free.
TEST(AccountSetChooser, ASetAnotherProgramHoldsIsRefusedWithTheBusySentence)
{
    ChooserFixture f;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    ASSERT_TRUE(registry.add({QStringLiteral("甲"), QStringLiteral("甲公司")}).ok());
    const QString database = f.folder + QStringLiteral("ZT001/KVLR.db");
    foundation::AccountSetPicker chooser(registry, f.data);
    QSignalSpy opened(&chooser, &foundation::AccountSetPicker::accountSetOpened);
    chooser.show();
    // In the read-lock case the till keeps the database open so that the -shm exists to lock. Both
    // the till and the holder end with each iteration, which frees the set.
    for (const HoldingCase &c : kHoldingCases) {
        SCOPED_TRACE(c.name);
        Tdata till;
        if (c.tillKeepsItOpen) {
            ASSERT_TRUE(till.open(database).ok());
        }
        AnotherProgramHolds other(database, c.what);
        ASSERT_TRUE(other.held());
        QTest::mouseClick(button(chooser, "RzBitBtn4"), Qt::LeftButton);
        // The busy sentence is the whole prompt, with no engine text after it.
        EXPECT_EQ(f.prompts.last(), QStringLiteral("数据库正忙，请稍后再试!"));
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_FALSE(f.data.isOpen());
    }
    // With nothing holding the set any more, the same button opens it.
    QTest::mouseClick(button(chooser, "RzBitBtn4"), Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(f.data.isOpen());
}

// 新增, 修改 and 删除 while the set list cannot be written (another program in a write of it, or a full disk): each
// says its heading with the cause beneath, in our words; every set keeps its row and its folder as they were, and the
// set a failed 删除 named still opens.
TEST(AccountSetChooser, AListThatCannotBeWrittenLeavesEverySetAsItWasAndSaysWhy)
{
    enum class Step { Add, Change, Delete };
    const struct {
        const char *name;
        Step step;
        QString heading;
    } steps[] = {{"新增", Step::Add, QStringLiteral("账套创建失败!")},
                 {"修改", Step::Change, QStringLiteral("修改失败!")},
                 {"删除", Step::Delete, QStringLiteral("删除失败!")}};
    const struct {
        const char *name;
        bool fullDisk;
        QString cause;
    } hindrances[] = {{"another program writing the list", false, busySentence()},
                      {"a full disk", true, fullDiskSentence()}};
    for (const auto &h : hindrances) {
        SCOPED_TRACE(h.name);
        // The disk is 64 shifted left by 20, which is 67108864 bytes, small enough for fill() to
        // make full. A disk of its own needs root.
        SmallDisk disk(qint64(64) << 20);
        ASSERT_TRUE(disk.usable()) << "a disk of its own needs root";
        ChooserFixture f(disk.folder());
        AccountSetRegistry registry(f.folder);
        ASSERT_TRUE(registry.open().ok());
        ASSERT_TRUE(registry.add({QStringLiteral("甲"), QStringLiteral("甲公司")}).ok());
        ASSERT_TRUE(registry.add({QStringLiteral("乙"), QStringLiteral("乙公司")}).ok());
        // rows and folders take snapshots of the list and the directory entries; valueOr({}) turns
        // a failed list read into an empty list.
        const auto rows = [&] {
            QStringList listed;
            for (const TAccountSet &s : registry.list().valueOr({}))
                listed << s.ztcode + QLatin1Char(' ') + s.ztname + QLatin1Char(' ') + s.ztadpath;
            return listed;
        };
        const auto folders = [&] { return QDir(f.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
        const QStringList rowsBefore = rows(), foldersBefore = folders();
        foundation::AccountSetPicker chooser(registry, f.data);
        chooser.show();
        auto *grid = chooser.findChild<QTableWidget *>();
        for (const auto &s : steps) {
            SCOPED_TRACE(s.name);
            // The holder sits in an optional so that it exists only in the busy-list case and can
            // be released before the checks.
            std::optional<AnotherProgramHolds> other;
            if (h.fullDisk) {
                ASSERT_TRUE(disk.fill());
            } else {
                other.emplace(f.folder + QStringLiteral("myztdb.db"), AnotherProgramHolds::What::WriteLock);
                ASSERT_TRUE(other->held());
            }
            clickCell(grid, 1, 0); // 乙, ZT002
            if (s.step == Step::Add) {
                fillEditorWhenShown(QStringLiteral("丙"), QStringLiteral("丙公司"));
                clickButton(chooser, "RzBitBtn1");
            } else if (s.step == Step::Change) {
                fillEditorWhenShown(QStringLiteral("乙改"), QStringLiteral("乙公司改"));
                clickButton(chooser, "RzBitBtn2");
            } else {
                f.prompts.answers = {true};
                clickButton(chooser, "RzBitBtn3");
            }
            // Each prompt is the step's heading, then a blank line, then the cause sentence.
            EXPECT_EQ(f.prompts.last(), s.heading + QStringLiteral("\n\n") + h.cause) << f.prompts.last().toStdString();
            // The hindrance is lifted before comparing, so the list can be read and the next step
            // starts from a writable list.
            other.reset();
            disk.free();
            EXPECT_EQ(rows(), rowsBefore);
            EXPECT_EQ(folders(), foldersBefore);
            EXPECT_TRUE(QFileInfo::exists(f.folder + QStringLiteral("ZT002/KVLR.db")));
        }
        QSignalSpy opened(&chooser, &foundation::AccountSetPicker::accountSetOpened);
        // After all three failed steps on it, ZT002 still opens.
        clickCell(grid, 1, 0);
        clickButton(chooser, "RzBitBtn4");
        EXPECT_EQ(opened.count(), 1) << f.prompts.last().toStdString();
        EXPECT_EQ(openAccountSet().AccountSetCode, QStringLiteral("ZT002"));
    }
}

TEST(AccountSetChooser, MissingRegistryShowsTheMessageAndAnEmptyList)
{
    ChooserFixture f;
    QFile::remove(f.folder + QStringLiteral("myztdb.db"));
    AccountSetRegistry registry(f.folder);
    foundation::AccountSetPicker chooser(registry, f.data);
    // The failure is shown while the picker is being built, and the picker lists no sets.
    EXPECT_EQ(f.prompts.last(), QStringLiteral("打开套账数据库失败，请检查!"));
    EXPECT_TRUE(chooser.sets().isEmpty());
}

TEST(SingleInstance, SecondStartIsRefusedAndRaisesTheFirst)
{
    // The process id in the name keeps test runs at the same time from meeting each other's
    // instance.
    const QString name = QStringLiteral("storeledger-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    ASSERT_TRUE(first.tryAcquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(name);
    EXPECT_FALSE(second.tryAcquire());
    // The raise request may come later, so the spy waits up to five seconds if none has come yet.
    EXPECT_TRUE(raised.count() > 0 || raised.wait(5000));
}
