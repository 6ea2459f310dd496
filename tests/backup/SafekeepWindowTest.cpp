#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "backup/windows/BackupRestoreDialog.h"
#include "backup/windows/MainWindow.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// A program folder with the demo set ZT001 and a second set ZT002, each holding one handler of its own.
struct SafekeepFixture : ProgramFolderFixture {
    SafekeepFixture()
    {
        AccountSetRegistry adder(folder);
        EXPECT_TRUE(adder.open().ok());
        EXPECT_TRUE(adder.add(fields(QStringLiteral("演示账套"))).ok());
        EXPECT_TRUE(adder.add(fields(QStringLiteral("分店"))).ok());
        addHandler(QStringLiteral("ZT001"), QStringLiteral("演示的"));
        addHandler(QStringLiteral("ZT002"), QStringLiteral("分店的"));
    }
    void addHandler(const QString &code, const QString &name) const
    {
        Tdata data;
        ASSERT_TRUE(data.open(folder + code + QStringLiteral("/KVLR.db")).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
    }
    // The registry row of the demo set names another folder; its files still come from the program folder.
    void pointDemoRowAt(const QString &path) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit-registry"));
            db.setDatabaseName(folder + QStringLiteral("myztdb.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("update zhangtao set ztadpath=? where ztcode='ZT001'"));
            q.addBindValue(path);
            ASSERT_TRUE(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit-registry"));
    }

    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    int endRequests = 0;
    backup::BackOfficeEnder ender = [this] {
        ++endRequests;
        return backup::TerminationReport{};
    };
};

template <typename T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

TEST(SafekeepWindow, BacksUpTheDemoSetFromTheProgramFolder)
{
    SafekeepFixture f;
    f.pointDemoRowAt(f.folder + QStringLiteral("ZT002/"));
    FixedClock clock(QDateTime(QDate(2024, 3, 8), QTime(9, 7, 3)));
    const QString chosen = f.folder + QStringLiteral("周末备份");
    f.dialogs.answers = {chosen};
    AccountSetRegistry registry(f.folder);
    backup::MainWindow form(registry, f.ender);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Qorvel进销存数据备份"));
    ASSERT_EQ(form.sets().size(), 2);

    bool stayedOpenWithoutPath = false;
    whenOpen<backup::BackupRestoreDialog>([&](backup::BackupRestoreDialog &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("数据库备份"));
        EXPECT_EQ(child<QLabel>(&w, "Label_notice")->text(),
                  QStringLiteral("注意：在备份数据库之前请关闭所有的程序窗口"));
        EXPECT_EQ(child<QLabel>(&w, "Label_path")->text(), QStringLiteral("数据备份目的路径"));
        // the programs' date format whatever the machine's locale (no "8 Mar 2024")
        EXPECT_EQ(child<QLabel>(&w, "Label_time")->text(), QStringLiteral("操作时间：2024-03-08 09:07:03"));
        EXPECT_EQ(child<QAbstractButton>(&w, "bakresort"), nullptr);
        EXPECT_TRUE(child<QLineEdit>(&w, "Edit_path")->isReadOnly());
        clickButton(w, "BackData");
        stayedOpenWithoutPath = w.isVisible();
        clickButton(w, "RzBitBtn2");
        EXPECT_EQ(child<QLineEdit>(&w, "Edit_path")->text(), chosen + QStringLiteral(".db"));
        clickButton(w, "BackData");
        EXPECT_FALSE(w.isVisible());
    });
    clickButton(form, "RzBitBtn4");

    EXPECT_EQ(f.prompts.questions, QStringList{QStringLiteral("现在备份套账:[ 演示账套 ] 数据吗？")});
    EXPECT_EQ(f.prompts.warningQuestions, f.prompts.questions); // asked with the warning icon
    EXPECT_TRUE(f.prompts.questionsDefaultNo.isEmpty());
    EXPECT_TRUE(stayedOpenWithoutPath);
    EXPECT_TRUE(f.prompts.saw(QStringLiteral("请选择正确的备份路径!")));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("数据备份成功!"));
    EXPECT_EQ(f.dialogs.filters, QStringList{QStringLiteral("*.db (*.db)")});
    EXPECT_EQ(f.endRequests, 1);
    Tdata saved;
    ASSERT_TRUE(saved.open(chosen + QStringLiteral(".db")).ok());
    EXPECT_EQ(*saved.column(QStringLiteral("select 经手人 from 经手人")), QStringList{QStringLiteral("演示的")});
}

// The set's backup chosen onto the database of another set that a program has open: refused in words, the window
// stays open, and the other set keeps every row and opens whole after that program ends.
TEST(SafekeepWindow, AnotherSetsDatabaseIsNeverABackupTarget)
{
    SafekeepFixture f;
    const QString otherSet = f.folder + QStringLiteral("ZT002/");
    ChildProgram other(f.folder + QStringLiteral("bin"), QStringLiteral("storeledger"),
                       {QStringLiteral("hold"), otherSet});
    ASSERT_TRUE(other.waitUntilReady());
    f.dialogs.answers = {otherSet + QStringLiteral("KVLR.db")};
    AccountSetRegistry registry(f.folder);
    backup::MainWindow form(registry, f.ender);
    bool stayedOpen = false;
    whenOpen<backup::BackupRestoreDialog>([&](backup::BackupRestoreDialog &w) {
        clickButton(w, "RzBitBtn2");
        clickButton(w, "BackData");
        stayedOpen = w.isVisible();
    });
    clickButton(form, "RzBitBtn4"); // the demo set, the first row
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("数据备份失败!"))) << f.prompts.last().toStdString();
    EXPECT_TRUE(f.prompts.last().contains(QStringLiteral("另一个账套的数据库文件"))) << f.prompts.last().toStdString();
    EXPECT_EQ(f.endRequests, 0);

    other.process().kill();
    other.process().waitForFinished(-1);
    EXPECT_EQ(integrityCheckOf(otherSet + QStringLiteral("KVLR.db")), QStringLiteral("ok"));
    Tdata reopened;
    ASSERT_TRUE(reopened.open(otherSet + QStringLiteral("KVLR.db")).ok());
    EXPECT_EQ(*reopened.column(QStringLiteral("select 经手人 from 经手人")), QStringList{QStringLiteral("分店的")});
}

TEST(SafekeepWindow, RestoresAChosenBackupIntoTheCurrentSet)
{
    SafekeepFixture f;
    const QString saved = f.folder + QStringLiteral("演示.db");
    ASSERT_TRUE(backup::backupSet(f.folder + QStringLiteral("ZT001/"), saved, noBackOffices).ok());
    AccountSetRegistry registry(f.folder);
    backup::MainWindow form(registry, f.ender);
    child<QTableWidget>(&form, "DBGridEh1")->selectRow(1);

    // No: nothing opens
    f.prompts.answers = {false};
    clickButton(form, "RzBitBtn3");
    EXPECT_EQ(f.prompts.questions, QStringList{QStringLiteral("现在还原套账:[ 分店 ] 数据吗？")});
    EXPECT_EQ(f.prompts.questionsDefaultNo, f.prompts.questions); // a restore asks with No as the default
    EXPECT_EQ(f.prompts.warningQuestions, f.prompts.questions);

    f.dialogs.answers = {saved};
    whenOpen<backup::BackupRestoreDialog>([&](backup::BackupRestoreDialog &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("数据库还原"));
        EXPECT_EQ(w.BackupSetFolder, f.folder + QStringLiteral("ZT002/"));
        EXPECT_EQ(child<QLabel>(&w, "Label_path")->text(), QStringLiteral("数据还原路径"));
        EXPECT_EQ(child<QAbstractButton>(&w, "BackData"), nullptr);
        clickButton(w, "RzBitBtn2");
        clickButton(w, "bakresort");
    });
    clickButton(form, "RzBitBtn3");
    EXPECT_EQ(f.prompts.last(), QStringLiteral("数据还原成功!"));
    EXPECT_EQ(handlersIn(f.folder + QStringLiteral("ZT002/KVLR.db")), QStringList{QStringLiteral("演示的")});
}

TEST(SafekeepWindow, AMissingRegistryIsReported)
{
    QTemporaryDir empty;
    ScriptedPrompts prompts;
    AccountSetRegistry registry(empty.path() + QLatin1Char('/'));
    backup::MainWindow form(registry, noBackOffices);
    EXPECT_EQ(prompts.last(), QStringLiteral("打开套账数据库失败，请检查!"));
    EXPECT_TRUE(form.sets().isEmpty());
}

TEST(SafekeepWindow, ABackupWithoutChecksumIsRestoredOnlyAfterTheUserSaysYes)
{
    SafekeepFixture f;
    const QString saved = f.folder + QStringLiteral("旧备份.db");
    ASSERT_TRUE(backup::backupSet(f.folder + QStringLiteral("ZT001/"), saved, noBackOffices).ok());
    ASSERT_TRUE(QFile::remove(backup::checksumFileOf(saved))); // as a backup made before checksums
    const QString set = f.folder + QStringLiteral("ZT002/");
    const QString question = QStringLiteral("所选备份文件旁没有它的校验文件(较早的备份都没有)，无法确认它在备份之后"
                                            "没有被改动或损坏。\n仍然用它还原吗？");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        f.prompts.questions.clear();
        f.prompts.questionsDefaultNo.clear();
        f.prompts.answers = {yes};
        f.dialogs.answers = {saved};
        backup::BackupRestoreDialog w(backup::BackupRestoreDialog::Mode::Restore, set, {}, f.ender);
        w.show();
        clickButton(w, "RzBitBtn2");
        clickButton(w, "bakresort");
        EXPECT_EQ(f.prompts.questions, QStringList{question});
        EXPECT_EQ(f.prompts.questionsDefaultNo, QStringList{question});
        EXPECT_EQ(handlersIn(set + QStringLiteral("KVLR.db")),
                  yes ? QStringList{QStringLiteral("演示的")} : QStringList{QStringLiteral("分店的")});
    }
    EXPECT_EQ(f.prompts.last(), QStringLiteral("数据还原成功!"));
}

TEST(SafekeepWindow, AServerSetsBackupIsOfferedAndNamedAsADump)
{
    SafekeepFixture f;
    QTemporaryDir serverSet;
    const QString folder = serverSet.path() + QLatin1Char('/');
    ASSERT_TRUE(
        datasource::writeServerFile(folder, DataSource::server(QStringLiteral("localhost"), 5432,
                                                               QStringLiteral("shop"), QStringLiteral("office")))
            .ok());
    f.dialogs.answers = {folder + QStringLiteral("周末备份"), folder + QStringLiteral("周末备份.dump")};
    backup::BackupRestoreDialog backupWindow(backup::BackupRestoreDialog::Mode::Backup, folder, {}, f.ender);
    backupWindow.show();
    clickButton(backupWindow, "RzBitBtn2");
    EXPECT_EQ(child<QLineEdit>(&backupWindow, "Edit_path")->text(), folder + QStringLiteral("周末备份.dump"));
    backup::BackupRestoreDialog restoreWindow(backup::BackupRestoreDialog::Mode::Restore, folder, {}, f.ender);
    restoreWindow.show();
    clickButton(restoreWindow, "RzBitBtn2");
    EXPECT_EQ(f.dialogs.filters, (QStringList{QStringLiteral("服务器账套备份 (*.dump)"),
                                              QStringLiteral("服务器账套备份 (*.dump);;所有文件 (*)")}));
}
