/*
 * Drives backupSet against real set folders from the fixture and checks each backup by reopening
 * it: the handlers it holds, the SQLite quick check, and the files left beside the target. The
 * refusal cases check the error message, its kind and detail. They also check that the back-office
 * ender was never called and that every file at the target keeps its bytes and its folder listing.
 * UnwritableFolder makes a target folder reject new files for the scope of a test and reports
 * whether that worked. The last test covers the suffix a save-dialog name is given.
 */
#include "backup/logic/SetCopy.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

using backup::backupSet;

namespace {

// A folder no file can be created in: read-only, and immutable where the tests run as root.
class UnwritableFolder {
  public:
    explicit UnwritableFolder(const QString &path) : m_path(path)
    {
        // Permission bits alone do not stop root, so under root the immutable flag is set as well.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0) setImmutable(true);
        // A real create attempt decides whether the lock took hold, since some file systems ignore
        // both the mode and the flag.
        QFile probe(QDir(path).absoluteFilePath(QStringLiteral("probe")));
        m_effective = !probe.open(QIODevice::WriteOnly);
        // The probe file was created, so it is removed to leave the folder's listing as it was.
        if (!m_effective) probe.remove();
    }
    ~UnwritableFolder()
    {
        // The immutable flag is cleared first: while it is set, even the permission change below
        // fails, and the temporary folder could not be removed afterwards.
        if (::geteuid() == 0) setImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool effective() const { return m_effective; }

  private:
    void setImmutable(bool on) const
    {
        // Failures here are silent; effective() is what tells the caller whether the folder ended
        // up locked.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Only the immutable bit changes; the directory's other attribute flags are written
            // back as they were read.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    QString m_path;
    // Stays false unless the constructor's probe fails to create a file.
    bool m_effective = false;
};

} // namespace

TEST(SetBackup, CopiesTheSetIntoANewFileThatOpensAsTheSet)
{
    SetFolder set;
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/备份 1.db");
    int asked = 0;
    // The ender counts its calls and reports that nothing had to be ended.
    Result<backup::SetCopyReport> done = backupSet(set.folder, target, [&] {
        ++asked;
        return backup::TerminationReport{};
    });
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(asked, 1); // the back offices are asked to end first
    // The fixture's set holds the single handler 原有, so exactly that list shows the copy came from
    // this set.
    EXPECT_EQ(handlersIn(target), QStringList{QStringLiteral("原有")});
    EXPECT_EQ(quickCheckOf(target), QStringLiteral("ok"));
    // one self-contained file and its checksum, nothing else left beside it
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("备份 1.db"), QStringLiteral("备份 1.db.sha256")}));
    Tdata reopened;
    // Opening through Tdata shows the copy is accepted as a set database, not only as a sound
    // SQLite file.
    EXPECT_TRUE(reopened.open(target).ok());
}

TEST(SetBackup, RefusesWithoutSourceOrPath)
{
    QTemporaryDir empty;
    QTemporaryDir out;
    Result<backup::SetCopyReport> noSource =
        backupSet(empty.path() + QLatin1Char('/'), out.path() + QStringLiteral("/a.db"), noBackOffices);
    ASSERT_FALSE(noSource.ok());
    EXPECT_EQ(noSource.error().message, QStringLiteral("原数据库文件不存在！文件备份失败!"));
    EXPECT_FALSE(backup::checkBackupSource(empty.path()).ok());

    SetFolder set;
    // A path made only of blanks is refused like no path at all.
    Result<backup::SetCopyReport> noPath = backupSet(set.folder, QStringLiteral("  "), noBackOffices);
    ASSERT_FALSE(noPath.ok());
    EXPECT_EQ(noPath.error().message, QStringLiteral("请选择正确的备份路径!"));
}

TEST(SetBackup, ReplacesAReadOnlyTarget)
{
    SetFolder set;
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/old.db");
    ASSERT_TRUE(backupSet(set.folder, target, noBackOffices).ok()); // an earlier backup
    // The earlier backup loses its write permission, yet the second backup still replaces it, as
    // the added 之后 handler in the new copy shows.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup);
    set.addHandler(QStringLiteral("之后"));
    ASSERT_TRUE(backupSet(set.folder, target, noBackOffices).ok());
    EXPECT_EQ(handlersIn(target), (QStringList{QStringLiteral("原有"), QStringLiteral("之后")}));
}

TEST(SetBackup, TheSetsOwnFilesAreNeverATarget)
{
    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    for (const QString &name :
         {QStringLiteral("KVLR.db"), QStringLiteral("KVLR.db-wal"), QStringLiteral("KVLR.lock")}) {
        SCOPED_TRACE(name.toStdString());
        // also reached through another spelling of the same folder
        const QString target = set.folder + QStringLiteral("./") + name;
        Result<backup::SetCopyReport> done = backupSet(set.folder, target, noBackOffices);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QStringLiteral("数据备份失败!"));
    }
    // Neither the database bytes nor its handlers changed, so nothing was written before the
    // refusal.
    EXPECT_EQ(fileBytes(set.database()), before);
    EXPECT_EQ(handlersIn(set.database()), QStringList{QStringLiteral("原有")});
}

// Another set's database, a database a program is reading and a name beside another database's log are refused
// before anything is written: each file stays as it was, and the other set still opens whole.
TEST(SetBackup, NoOtherSetsFileNorADatabaseInUseIsATarget)
{
    SetFolder set;
    SetFolder other;
    other.addHandler(QStringLiteral("另一个账套的"));
    QTemporaryDir out;
    // a database the stock sqlite3 tool is reading, in a folder no set is registered in
    const QString beingRead = out.path() + QStringLiteral("/读着的.db");
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(beingRead).constData(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "create table 账目(金额 real); insert into 账目 values(1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // The test child, started under the name sqlite3, keeps a read transaction open on the file
    // until it is killed.
    ChildProgram reader(out.path() + QStringLiteral("/bin"), QStringLiteral("sqlite3"),
                        {QStringLiteral("read"), beingRead});
    ASSERT_TRUE(reader.waitUntilReady());
    // a database's log left beside a name
    const QString besideLog = out.path() + QStringLiteral("/旧的.db");
    writeFile(besideLog, "an older backup");
    // Only the -wal beside it makes this name a refusal; the file itself is an ordinary earlier
    // backup.
    writeFile(besideLog + QStringLiteral("-wal"), "frames of another database");

    const struct {
        const char *name;
        QString target;
        QString words;
    } cases[] = {
        {"another set's database", other.database(), QStringLiteral("另一个账套的数据库文件")},
        {"another set's log", other.folder + QStringLiteral("KVLR.LOG"), QStringLiteral("另一个账套的数据库文件")},
        {"another set's -shm", other.database() + QStringLiteral("-shm"), QStringLiteral("另一个账套的数据库文件")},
        {"a database a program reads", beingRead, QStringLiteral("正被另一个程序打开")},
        {"a name beside a -wal", besideLog, QStringLiteral("旧的.db-wal")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // These snapshots of the target's bytes and its folder's listing show afterwards that the
        // refusal wrote and created nothing.
        const QByteArray before = fileBytes(c.target);
        const QStringList filesBefore = filesIn(QFileInfo(c.target).absolutePath());
        int asked = 0;
        Result<backup::SetCopyReport> done = backupSet(
            set.folder, c.target,
            [&] {
                ++asked;
                return backup::TerminationReport{};
            },
            backup::ProtectedFolders{{}, {set.folder, other.folder}});
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QStringLiteral("数据备份失败!"));
        EXPECT_EQ(done.error().kind, ErrorKind::Refused);
        // The detail names the reason for each case: the other set, the reading program, or the
        // log file's name.
        EXPECT_TRUE(done.error().detail.contains(c.words)) << done.error().detail.toStdString();
        EXPECT_EQ(asked, 0); // refused before any program is asked to end
        EXPECT_EQ(fileBytes(c.target), before);
        EXPECT_EQ(filesIn(QFileInfo(c.target).absolutePath()), filesBefore);
    }
    EXPECT_EQ(handlersIn(other.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("另一个账套的")}));
    EXPECT_EQ(integrityCheckOf(other.database()), QStringLiteral("ok"));
    EXPECT_EQ(integrityCheckOf(beingRead), QStringLiteral("ok"));
    // an earlier backup no program holds and no log stands beside is still replaced
    const QString free = out.path() + QStringLiteral("/空闲.db");
    // This backup of the other set leaves an earlier backup at free. Replacing it with this set's
    // copy leaves only 原有, without the other set's 另一个账套的 handler.
    ASSERT_TRUE(backupSet(other.folder, free, noBackOffices).ok());
    EXPECT_TRUE(
        backupSet(set.folder, free, noBackOffices, backup::ProtectedFolders{{}, {set.folder, other.folder}}).ok());
    EXPECT_EQ(handlersIn(free), QStringList{QStringLiteral("原有")});
}

TEST(SetBackup, AnUnwritableTargetFolderKeepsTheOldTarget)
{
    SetFolder set;
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/old.db");
    ASSERT_TRUE(backupSet(set.folder, target, noBackOffices).ok()); // an earlier backup
    const QByteArray earlier = fileBytes(target);
    set.addHandler(QStringLiteral("之后"));
    // The folder is locked only after the earlier backup was written. Its destructor runs before
    // out's and makes the folder writable again, so the temporary folder can be removed.
    UnwritableFolder locked(out.path());
    if (!locked.effective()) GTEST_SKIP() << "this file system lets every write through";
    Result<backup::SetCopyReport> done = backupSet(set.folder, target, noBackOffices);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("数据备份失败!"));
    EXPECT_TRUE(done.error().detail.contains(QStringLiteral("无法在文件夹"))) << done.error().detail.toStdString();
    // The old backup keeps its bytes, so the failed attempt neither removed nor truncated it
    // before finding it could not write beside it.
    EXPECT_EQ(fileBytes(target), earlier);
}

TEST(SetBackup, HoldsExactlyTheCommittedRowsWhileAnotherProgramWrites)
{
    SetFolder set;
    Tdata committer;
    ASSERT_TRUE(committer.open(set.database()).ok());
    // committed frames stay in the WAL: nothing checkpoints them into the file
    ASSERT_TRUE(committer.run(QStringLiteral("pragma wal_autocheckpoint=0")).ok());
    for (const QString &name : {QStringLiteral("甲"), QStringLiteral("乙")})
        ASSERT_TRUE(committer.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
    // A non-empty -wal shows that the commits of 甲 and 乙 exist only in the log, so the backup has
    // to read them from there.
    ASSERT_GT(QFileInfo(set.database() + QStringLiteral("-wal")).size(), 0);
    Tdata writer;
    ASSERT_TRUE(writer.open(set.database()).ok());
    // begin immediate takes the write lock and holds it, with an uncommitted row, while the backup
    // runs.
    ASSERT_TRUE(writer.run(QStringLiteral("begin immediate")).ok());
    ASSERT_TRUE(writer.run(QStringLiteral("insert into 经手人(经手人) values('未提交')")).ok());

    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/now.db");
    Result<backup::SetCopyReport> done = backupSet(set.folder, target, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    // Both logged commits are present and the uncommitted 未提交 row is absent.
    EXPECT_EQ(handlersIn(target), (QStringList{QStringLiteral("原有"), QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(quickCheckOf(target), QStringLiteral("ok"));
    // The backup stands alone as one file, with no log of its own beside it.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
    // Ends the open write transaction, dropping the uncommitted row.
    ASSERT_TRUE(writer.run(QStringLiteral("rollback")).ok());
}

TEST(SetBackup, SaveDialogNamesGetTheDatabaseSuffix)
{
    // A name without a suffix gains .db, a name that already has one (even one other than .db) is
    // kept, and an empty name stays empty.
    EXPECT_EQ(backup::withDatabaseSuffix(QStringLiteral("/tmp/周一")), QStringLiteral("/tmp/周一.db"));
    EXPECT_EQ(backup::withDatabaseSuffix(QStringLiteral("/tmp/a.bak")), QStringLiteral("/tmp/a.bak"));
    EXPECT_EQ(backup::withDatabaseSuffix(QString()), QString());
}
