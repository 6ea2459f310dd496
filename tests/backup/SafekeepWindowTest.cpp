#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "backup/windows/BackupRestoreDialog.h"
#include "backup/windows/MainWindow.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/main/ApplicationStart.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <sys/mount.h>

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

// Chooses `target` through 浏览 in the backup window of the first set (the demo set) and clicks 备份; whether the
// window stayed open.
bool backUpFirstSetAs(SafekeepFixture &f, backup::MainWindow &form, const QString &target)
{
    f.dialogs.answers = {target};
    bool stayedOpen = false;
    whenOpen<backup::BackupRestoreDialog>([&](backup::BackupRestoreDialog &w) {
        clickButton(w, "RzBitBtn2");
        clickButton(w, "BackData");
        stayedOpen = w.isVisible();
    });
    clickButton(form, "RzBitBtn4");
    return stayedOpen;
}

// `folder` reached under another path too, as a bind mount does (root only); gone with this.
class BindMount {
  public:
    BindMount(const QString &folder, const QString &at) : m_at(QFile::encodeName(at))
    {
        QDir().mkpath(at);
        m_mounted = ::mount(QFile::encodeName(folder).constData(), m_at.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (m_mounted) ::umount2(m_at.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

  private:
    QByteArray m_at;
    bool m_mounted = false;
};

// Runs statements on a database file as the stock sqlite3 tool does; the first column of the last row, or "failed".
QString sqliteTool(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QString last = QStringLiteral("failed");
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK)
        sqlite3_exec(
            db, sql,
            [](void *into, int, char **values, char **) {
                *static_cast<QString *>(into) = QString::fromUtf8(values[0] ? values[0] : "");
                return 0;
            },
            &last, nullptr);
    sqlite3_close(db);
    return last;
}

} // namespace

TEST(SafekeepWindow, BacksUpTheDemoSetFromTheProgramFolder)
{
    SafekeepFixture f;
    f.pointDemoRowAt(f.folder + QStringLiteral("ZT002/"));
    FixedClock clock(QDateTime(QDate(2024, 3, 8), QTime(9, 7, 3)));
    QTemporaryDir out;
    const QString chosen = out.path() + QStringLiteral("/周末备份");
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
    AccountSetRegistry registry(f.folder);
    backup::MainWindow form(registry, f.ender);
    EXPECT_TRUE(backUpFirstSetAs(f, form, otherSet + QStringLiteral("KVLR.db"))); // the window stays open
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

// A backup writes only a new file or replaces an earlier backup (told by its content, with or without its checksum).
// Each target is chosen through 浏览 and 备份 is clicked: a file of the program or of a set (the program folder under
// another path too), a database's log, a file another program has open and any other existing file that is no backup
// are refused in words with the window left open, before any back office is asked to end, and stay as they were.
TEST(SafekeepWindow, ABackupWritesOnlyANewFileOrReplacesAnEarlierBackup)
{
    SafekeepFixture f;
    const QString otherSet = f.folder + QStringLiteral("ZT002/");
    writeFile(otherSet + QStringLiteral("posset.ini"), "[posset]\r\n");
    QTemporaryDir out;
    const QString place = out.path() + QLatin1Char('/');
    // a live WAL database whose committed rows are still in its -wal
    sqlite3 *live = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(place + QStringLiteral("live.db")).constData(), &live), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(live,
                           "pragma journal_mode=wal; pragma wal_autocheckpoint=0; create table 账目(金额 real); "
                           "insert into 账目 values(1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // databases of the rollback journal that the stock tool holds: idle (no lock, no transaction) and reading
    for (const char *name : {"idle.db", "reading.db"})
        ASSERT_EQ(sqliteTool(place + QLatin1String(name), "create table 账目(金额 real); insert into 账目 values(1);"
                                                          "select count(*) from 账目"),
                  QStringLiteral("1"));
    ChildProgram idle(place + QStringLiteral("bin1"), QStringLiteral("sqlite3"),
                      {QStringLiteral("open"), place + QStringLiteral("idle.db")});
    ChildProgram reading(place + QStringLiteral("bin2"), QStringLiteral("sqlite3"),
                         {QStringLiteral("read"), place + QStringLiteral("reading.db")});
    ASSERT_TRUE(idle.waitUntilReady());
    ASSERT_TRUE(reading.waitUntilReady());
    // earlier backups: one with its checksum, one older without
    ASSERT_TRUE(backup::backupSet(otherSet, place + QStringLiteral("earlier.db"), noBackOffices).ok());
    ASSERT_TRUE(backup::backupSet(otherSet, place + QStringLiteral("older.db"), noBackOffices).ok());
    ASSERT_TRUE(QFile::remove(backup::checksumFileOf(place + QStringLiteral("older.db"))));
    // files that are no backup: another installation of the programs, another program's database, the user's own
    const QString second = place + QStringLiteral("second/");
    QDir().mkpath(second + QStringLiteral("ZT001"));
    ASSERT_TRUE(AccountSetRegistry::create(second + QStringLiteral("myztdb.db")).ok());
    ASSERT_TRUE(createSchemaDatabase(second + QStringLiteral("ZT001/KVLR.db")));
    ASSERT_EQ(sqliteTool(place + QStringLiteral("app.db"), "create table 设置(值 text); insert into 设置 values('x');"
                                                           "select count(*) from 设置"),
              QStringLiteral("1"));
    writeFile(place + QStringLiteral("customers.csv"), "编码,名称\r\nC1,幸福小区超市\r\n");
    // the program folder under another path
    const BindMount programAgain(f.folder, place + QStringLiteral("again"));
    if (!programAgain.mounted())
        std::cerr << "not root: the program folder reached through a bind mount is not tried\n";

    const struct {
        const char *name;
        QString target;
        QString words; // none: the target is replaced
    } cases[] = {
        {"the set registry", f.folder + QStringLiteral("myztdb.db"), QStringLiteral("程序文件夹")},
        {"the seed of new sets", f.folder + QStringLiteral("sourcedata/KVLR.db"), QStringLiteral("程序文件夹")},
        {"the set's own folder", f.folder + QStringLiteral("ZT001/备份.db"), QStringLiteral("账套自己的文件夹")},
        {"another set's database", otherSet + QStringLiteral("KVLR.db"), QStringLiteral("另一个账套")},
        {"another set's settings file", otherSet + QStringLiteral("posset.ini"), QStringLiteral("另一个账套")},
        {"the -wal of a live database", place + QStringLiteral("live.db-wal"), QStringLiteral("日志文件")},
        {"a database the stock tool holds idle", place + QStringLiteral("idle.db"),
         QStringLiteral("正被另一个程序打开")},
        {"a database the stock tool is reading", place + QStringLiteral("reading.db"),
         QStringLiteral("正被另一个程序打开")},
        {"another installation's set registry", second + QStringLiteral("myztdb.db"),
         QStringLiteral("不是本程序的备份文件")},
        {"another installation's set database", second + QStringLiteral("ZT001/KVLR.db"),
         QStringLiteral("不是本程序的备份文件")},
        {"another program's closed database", place + QStringLiteral("app.db"), QStringLiteral("不是本程序的备份文件")},
        {"a text file of the user's", place + QStringLiteral("customers.csv"), QStringLiteral("不是本程序的备份文件")},
        {"the set registry through a bind mount",
         programAgain.mounted() ? place + QStringLiteral("again/myztdb.db") : QString(), QStringLiteral("程序文件夹")},
        {"a new file", place + QStringLiteral("新的.db"), QString()},
        {"an earlier backup with its checksum", place + QStringLiteral("earlier.db"), QString()},
        {"an earlier backup without one", place + QStringLiteral("older.db"), QString()},
    };
    AccountSetRegistry registry(f.folder);
    backup::MainWindow form(registry, f.ender);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.target.isEmpty()) continue;
        const QByteArray before = fileBytes(c.target);
        const QStringList filesBefore = filesIn(QFileInfo(c.target).absolutePath());
        const int endsBefore = f.endRequests;
        const bool stayedOpen = backUpFirstSetAs(f, form, c.target);
        if (c.words.isEmpty()) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(f.prompts.last(), QStringLiteral("数据备份成功!"));
            EXPECT_EQ(f.endRequests, endsBefore + 1);
            EXPECT_EQ(handlersIn(c.target), QStringList{QStringLiteral("演示的")});
            EXPECT_EQ(backup::checkChecksum(c.target).valueOr(backup::ChecksumCheck::Missing),
                      backup::ChecksumCheck::Matches);
            continue;
        }
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("数据备份失败!"))) << f.prompts.last().toStdString();
        EXPECT_TRUE(f.prompts.last().contains(c.words)) << f.prompts.last().toStdString();
        EXPECT_EQ(f.endRequests, endsBefore); // refused before any back office is asked to end
        EXPECT_EQ(fileBytes(c.target), before);
        EXPECT_EQ(filesIn(QFileInfo(c.target).absolutePath()), filesBefore);
    }

    // every chooser still lists the sets, and new sets still start from the empty seed
    AccountSetRegistry reread(f.folder);
    ASSERT_TRUE(reread.open().ok());
    EXPECT_EQ(reread.list().valueOr({}).size(), 2);
    EXPECT_EQ(sqliteTool(f.folder + QStringLiteral("sourcedata/KVLR.db"), "select count(*) from 经手人"),
              QStringLiteral("0"));
    EXPECT_EQ(handlersIn(otherSet + QStringLiteral("KVLR.db")), QStringList{QStringLiteral("分店的")});
    // the programs holding their files go on writing into them
    EXPECT_EQ(idle.run("insert into 账目 values(2);"), QByteArray("ok"));
    EXPECT_EQ(sqliteTool(place + QStringLiteral("idle.db"), "select count(*) from 账目"), QStringLiteral("2"));
    EXPECT_EQ(sqlite3_exec(live, "insert into 账目 values(2);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(live);
    EXPECT_EQ(sqliteTool(place + QStringLiteral("live.db"), "select count(*) from 账目"), QStringLiteral("2"));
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

// 浏览… opens the file chooser in Chinese as safekeep starts it: every type and size its list shows is in our words,
// never Qt's or the system's English ("Folder", "KiB", "AM").
TEST(SafekeepWindow, TheFileChooserShowsTypesSizesAndTimesInOurWords)
{
    QTranslator *translator = installChineseQtTexts(); // as every program does at start
    const QLocale before = QLocale();
    keepFileDialogsOffFileContents();
    ScriptedPrompts prompts;
    QTemporaryDir setFolder, backups;
    const QString folder = backups.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("旧备份")));
    QFile backupFile(folder + QStringLiteral("周末备份.db"));
    ASSERT_TRUE(backupFile.open(QIODevice::WriteOnly));
    backupFile.write(QByteArray(3000, 'x'));
    backupFile.close();
    backup::BackupRestoreDialog window(backup::BackupRestoreDialog::Mode::Restore, setFolder.path() + QLatin1Char('/'),
                                       {}, {});
    window.show();
    QMap<QString, QStringList> shown; // name: size, type, time, as the list shows them
    whenOpen<QFileDialog>([&](QFileDialog &d) {
        auto *list = d.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        // from wherever it opens to the folder, a folder at a time (a click on it in the list and
        // Enter, or the button up), as a user goes
        for (int steps = 0; d.directory() != QDir(folder) && steps < 20; ++steps) {
            const QString next = d.directory().relativeFilePath(folder).section(QLatin1Char('/'), 0, 0);
            const QDir was = d.directory();
            if (next == QLatin1String("..")) {
                auto *up = d.findChild<QAbstractButton *>(QStringLiteral("toParentButton"));
                ASSERT_NE(up, nullptr);
                QTest::mouseClick(up, Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] { return d.directory() != was; }, 5000));
                continue;
            }
            QModelIndex row;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QModelIndex root = list->rootIndex();
                    for (int r = 0; r < list->model()->rowCount(root); ++r)
                        if (list->model()->index(r, 0, root).data().toString() == next)
                            row = list->model()->index(r, 0, root);
                    return row.isValid();
                },
                10000))
                << next.toStdString() << " in " << d.directory().path().toStdString();
            list->scrollTo(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
            QTest::keyClick(list, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return d.directory() != was; }, 5000)) << next.toStdString();
        }
        const bool listed = QTest::qWaitFor(
            [&] {
                shown.clear();
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row) {
                    QStringList columns;
                    for (int column = 1; column <= 3; ++column)
                        columns << list->model()->index(row, column, root).data().toString();
                    shown.insert(list->model()->index(row, 0, root).data().toString(), columns);
                }
                return shown.size() == 2 && !shown.first().at(1).isEmpty() && !shown.last().at(1).isEmpty();
            },
            30000);
        EXPECT_TRUE(listed) << "the chooser never listed the folder " << d.directory().path().toStdString() << " "
                            << QStringList(shown.keys()).join(QLatin1Char('|')).toStdString() << " "
                            << QStringList(shown.value(QStringLiteral("旧备份"))).join(QLatin1Char('|')).toStdString();
        keepPicture(&d, QStringLiteral("safekeep-file-chooser"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    clickButton(window, "RzBitBtn2");
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(before);

    ASSERT_TRUE(shown.contains(QStringLiteral("旧备份")) && shown.contains(QStringLiteral("周末备份.db")));
    EXPECT_EQ(shown.value(QStringLiteral("旧备份")).mid(0, 2), (QStringList{QString(), QStringLiteral("文件夹")}));
    EXPECT_EQ(shown.value(QStringLiteral("周末备份.db")).mid(0, 2),
              (QStringList{QStringLiteral("2.9 千字节"), QStringLiteral("db 文件")}));
    const QRegularExpression time(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d$)"));
    for (const QStringList &columns : std::as_const(shown))
        EXPECT_TRUE(time.match(columns.at(2)).hasMatch()) << columns.at(2).toStdString();
}
