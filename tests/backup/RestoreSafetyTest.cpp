// What a restore must never do: swap in a damaged backup or a transaction that never committed, lose the old set's
// last changes when it cannot write them back, or leave its temporary copies behind for good.
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

using backup::restoreSet;

namespace {

sqlite3 *bareOpen(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

bool bareExec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The root pages of the indexes of a database file, and its page size.
std::pair<QList<int>, int> indexPages(const QString &file)
{
    sqlite3 *db = bareOpen(file);
    QList<int> pages;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where type='index' and rootpage>0", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        pages << sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "pragma page_size", -1, &s, nullptr);
    const int pageSize = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 4096;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return {pages, pageSize};
}

// A file named like a copy in progress, held as a running backup or restore holds its own.
struct HeldFile {
    explicit HeldFile(const QString &path)
    {
        writeFile(path, "being written");
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFile() { ::close(fd); }
    int fd = -1;
};

// The system's temporary folder is `folder` while this lives.
class TemporaryFolderAt {
  public:
    explicit TemporaryFolderAt(const QString &folder)
        : m_old(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderAt()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

  private:
    QByteArray m_old;
    bool m_had;
};

// A folder held as a running restore holds the one it makes its structure in.
struct HeldFolder {
    explicit HeldFolder(const QString &path)
    {
        QDir().mkpath(path);
        writeFile(path + QStringLiteral("/KVLR.db"), "being made");
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFolder() { ::close(fd); }
    int fd = -1;
};

} // namespace

TEST(SetRestore, AWalThatCannotBeWrittenBackStopsTheRestoreAndKeepsEveryFile)
{
    SQLITE_ONLY();
    SetFolder saved;
    QTemporaryDir out;
    const QString backupFile = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(saved.folder, backupFile, noBackOffices).ok());

    SetFolder set;
    sqlite3 *reader = bareOpen(set.database());
    sqlite3 *writer = bareOpen(set.database());
    ASSERT_TRUE(bareExec(writer, "pragma journal_mode=wal; pragma wal_autocheckpoint=0"));
    // a reader still looking at the set as it was keeps the last change from going back into the file
    ASSERT_TRUE(bareExec(reader, "begin; select count(*) from 经手人"));
    ASSERT_TRUE(bareExec(writer, "insert into 经手人(经手人) values('最后的改动')"));
    const QByteArray before = fileBytes(set.database());

    Result<backup::SetCopyReport> done = restoreSet(set.folder, backupFile, noBackOffices);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
    EXPECT_TRUE(QFileInfo::exists(set.database() + QStringLiteral("-wal")));
    EXPECT_EQ(fileBytes(set.database()), before);
    EXPECT_FALSE(filesIn(set.folder).join(QLatin1Char(' ')).contains(QStringLiteral(".tmp")));
    bareExec(reader, "commit");
    sqlite3_close(reader);
    sqlite3_close(writer);
    EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("最后的改动")}));
}

TEST(SetRestore, NoDamagedBackupIsSwappedIn)
{
    SQLITE_ONLY();
    SetFolder source;
    {
        Tdata data;
        ASSERT_TRUE(data.open(source.database()).ok());
        for (int i = 0; i < 150; ++i)
            ASSERT_TRUE(
                data.run(QStringLiteral("insert into 商品(编码,品名,条码,备注,品名键) values(?,?,?,?,?)"),
                         {QStringLiteral("P%1").arg(i), QStringLiteral("商品%1").arg(i), QStringLiteral("SP%1").arg(i),
                          QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')),
                          QByteArray("k") + QByteArray::number(i)})
                    .ok());
        for (int i = 0; i < 150; ++i)
            ASSERT_TRUE(data.run(QStringLiteral("insert into 销售主(单号,日期) values(?,'2026-11-09')"),
                                 {QStringLiteral("J2026110915%1").arg(i, 4, 10, QLatin1Char('0'))})
                            .ok());
    }
    QTemporaryDir out;
    const QString good = out.path() + QStringLiteral("/good.db");
    ASSERT_TRUE(backup::backupSet(source.folder, good, noBackOffices).ok());
    const QByteArray bytes = fileBytes(good);
    const auto [roots, pageSize] = indexPages(good);
    QList<int> pages; // the root pages that hold entries
    for (const int root : roots) {
        const qsizetype at = qsizetype(root - 1) * pageSize + (root == 1 ? 100 : 0);
        if ((quint8(bytes[at + 3]) << 8 | quint8(bytes[at + 4])) > 0) pages << root;
    }
    ASSERT_GT(pages.size(), 3);

    // damaged copies: bytes of the cells of an index page changed, fixed seed
    SetFolder set;
    const QString damaged = out.path() + QStringLiteral("/damaged.db");
    QRandomGenerator random(20261109);
    int damagedCount = 0, accepted = 0;
    for (int n = 0; n < 200; ++n) {
        QByteArray copy = bytes;
        const qsizetype page = qsizetype(pages.at(int(random.bounded(pages.size())))) - 1;
        const qsizetype at = page * pageSize;
        const int header = page == 0 ? 100 : 0;
        const int contentStart = (quint8(copy[at + header + 5]) << 8) | quint8(copy[at + header + 6]);
        const int from = qMax(contentStart, header + 12);
        for (int k = 0; k < 1 + int(random.bounded(3)); ++k)
            copy[at + from + random.bounded(pageSize - from)] ^= char(1 + random.bounded(255));
        writeFile(damaged, copy);
        if (integrityCheckOf(damaged) == QLatin1String("ok")) continue; // the change hit nothing that matters
        ++damagedCount;
        if (restoreSet(set.folder, damaged, noBackOffices, backup::UncheckedBackup::Restore).ok()) ++accepted;
    }
    EXPECT_GT(damagedCount, 100);
    EXPECT_EQ(accepted, 0) << "of " << damagedCount << " damaged backups";
    EXPECT_EQ(handlersIn(set.database()), QStringList{QStringLiteral("原有")});
}

TEST(SetRestore, AKilledCopysLeftoversGoWithTheNextBackupOrRestore)
{
    SQLITE_ONLY();
    SetFolder saved;
    QTemporaryDir out;
    const QString backupFile = out.path() + QStringLiteral("/备份.db");
    for (const char *name : {".KVLR-copy-Ab12Cd.tmp", ".KVLR-copy-Ab12Cd.tmp-journal", ".KVLR-copy-Zz99Yy.tmp-wal"})
        writeFile(out.path() + QLatin1Char('/') + QLatin1String(name), "left by a killed backup");
    {
        HeldFile running(out.path() + QStringLiteral("/.KVLR-copy-Run001.tmp"));
        ASSERT_TRUE(backup::backupSet(saved.folder, backupFile, noBackOffices).ok());
        EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral(".KVLR-copy-Run001.tmp"), QStringLiteral("备份.db"),
                                                    QStringLiteral("备份.db.sha256")}))
            << "a copy another program is writing stays";
    }

    SetFolder set;
    writeFile(set.folder + QStringLiteral(".KVLR-copy-Kil123.tmp"), "left by a killed restore");
    ASSERT_TRUE(restoreSet(set.folder, backupFile, noBackOffices).ok());
    EXPECT_EQ(filesIn(set.folder), (QStringList{QStringLiteral("KVLR.db"), QStringLiteral("KVLR.lock")}));
}

namespace {

// The files of a folder that a backup or a restore leaves while it runs: its temporary copies with their companions,
// and its notes of where it makes them.
QStringList workFilesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : filesIn(folder))
        if (name.startsWith(QStringLiteral(".KVLR-copy-")) || name.startsWith(QStringLiteral(".safekeep-")))
            found << name;
    return found;
}

// A backup or a restore of `set` run by `child`, a child program ("copy") started in `programs`, held at the very
// moment it opens a companion (-journal, -wal, -shm) of its copy in `folder`, its copy made there, while `atTheMoment`
// runs. Whether the moment came.
bool atTheCopysCompanion(const QString &direction, const QString &set, const QString &file, const QString &folder,
                         const QTemporaryDir &programs, std::optional<ChildProgram> &child,
                         const std::function<void()> &atTheMoment)
{
    child.emplace(programs.path() + QStringLiteral("/safekeep"), QStringLiteral("safekeep"),
                  QStringList{QStringLiteral("copy"), direction, set, file});
    if (!child->waitUntilReady()) return false;
    OpeningGate gate(folder);
    if (!gate.usable()) return false;
    child->process().write("go\n");
    child->process().waitForBytesWritten(-1);
    // a moment that never comes ends the wait
    std::promise<void> over;
    auto watch = std::async(std::launch::async, [&gate, ended = over.get_future()] {
        ended.wait_for(std::chrono::minutes(2));
        gate.finished();
    });
    const qint64 pid = child->pid();
    const bool came = gate.serve(
        [pid](const QString &path, qint64 opener) {
            const QString name = QFileInfo(path).fileName();
            return opener == pid && name.startsWith(QStringLiteral(".KVLR-copy-")) &&
                   (name.endsWith(QStringLiteral("-journal")) || name.endsWith(QStringLiteral("-wal")) ||
                    name.endsWith(QStringLiteral("-shm")));
        },
        [&] {
            atTheMoment();
            gate.finished();
        });
    over.set_value();
    watch.get();
    return came;
}

} // namespace

// A backup or a restore killed for real (SIGKILL) once its copy is made, a restore's in the set's folder with its log,
// a backup's in its target's folder: the next backup of the set, wherever it writes, and the next restore remove
// whatever it left, wherever it lies, and succeed.
TEST(SetRestore, WhatAKilledBackupOrRestoreLeftGoesWithTheNextBackupOrRestoreWhereverItLies)
{
    SQLITE_ONLY();
    if (::geteuid() != 0) GTEST_SKIP() << "holding a file's opening needs root";
    const struct {
        const char *name;
        bool restoreKilled, restoreNext;
    } cases[] = {
        {"a killed restore, then a backup", true, false},
        {"a killed restore, then a restore", true, true},
        {"a killed backup, then a backup into another folder", false, false},
        {"a killed backup, then a restore", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupFile saved;
        SetFolder set;
        QTemporaryDir killedOut, nextOut, programs;
        const QString left = c.restoreKilled ? set.folder : killedOut.path();
        std::optional<ChildProgram> child;
        ASSERT_TRUE(atTheCopysCompanion(
            c.restoreKilled ? QStringLiteral("restore") : QStringLiteral("backup"), set.folder,
            c.restoreKilled ? saved.file : killedOut.path() + QStringLiteral("/备份.db"), left, programs, child, [&] {
                ::kill(pid_t(child->pid()), SIGKILL);
                child->process().waitForFinished(-1);
            }));
        ASSERT_GE(workFilesIn(left).size(), 2) << "the copy and a companion of it";

        const Result<backup::SetCopyReport> done =
            c.restoreNext ? restoreSet(set.folder, saved.file, noBackOffices)
                          : backup::backupSet(set.folder, nextOut.path() + QStringLiteral("/备份.db"), noBackOffices);
        ASSERT_TRUE(done.ok()) << (done.error().message + QLatin1Char(' ') + done.error().detail).toStdString();
        EXPECT_EQ(workFilesIn(set.folder), QStringList{});
        EXPECT_EQ(filesIn(killedOut.path()), QStringList{});
        if (c.restoreNext)
            EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
        else
            EXPECT_EQ(handlersIn(nextOut.path() + QStringLiteral("/备份.db")), QStringList{QStringLiteral("原有")});
    }
}

// What a backup or a restore still running holds stays while another backup of the set runs: a restore's copy in the
// set's folder, a backup's copy in its target's folder and its note of it; the running one then completes.
TEST(SetRestore, WhatARunningBackupOrRestoreHoldsStaysThroughAnotherBackup)
{
    SQLITE_ONLY();
    if (::geteuid() != 0) GTEST_SKIP() << "holding a file's opening needs root";
    for (const bool restoring : {true, false}) {
        SCOPED_TRACE(restoring ? "a running restore" : "a running backup");
        BackupFile saved;
        SetFolder set;
        QTemporaryDir runningOut, nextOut, programs;
        const QString folder = restoring ? set.folder : runningOut.path();
        std::optional<ChildProgram> child;
        QStringList during, before;
        ASSERT_TRUE(atTheCopysCompanion(
            restoring ? QStringLiteral("restore") : QStringLiteral("backup"), set.folder,
            restoring ? saved.file : runningOut.path() + QStringLiteral("/备份.db"), folder, programs, child, [&] {
                before = workFilesIn(folder) + workFilesIn(set.folder);
                const Result<backup::SetCopyReport> other =
                    backup::backupSet(set.folder, nextOut.path() + QStringLiteral("/备份.db"), noBackOffices);
                EXPECT_TRUE(other.ok()) << other.error().detail.toStdString();
                during = workFilesIn(folder) + workFilesIn(set.folder);
            }));
        EXPECT_GE(before.size(), 2);
        EXPECT_EQ(during, before);
        EXPECT_EQ(child->readLine(), "done");
        EXPECT_EQ(workFilesIn(set.folder), QStringList{});
        if (restoring)
            EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
        else
            EXPECT_EQ(workFilesIn(runningOut.path()), QStringList{});
    }
}

// A restore killed while it made the structure it compares against left that folder in the system's temporary folder:
// the next restore or backup removes it (a partial KVLR.db and all), and leaves the one a running restore holds.
TEST(SetRestore, AKilledRestoresStructureFolderGoesWithTheNextRestoreOrBackup)
{
    SQLITE_ONLY();
    BackupFile saved;
    QTemporaryDir temporary;
    const TemporaryFolderAt systemTemporary(temporary.path());
    const QString left = temporary.path() + QStringLiteral("/safekeep-structure-Kil123");
    const HeldFolder running(temporary.path() + QStringLiteral("/safekeep-structure-Run001"));
    QTemporaryDir out;
    for (const bool restoring : {true, false}) {
        SCOPED_TRACE(restoring ? "restore" : "backup");
        QDir().mkpath(left);
        writeFile(left + QStringLiteral("/KVLR.db"), "SQLite format 3, cut short");
        writeFile(left + QStringLiteral("/KVLR.db-journal"), "left by a killed restore");
        SetFolder set;
        const bool done =
            restoring ? restoreSet(set.folder, saved.file, noBackOffices).ok()
                      : backup::backupSet(set.folder, out.path() + QStringLiteral("/又一个.db"), noBackOffices).ok();
        EXPECT_TRUE(done);
        EXPECT_EQ(QDir(temporary.path()).entryList({QStringLiteral("safekeep-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList{QStringLiteral("safekeep-structure-Run001")});
    }
}

// A backup copied in the middle of a write in rollback-journal mode, its hot journal beside it: it is read as SQLite
// reads it, the transaction that never committed rolled back, and the backup and its journal stay as they were.
TEST(SetRestore, ABackupsHotJournalRollsItsUnfinishedTransactionBack)
{
    SQLITE_ONLY();
    SetFolder live;
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    {
        sqlite3 *writer = bareOpen(live.database());
        ASSERT_TRUE(bareExec(writer, "pragma journal_mode=delete; insert into 经手人(经手人) with recursive "
                                     "n(i) as (select 1 union all select i+1 from n where i<5000) "
                                     "select '提交了的' || i from n;"));
        const QByteArray committed = fileBytes(live.database());
        // a change of more pages than the page cache holds: the changed pages go into the file before the commit,
        // their old content into the journal
        ASSERT_TRUE(bareExec(writer, "pragma cache_size=10; begin; update 经手人 set 经手人='没提交的' || rowid;"));
        const QByteArray journal = fileBytes(live.database() + QStringLiteral("-journal"));
        const QByteArray midWrite = fileBytes(live.database());
        ASSERT_FALSE(journal.isEmpty());
        ASSERT_NE(midWrite.left(committed.size()), committed) << "nothing of the change was written into the file";
        writeFile(file, midWrite);
        writeFile(file + QStringLiteral("-journal"), journal);
        EXPECT_TRUE(bareExec(writer, "rollback"));
        sqlite3_close(writer);
    }
    const QStringList committed = handlersIn(live.database());
    ASSERT_EQ(committed.size(), 5001);
    ASSERT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
    const QByteArray database = fileBytes(file), journal = fileBytes(file + QStringLiteral("-journal"));
    const QStringList filesBefore = filesIn(out.path());

    SetFolder set;
    const Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()), committed);
    EXPECT_EQ(fileBytes(file), database);
    EXPECT_EQ(fileBytes(file + QStringLiteral("-journal")), journal);
    EXPECT_EQ(filesIn(out.path()), filesBefore);
}
