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

#include <fcntl.h>
#include <gtest/gtest.h>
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
