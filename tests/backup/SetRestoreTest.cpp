#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using backup::restoreSet;

namespace {

const QStringList kRestored = {QStringLiteral("原有"), QStringLiteral("备份里的")};

// Switches a database file back to the rollback journal, as the stock sqlite3 tool would.
void useRollbackJournal(const QString &file)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "pragma journal_mode=delete", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(SetRestore, ReplacesTheDatabaseAndLeavesNoCompanionFiles)
{
    BackupFile saved;
    SetFolder set;
    set.addHandler(QStringLiteral("还原前"));
    for (const char *name : {"KVLR.db-wal", "KVLR.db-shm", "KVLR.db-journal", "KVLR.LOG"})
        writeFile(set.folder + QLatin1String(name), "left from before");
    const QFile::Permissions rights = QFileInfo(set.database()).permissions();
    int asked = 0;
    Result<backup::SetCopyReport> done = restoreSet(set.folder, saved.file, [&] {
        ++asked;
        return backup::TerminationReport{};
    });
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(filesIn(set.folder), (QStringList{QStringLiteral("KVLR.db"), QStringLiteral("KVLR.lock")}));
    EXPECT_EQ(handlersIn(set.database()), kRestored);
    EXPECT_EQ(QFileInfo(set.database()).permissions(), rights);
    Tdata reopened;
    ASSERT_TRUE(reopened.open(set.database()).ok());
    EXPECT_EQ(*reopened.column(QStringLiteral("select 经手人 from 经手人 order by rowid")), kRestored);
}

// A byte copy of a set's KVLR.db names the WAL in its header; on a CD or a read-only mount SQLite can make no -shm
// beside it. The backup is only read: it restores from there as from any folder.
TEST(SetRestore, AByteCopyOfASetsDatabaseRestoresFromAReadOnlyFolder)
{
    SQLITE_ONLY();
    SetFolder saved;
    saved.addHandler(QStringLiteral("备份里的"));
    const QByteArray copied = fileBytes(saved.database());
    ASSERT_EQ(copied.at(18), 2) << "a file in WAL mode";
    ReadOnlyFolder medium;
    if (!medium.usable()) GTEST_SKIP() << "no read-only mount can be made here";
    const QString file = medium.path() + QStringLiteral("/KVLR.db");
    writeFile(file, copied);
    ASSERT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
    ASSERT_TRUE(medium.seal());
    ASSERT_FALSE(QFile(medium.path() + QStringLiteral("/试写")).open(QIODevice::WriteOnly));

    SetFolder set;
    Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()), kRestored);
    EXPECT_EQ(filesIn(medium.path()),
              (QStringList{QStringLiteral("KVLR.db"), QFileInfo(backup::checksumFileOf(file)).fileName()}));
}

// Another set's database chosen while a program still writes it: its last commits are in its -wal, and the restore
// reads them too.
TEST(SetRestore, ASetsLiveDatabaseChosenAsTheBackupIsReadWithItsLog)
{
    SetFolder live;
    live.addHandler(QStringLiteral("检查点前"));
    Tdata writer;
    ASSERT_TRUE(writer.open(live.database()).ok());
    ASSERT_TRUE(writer.run(QStringLiteral("insert into 经手人(经手人) values('日志里的')")).ok());
    ASSERT_TRUE(QFileInfo(live.database() + QStringLiteral("-wal")).size() > 0);
    SetFolder set;
    Result<backup::SetCopyReport> done =
        restoreSet(set.folder, live.database(), noBackOffices, backup::UncheckedBackup::Restore);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()),
              (QStringList{QStringLiteral("原有"), QStringLiteral("检查点前"), QStringLiteral("日志里的")}));
}

// A backup copied with the files beside it (as the files of a set in use were copied to a stick): the whole commits of
// its -wal are restored, whatever lies beside it. A backup is only read, never opened where it lies: every file beside
// it stays as it was and none is made, also a log that holds no whole commit (empty, cut short, damaged), an index
// (-shm) with or without its log, sound or not, and a journal; and it restores from a read-only medium as from any
// folder.
TEST(SetRestore, ABackupIsReadWithItsLogWhateverLiesBesideItAndEveryFileThereIsLeftAsItWas)
{
    SQLITE_ONLY();
    SetFolder live;
    live.addHandler(QStringLiteral("检查点前"));
    Tdata writer;
    ASSERT_TRUE(writer.open(live.database()).ok());
    ASSERT_TRUE(writer.run(QStringLiteral("insert into 经手人(经手人) values('日志里的')")).ok());
    const QByteArray database = fileBytes(live.database());
    const QByteArray log = fileBytes(live.database() + QStringLiteral("-wal"));
    const QByteArray index = fileBytes(live.database() + QStringLiteral("-shm"));
    ASSERT_FALSE(log.isEmpty());
    ASSERT_FALSE(index.isEmpty());
    writer.close();
    QByteArray damaged = log;
    for (qsizetype i = 32 + 24 + 100; i < 32 + 24 + 124; ++i) // in the first frame's page, past both headers
        damaged[i] = char(damaged[i] ^ 0x5A);
    const QByteArray otherIndex = QByteArray(index.size(), char(0x11));
    const QByteArray journal = QByteArray("left from an unfinished write").repeated(100);

    const QStringList beforeTheLog = {QStringLiteral("原有"), QStringLiteral("检查点前")};
    const QStringList withTheLog = beforeTheLog + QStringList{QStringLiteral("日志里的")};
    const std::optional<QByteArray> none;
    const struct {
        const char *name;
        bool readOnly;
        std::optional<QByteArray> log, index, journal;
        QStringList restored;
    } cases[] = {
        {"a folder that can be written", false, log, none, none, withTheLog},
        {"an empty log", false, QByteArray(), none, none, beforeTheLog},
        {"half of the log", false, log.left(log.size() / 2), none, none, beforeTheLog},
        {"a damaged log", false, damaged, none, none, beforeTheLog},
        {"a read-only medium", true, log, none, none, withTheLog},
        {"a log and its index", false, log, index, none, withTheLog},
        {"a log and another index", false, log, otherIndex, none, withTheLog},
        {"an index without its log", false, none, index, none, beforeTheLog},
        {"an index without its log on a read-only medium", true, none, index, none, beforeTheLog},
        {"a log and its index on a read-only medium", true, log, index, none, withTheLog},
        {"a journal", false, none, none, journal, beforeTheLog},
        {"a log, an index and a journal", false, log, index, journal, withTheLog},
    };
    QStringList notRun;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir writable;
        ReadOnlyFolder medium;
        if (c.readOnly && !medium.usable()) {
            notRun << QString::fromUtf8(c.name);
            continue;
        }
        const QString folder = c.readOnly ? medium.path() : writable.path();
        const QString file = folder + QStringLiteral("/备份.db");
        writeFile(file, database);
        const std::pair<const char *, std::optional<QByteArray>> beside[] = {
            {"-wal", c.log}, {"-shm", c.index}, {"-journal", c.journal}};
        for (const auto &[suffix, bytes] : beside)
            if (bytes) writeFile(file + QLatin1String(suffix), *bytes);
        ASSERT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
        if (c.readOnly) {
            ASSERT_TRUE(medium.seal());
        }
        const QStringList filesBefore = filesIn(folder);

        SetFolder set;
        Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(handlersIn(set.database()), c.restored);
        EXPECT_EQ(filesIn(folder), filesBefore);
        EXPECT_EQ(fileBytes(file), database);
        for (const auto &[suffix, bytes] : beside) {
            if (bytes) {
                EXPECT_EQ(fileBytes(file + QLatin1String(suffix)), *bytes) << suffix;
            }
        }
    }
    // every other case ran
    if (!notRun.isEmpty())
        GTEST_SKIP() << "no read-only mount can be made here: " << notRun.join(QStringLiteral("; ")).toStdString();
}

TEST(SetRestore, RefusesAMissingSourceOrASetWithoutDatabase)
{
    BackupFile saved;
    SetFolder set;
    for (const QString &source : {QString(), QStringLiteral(" "), set.folder + QStringLiteral("none.db")}) {
        Result<backup::SetCopyReport> done = restoreSet(set.folder, source, noBackOffices);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QStringLiteral("数据库文件不存在！文件恢复失败!"));
    }
    QTemporaryDir emptySet;
    Result<backup::SetCopyReport> done = restoreSet(emptySet.path(), saved.file, noBackOffices);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("请确保本程序目录下面有数据库文件！文件恢复失败!"));
    EXPECT_FALSE(QFileInfo::exists(emptySet.path() + QStringLiteral("/KVLR.db")));
}

TEST(SetRestore, OnlyASoundAccountDatabaseIsRestored)
{
    QTemporaryDir sources;
    const QString text = sources.path() + QStringLiteral("/note.db");
    writeFile(text, QByteArray("这不是数据库\n").repeated(400));

    // a database whose pages beyond the first were overwritten
    BackupFile damagedCopy;
    const QString damaged = sources.path() + QStringLiteral("/damaged.db");
    QByteArray bytes = fileBytes(damagedCopy.file);
    ASSERT_GT(bytes.size(), 3 * 4096);
    for (qsizetype i = 4096; i < bytes.size(); i += 7)
        bytes[i] = char(0xA5);
    writeFile(damaged, bytes);

    const QString foreign = sources.path() + QStringLiteral("/other.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table 商品(编码 text)")));
        ASSERT_TRUE(q.exec(QStringLiteral("create table 销售主(单号 text)"))); // 权限密码 missing
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

    const QString notSound = QStringLiteral("所选文件不是完好的账套数据库。");
    const struct {
        const char *name;
        QString source;
        QString words;
    } cases[] = {{"a text file", text, notSound},
                 {"a damaged database", damaged, QStringLiteral("所选备份文件已损坏，不能用它还原。")},
                 {"a database without 权限密码", foreign, notSound}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetFolder set;
        const QStringList filesBefore = filesIn(set.folder);
        const QByteArray before = fileBytes(set.database());
        // none has a checksum file: the restore's own checks refuse them
        Result<backup::SetCopyReport> done =
            restoreSet(set.folder, c.source, noBackOffices, backup::UncheckedBackup::Restore);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(done.error().detail.startsWith(c.words)) << done.error().detail.toStdString();
        EXPECT_EQ(fileBytes(set.database()), before);
        EXPECT_EQ(filesIn(set.folder), filesBefore); // no temporary file left
    }
}

TEST(SetRestore, TheSetsOwnDatabaseIsNeverASource)
{
    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    Result<backup::SetCopyReport> done =
        restoreSet(set.folder, set.folder + QStringLiteral("./KVLR.db"), noBackOffices);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
    EXPECT_EQ(fileBytes(set.database()), before);
}

TEST(SetRestore, ASetOpenInAnotherProgramIsNotTouchedUntilItEnds)
{
    BackupFile saved;
    SetFolder set;
    QTemporaryDir programs;
    ChildProgram till(programs.path(), QStringLiteral("tillfront"), {QStringLiteral("hold"), set.folder});
    ASSERT_TRUE(till.waitUntilReady());
    const QStringList filesBefore = filesIn(set.folder);
    const QByteArray before = fileBytes(set.database());
    const QByteArray walBefore = fileBytes(set.database() + QStringLiteral("-wal"));

    Result<backup::SetCopyReport> refused = restoreSet(set.folder, saved.file, noBackOffices);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
    EXPECT_EQ(filesIn(set.folder), filesBefore);
    EXPECT_EQ(fileBytes(set.database()), before);
    EXPECT_EQ(fileBytes(set.database() + QStringLiteral("-wal")), walBefore);

    till.process().terminate();
    ASSERT_TRUE(till.process().waitForFinished(-1));
    EXPECT_EQ(till.process().exitStatus(), QProcess::NormalExit);
    Result<backup::SetCopyReport> done = restoreSet(set.folder, saved.file, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()), kRestored);
}

// The stock sqlite3 tool takes no lock file: its descriptors and locks on the set's database keep a restore out, in
// words and before any back office is asked to end, and the tool's next write still reaches the set.
TEST(SetRestore, IsRefusedWhileAnotherProgramHasTheSetsDatabaseOpen)
{
    SQLITE_ONLY();
    BackupFile saved;
    const struct {
        const char *name;
        const char *program;
        const char *mode;
    } cases[] = {
        {"the stock tool reading the set in WAL mode", "sqlite3", "read"},
        {"the stock tool idle on the set", "sqlite3", "open"},
        {"a till", "tillfront", "hold"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetFolder set;
        QTemporaryDir programs;
        const QString mode = QLatin1String(c.mode);
        // the idle tool on a set still in rollback-journal mode (as the demo set ships, as a restored copy stays until
        // a back office opens it): it holds no lock at all, only the file
        if (mode == QLatin1String("open")) useRollbackJournal(set.database());
        ChildProgram holder(programs.path(), QLatin1String(c.program),
                            {mode, mode == QLatin1String("hold") ? set.folder : set.database()});
        ASSERT_TRUE(holder.waitUntilReady());
        if (mode == QLatin1String("open")) {
            ASSERT_EQ(fileBytes(set.database()).at(18), 1); // not WAL
        }
        const QStringList filesBefore = filesIn(set.folder);
        const QByteArray before = fileBytes(set.database());
        int asked = 0;
        Result<backup::SetCopyReport> refused = restoreSet(set.folder, saved.file, [&] {
            ++asked;
            return backup::TerminationReport{};
        });
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(refused.error().detail.contains(QStringLiteral("正被其它程序打开")))
            << refused.error().detail.toStdString();
        EXPECT_TRUE(refused.error().detail.contains(QString::number(holder.pid())))
            << refused.error().detail.toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(filesIn(set.folder), filesBefore);
        EXPECT_EQ(fileBytes(set.database()), before);
        if (mode == QLatin1String("open")) {
            EXPECT_EQ(holder.run("insert into 经手人(经手人) values('之后')"), QByteArray("ok"));
            EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("之后")}));
        }

        holder.process().kill();
        ASSERT_TRUE(holder.process().waitForFinished(-1));
        Result<backup::SetCopyReport> done = restoreSet(set.folder, saved.file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(handlersIn(set.database()), kRestored);
    }
}

TEST(SetLock, ARestoreKeepsTheSetFromBeingOpened)
{
    SetFolder set;
    SetLock restoring;
    ASSERT_TRUE(restoring.acquire(set.folder, SetLock::Mode::Exclusive).ok());
    Tdata data;
    Result<void> opened = data.open(set.database());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
    restoring.release();
    ASSERT_TRUE(data.open(set.database()).ok());
    // and an open set keeps a restore out
    SetLock another;
    EXPECT_FALSE(another.acquire(set.folder, SetLock::Mode::Exclusive).ok());
    data.close();
    EXPECT_TRUE(another.acquire(set.folder, SetLock::Mode::Exclusive).ok());
}

// Each program holding the set is told by its own byte of the lock file, once, however often it holds the set: a
// program closing one of its holds (a second connection, a restore's probe) keeps the others.
TEST(SetLock, EachProgramHoldingTheSetIsToldOnceUntilItsLastHoldGoes)
{
    SetFolder set;
    QTemporaryDir root;
    ChildProgram office(root.path(), QStringLiteral("storeledger"), {QStringLiteral("hold"), set.folder});
    ASSERT_TRUE(office.waitUntilReady());
    int asked = 0;
    const auto holdersSeenByAnother = [&] {
        ChildProgram asker(root.path(), QStringLiteral("asker-%1").arg(++asked),
                           {QStringLiteral("holders"), set.folder});
        return asker.readLine();
    };
    const QByteArray bothPrograms = QByteArray::number(qMin(qint64(::getpid()), office.pid())) + ' ' +
                                    QByteArray::number(qMax(qint64(::getpid()), office.pid()));

    SetLock first, second;
    ASSERT_TRUE(first.acquire(set.folder, SetLock::Mode::Shared).ok());
    ASSERT_TRUE(second.acquire(set.folder, SetLock::Mode::Shared).ok());
    {
        Tdata data;
        ASSERT_TRUE(data.open(set.database()).ok());
    }
    second.release();
    EXPECT_EQ(holdersSeenByAnother(), bothPrograms);
    EXPECT_EQ(SetLock::holdersOf(set.folder).valueOr({}), QList<qint64>{office.pid()});
    first.release();
    EXPECT_EQ(holdersSeenByAnother(), QByteArray::number(office.pid()));
}
