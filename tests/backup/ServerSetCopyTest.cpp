// The backup program on a set whose data is a database on the server: pg_dump out, pg_restore back through a
// new database swapped in under the set's name.
#include "backup/logic/ServerSetCopy.h"
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace {

const QStringList kAccountTables = {QStringLiteral("商品"), QStringLiteral("销售主"), QStringLiteral("权限密码")};

// A set folder whose dbserver.ini names a database of its own on the test cluster.
struct ServerSet {
    ServerSet()
    {
        Result<DataSource> made = testserver::freshDatabase(true);
        if (!made) {
            ADD_FAILURE() << made.error().detail.toStdString();
            return;
        }
        server = *made;
        folder = dir.path() + QStringLiteral("/");
        EXPECT_TRUE(datasource::writeServerFile(folder, server).ok());
    }
    ~ServerSet()
    {
        if (!server.database.isEmpty()) testserver::dropDatabase(server);
    }
    void addHandler(const QString &name) const
    {
        Tdata data;
        ASSERT_TRUE(data.open(server).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
    }
    QStringList handlers() const
    {
        Tdata data;
        if (!data.open(server)) return {QStringLiteral("(cannot open)")};
        return data.column(QStringLiteral("select 经手人 from 经手人 order by 经手人")).valueOr({});
    }

    QTemporaryDir dir;
    QString folder;
    DataSource server;
};

// Databases a restore of this set made and left behind.
int spareDatabases(const DataSource &set)
{
    Tdata data;
    if (!data.open(testserver::freshDatabase(true).valueOr(DataSource()))) return -1;
    Result<QVariant> n =
        data.scalar(QStringLiteral("select count(*) from pg_database where datname like ? or datname like ?"),
                    {QStringLiteral("safekeep_new_") + backup::spareDatabaseTag(set) + QLatin1Char('%'),
                     QStringLiteral("safekeep_old_") + backup::spareDatabaseTag(set) + QLatin1Char('%')});
    testserver::dropDatabase(data.source());
    return n ? n->toInt() : -1;
}

// A password file in `folder` whose one line gives the suite's password (or `password`) for the set's database alone.
QString passwordFileForSetOnly(const QString &folder, const DataSource &set, QString password = {})
{
    for (const QByteArray &line : fileBytes(qEnvironmentVariable("PGPASSFILE")).split('\n'))
        if (password.isEmpty() && line.startsWith("*:*:*:" + set.user.toUtf8() + ':'))
            password = QString::fromUtf8(line.mid(line.lastIndexOf(':') + 1));
    EXPECT_FALSE(password.isEmpty());
    const QString file = folder + QStringLiteral("/set-only.pgpass");
    writeFile(file, QStringLiteral("*:*:%1:%2:%3\n").arg(set.database, set.user, password).toUtf8());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

// A backup of `set` made in `folder` and damaged there ("损坏.dump"): its table of contents still lists the tables, the
// data blocks after it are damaged.
QString backupDamagedInItsData(const ServerSet &set, const QString &folder)
{
    const QString file = folder + QStringLiteral("/备份.dump");
    EXPECT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    QByteArray bytes = fileBytes(file);
    for (qsizetype i = bytes.size() - 200; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    const QString damaged = folder + QStringLiteral("/损坏.dump");
    writeFile(damaged, bytes);
    return damaged;
}

} // namespace

TEST(ServerSetCopy, BackupThenRestoreBringsTheDataBackUnderTheSameName)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok()); // an earlier backup, replaced below
    Result<backup::SetCopyReport> saved = backup::backupSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
    EXPECT_TRUE(backup::checkServerDump(file, kAccountTables).ok());
    // no temporary file left
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("备份.db"), QStringLiteral("备份.db.sha256")}));

    set.addHandler(QStringLiteral("备份后的"));
    Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
    EXPECT_EQ(spareDatabases(set.server), 0);
}

TEST(ServerSetCopy, RestoreIsRefusedWhileAnotherProgramHasTheSetOpen)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    set.addHandler(QStringLiteral("还原前"));
    {
        Tdata till;
        ASSERT_TRUE(till.open(set.server).ok());
        Result<backup::SetCopyReport> refused = backup::restoreSet(set.folder, file, noBackOffices);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(refused.error().detail.contains(QStringLiteral("其它连接")))
            << refused.error().detail.toStdString();
    }
    EXPECT_EQ(set.handlers(), (QStringList{QStringLiteral("备份里的"), QStringLiteral("还原前")}));
    // a till that is just closing the set is waited for
    std::promise<bool> opened;
    std::thread closing([&] {
        Tdata till;
        opened.set_value(till.open(set.server).ok());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    ASSERT_TRUE(opened.get_future().get());
    Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, file, noBackOffices);
    closing.join();
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
}

TEST(ServerSetCopy, FailedRestoreLeavesTheDatabaseAsItWas)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    QTemporaryDir out;
    // a dump with the account tables but without our schema version: restored, then found wanting
    ServerSet foreign;
    {
        Tdata data;
        ASSERT_TRUE(data.open(foreign.server).ok());
        ASSERT_TRUE(data.run(QStringLiteral("drop table storeledger_schema")).ok());
    }
    const QString foreignDump = out.path() + QStringLiteral("/别的.db");
    Result<QString> dumped = backup::dumpServerDatabase(foreign.server, out.path(), kAccountTables);
    ASSERT_TRUE(dumped.ok()) << dumped.error().detail.toStdString();
    ASSERT_TRUE(QFile::rename(*dumped, foreignDump));
    const QString text = out.path() + QStringLiteral("/文本.db");
    writeFile(text, "not a dump");
    const SetFolder fileSet; // a database of the file form is no dump
    for (const QString &source : {foreignDump, text, fileSet.database()}) {
        SCOPED_TRACE(source.toStdString());
        Result<backup::SetCopyReport> refused =
            backup::restoreSet(set.folder, source, noBackOffices, backup::UncheckedBackup::Restore);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
    }
    EXPECT_EQ(spareDatabases(set.server), 0);
    // the set's own server file is never a backup target
    Result<backup::SetCopyReport> own =
        backup::backupSet(set.folder, set.folder + QStringLiteral("dbserver.ini"), noBackOffices);
    ASSERT_FALSE(own.ok());
    EXPECT_TRUE(QFile::exists(set.folder + QStringLiteral("dbserver.ini")));
}

TEST(ServerSetCopy, TheDumpIsReadableByItsOwnerOnly)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ServerSetCopy, RestoreWorksWithThePasswordLineTheSetEditorWrites)
{
    SERVER_ONLY();
    // the password the suite's own password file holds for this role
    const QString suiteFile = qEnvironmentVariable("PGPASSFILE");
    QString password;
    for (const QString &line : QString::fromUtf8(fileBytes(suiteFile)).split(QLatin1Char('\n')))
        if (line.section(QLatin1Char(':'), 3, 3) == qEnvironmentVariable("PGUSER"))
            password = line.section(QLatin1Char(':'), 4);
    if (password.isEmpty()) GTEST_SKIP() << "the test cluster logs in without a password";

    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    set.addHandler(QStringLiteral("备份后的"));

    // as a shop has it: no password but the one line the set editor wrote for the set's server, database and user
    QTemporaryDir home;
    const QString shopFile = home.path() + QStringLiteral("/.pgpass");
    qputenv("PGPASSFILE", shopFile.toUtf8());
    const Result<void> kept = serversets::rememberPassword(set.server, password);
    Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, file, noBackOffices);
    qputenv("PGPASSFILE", suiteFile.toUtf8());
    ASSERT_TRUE(kept.ok());
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
    EXPECT_EQ(spareDatabases(set.server), 0);
}

TEST(ServerSetCopy, WhatAKilledBackupOrRestoreLeftGoesWithTheNextOne)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.db");
    const auto leaveSpareDatabases = [&] {
        for (const char *kind : {"new", "old"})
            ASSERT_TRUE(
                testserver::maintenanceStatement(QStringLiteral("create database \"safekeep_%1_%2dead0001\"")
                                                     .arg(QLatin1String(kind), backup::spareDatabaseTag(set.server)))
                    .ok());
        ASSERT_EQ(spareDatabases(set.server), 2);
    };
    leaveSpareDatabases();
    for (const char *name : {".safekeep-0a1b2c3d4e5f.tmp", ".KVLR-copy-Ab12Cd.tmp"})
        writeFile(out.path() + QLatin1Char('/') + QLatin1String(name), "a whole dump left by a killed backup");

    Result<backup::SetCopyReport> saved = backup::backupSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("备份.db"), QStringLiteral("备份.db.sha256")}));
    EXPECT_EQ(spareDatabases(set.server), 0);

    leaveSpareDatabases();
    Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_EQ(spareDatabases(set.server), 0);
}

TEST(ServerSetCopy, ARefusedRestoreSaysWhyInWordsAndLogsTheToolsOutput)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    QTemporaryDir out;
    const QString cut = backupDamagedInItsData(set, out.path());
    ASSERT_TRUE(backup::checkServerDump(cut, kAccountTables).ok());

    Result<backup::SetCopyReport> refused =
        backup::restoreSet(set.folder, cut, noBackOffices, backup::UncheckedBackup::Restore);
    ASSERT_FALSE(refused.ok());
    const QString shown = refused.error().message + refused.error().detail;
    EXPECT_TRUE(shown.contains(QStringLiteral("所选备份已损坏"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("pg_restore:"))) << shown.toStdString();
    EXPECT_TRUE(QString::fromUtf8(fileBytes(set.folder + QStringLiteral("safekeep.log")))
                    .contains(QStringLiteral("pg_restore:")));
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
    EXPECT_EQ(spareDatabases(set.server), 0);
}

TEST(ServerSetCopy, ABackupOfANewerVersionIsNotSwappedIn)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    ServerSet newer;
    {
        Tdata data;
        ASSERT_TRUE(data.open(newer.server).ok());
        ASSERT_TRUE(data.run(QStringLiteral("update storeledger_schema set version=version+1")).ok());
    }
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/新版本.dump");
    ASSERT_TRUE(backup::backupSet(newer.folder, file, noBackOffices).ok());
    Result<backup::SetCopyReport> refused = backup::restoreSet(set.folder, file, noBackOffices);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().detail.contains(QStringLiteral("较新版本"))) << refused.error().detail.toStdString();
    // the dump the user chose is named, not the database it was restored into first
    EXPECT_TRUE(refused.error().detail.contains(file)) << refused.error().detail.toStdString();
    EXPECT_FALSE(refused.error().detail.contains(QStringLiteral("safekeep_new_")))
        << refused.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
    EXPECT_EQ(spareDatabases(set.server), 0);
}

TEST(ServerSetCopy, ADumpThatCannotBeWrittenIsNamedAsSuch)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir out;
    Result<backup::SetCopyReport> saved = makeError(QString());
    {
        const FileSizeLimit full(16 * 1024); // as on a full disk; the tool inherits the limit
        ASSERT_TRUE(full.set());
        saved = backup::backupSet(set.folder, out.path() + QStringLiteral("/备份.dump"), noBackOffices);
    }
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().detail.contains(QStringLiteral("无法在文件夹 %1 中写入文件").arg(out.path())))
        << saved.error().detail.toStdString();
    EXPECT_TRUE(filesIn(out.path()).isEmpty());
}

// A backup onto a full disk says so in the full-disk sentence (the system's reason kept for the log), and the earlier
// backup it was to replace stays as it was, its checksum with it.
TEST(ServerSetCopy, ABackupOntoAFullDiskSaysSoAndLeavesTheEarlierBackupAsItWas)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString made = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, made, noBackOffices).ok());
    SmallDisk disk(made); // a disk just larger than the earlier backup, which lies on it
    if (!disk.usable()) GTEST_SKIP() << "a disk of its own needs root";
    const QString folder = QFileInfo(disk.file()).absolutePath();
    const QString earlier = folder + QStringLiteral("/备份.dump");
    ASSERT_TRUE(QFile::rename(disk.file(), earlier));
    ASSERT_TRUE(QFile::copy(made + QStringLiteral(".sha256"), earlier + QStringLiteral(".sha256")));
    const QByteArray bytes = fileBytes(earlier), checksum = fileBytes(earlier + QStringLiteral(".sha256"));
    set.addHandler(QStringLiteral("备份之后"));
    ASSERT_TRUE(disk.fill());
    const QStringList filesBefore = filesIn(folder);

    const Result<backup::SetCopyReport> saved = backup::backupSet(set.folder, earlier, noBackOffices);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, QStringLiteral("数据备份失败!"));
    EXPECT_TRUE(saved.error().detail.contains(fullDiskSentence())) << saved.error().detail.toStdString();
    EXPECT_FALSE(saved.error().detail.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << saved.error().detail.toStdString();
    EXPECT_TRUE(saved.error().logged.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << saved.error().logged.toStdString();
    EXPECT_EQ(fileBytes(earlier), bytes);
    EXPECT_EQ(fileBytes(earlier + QStringLiteral(".sha256")), checksum);
    EXPECT_EQ(filesIn(folder), filesBefore);
}

// A backup reads the set's database only: the password saved for it alone (as earlier versions saved it) is enough.
TEST(ServerSetCopy, ABackupNeedsOnlyThePasswordOfTheSetsDatabase)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir home, out;
    const QString setOnly = passwordFileForSetOnly(home.path(), set.server);
    const QByteArray suiteFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", setOnly.toUtf8());
    const Result<backup::SetCopyReport> saved =
        backup::backupSet(set.folder, out.path() + QStringLiteral("/备份.dump"), noBackOffices);
    qputenv("PGPASSFILE", suiteFile);
    ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
    EXPECT_TRUE(backup::checkServerDump(out.path() + QStringLiteral("/备份.dump"), kAccountTables).ok());
}

// A password saved for the set's database alone that the server turns away is said to be turned away, by the restore
// (whose maintenance database has no password saved) as by the backup: never that no password is saved.
TEST(ServerSetCopy, AWrongPasswordSavedForTheSetsDatabaseIsSaidToBeTurnedAway)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir home, out;
    const QString good = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, good, noBackOffices).ok());
    const QString wrong = passwordFileForSetOnly(home.path(), set.server, QStringLiteral("no-longer-the-password"));
    const QByteArray suiteFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", wrong.toUtf8());
    const Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, good, noBackOffices);
    const Result<backup::SetCopyReport> saved =
        backup::backupSet(set.folder, out.path() + QStringLiteral("/新的.dump"), noBackOffices);
    qputenv("PGPASSFILE", suiteFile);
    for (const Result<backup::SetCopyReport> *refused : {&restored, &saved}) {
        ASSERT_FALSE(refused->ok());
        const QString detail = refused->error().detail;
        EXPECT_TRUE(detail.contains(QStringLiteral("数据库服务器拒绝了本机为这个账套保存的数据库密码")))
            << detail.toStdString();
        EXPECT_FALSE(detail.contains(QStringLiteral("没有保存"))) << detail.toStdString();
    }
}

// A dump made without anything a set of its version holds is damaged: a table (each customer, the handlers, the
// stock), a location's stock table, the product search's index, a view, a column. Restored, the set would fail on it.
// It is refused in the damaged-backup words before any back office is asked to end. A dump of an earlier version
// lacks only what later versions added, and restores.
TEST(ServerSetCopy, ADumpLackingAnythingOfItsVersionIsRefusedAsDamaged)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    QTemporaryDir out;
    // a dump of a set with a location, changed by `sql` first
    const auto dumpOf = [&](const ServerSet &changed, const QString &name, const QString &sql) {
        addLocation(changed.server, QStringLiteral("一号仓库"));
        {
            Tdata data;
            EXPECT_TRUE(data.open(changed.server).ok());
            for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                EXPECT_TRUE(data.run(statement).ok()) << statement.toStdString();
        }
        const QString file = out.path() + QLatin1Char('/') + name + QStringLiteral(".dump");
        EXPECT_TRUE(backup::backupSet(changed.folder, file, noBackOffices).ok());
        return file;
    };
    const LackingCase lacking[] = {
        {"客户", QStringLiteral("drop table 客户 cascade"), QStringLiteral("客户")},
        {"经手人", QStringLiteral("drop table 经手人 cascade"), QStringLiteral("经手人")},
        {"库存", QStringLiteral("drop table 库存 cascade"), QStringLiteral("库存")},
        {"a location's stock table", QStringLiteral("drop table 一号仓库"), QStringLiteral("一号仓库")},
        {"the product search's index", QStringLiteral("drop index ix_商品_品名_trgm"),
         QStringLiteral("ix_商品_品名_trgm")},
        {"a view", QStringLiteral("drop view kc_tab_main"), QStringLiteral("kc_tab_main")},
        {"a renamed column", QStringLiteral("alter table 客户 rename column 编码 to 编号"), QStringLiteral("编码")},
    };
    for (const auto &c : lacking) {
        SCOPED_TRACE(c.name);
        ServerSet changed;
        const QString file = dumpOf(changed, QString::fromUtf8(c.name), c.change);
        expectRefusedAsDamaged(set.folder, file, c.missing);
        EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
        EXPECT_EQ(spareDatabases(set.server), 0);
    }

    ServerSet older;
    older.addHandler(QStringLiteral("备份里的"));
    const QString file = dumpOf(older, QStringLiteral("第5版"),
                                QStringLiteral("drop table 商品类别计数 cascade; drop table 销售收款冲抵 cascade; "
                                               "drop table 采购付款冲抵 cascade; drop index ix_商品_条码_trgm; "
                                               "drop index ix_商品_品名_trgm; drop index ix_商品_编码_trgm; "
                                               "delete from storeledger_schema; "
                                               "insert into storeledger_schema(version) values(5)"));
    const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, file, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
    Tdata data;
    ASSERT_TRUE(data.open(set.server).ok());
    for (const char *added : {"select count(*) from 销售收款冲抵", "select count(*) from 一号仓库"})
        EXPECT_TRUE(data.scalar(QString::fromUtf8(added)).ok()) << added;
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from pg_indexes where indexname = 'ix_商品_品名_trgm'"))
                  .valueOr(QVariant())
                  .toInt(),
              1);
}

// What can refuse a server set's backup or restore (another program's session, the connection itself, the backup's
// own checks) refuses it before any back office is asked to end, so a document being typed there is not lost; the
// back office's own session then goes with it.
TEST(ServerSetCopy, EverythingThatCanRefuseIsCheckedBeforeAnyBackOfficeIsEnded)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString good = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, good, noBackOffices).ok());
    set.addHandler(QStringLiteral("还原前"));
    const QStringList before = {QStringLiteral("备份里的"), QStringLiteral("还原前")};
    // damaged after its table of contents, with a checksum that matches the damage
    QByteArray bytes = fileBytes(good);
    for (qsizetype i = bytes.size() - 200; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    const QString damaged = out.path() + QStringLiteral("/损坏.dump");
    writeFile(damaged, bytes);
    ASSERT_TRUE(backup::writeChecksumFile(damaged, backup::fileChecksum(damaged).valueOr(QString())).ok());
    // a password file whose line for the role no longer holds its password
    QTemporaryDir home;
    const QString stale = home.path() + QStringLiteral("/.pgpass");
    writeFile(stale, "*:*:*:" + qgetenv("PGUSER") + ":no-longer-the-password\n");
    QFile::setPermissions(stale, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray suiteFile = qgetenv("PGPASSFILE");
    // the line the set editor of earlier versions wrote: the right password, for the set's database only
    const QString setOnly = passwordFileForSetOnly(home.path(), set.server);

    // the office with a receipt being typed, and the till, on the set
    Tdata office;
    ASSERT_TRUE(office.open(set.server).ok());
    Tdata till;
    till.setApplicationName(QStringLiteral("tillfront"));
    ASSERT_TRUE(till.open(set.server).ok());
    const struct {
        const char *name;
        bool restore;
        QString file;
        QString passwordFile; // the suite's when empty
        QString words;
    } cases[] = {
        {"a restore while the till has the set open", true, good, {}, QStringLiteral("1个其它连接")},
        {"a restore of a damaged backup", true, damaged, {}, QStringLiteral("所选备份已损坏")},
        {"a restore with a stale password", true, good, stale, QStringLiteral("重新输入数据库密码")},
        {"a backup with a stale password", false, out.path() + QStringLiteral("/新的.dump"), stale,
         QStringLiteral("重新输入数据库密码")},
        {"a restore with a password saved for the set's database only", true, good, setOnly,
         QStringLiteral("点[修改]重新输入数据库密码")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.passwordFile.isEmpty()) qputenv("PGPASSFILE", c.passwordFile.toUtf8());
        // the till goes for the cases of the backup's own faults
        if (c.file == damaged || !c.passwordFile.isEmpty()) till.close();
        int asked = 0;
        const backup::BackOfficeEnder ender(
            [&] {
                ++asked;
                return backup::TerminationReport{};
            },
            [](qint64 pid) { return pid == QCoreApplication::applicationPid(); }); // the office of this process
        const QStringList filesBefore = filesIn(out.path());
        Result<backup::SetCopyReport> refused =
            c.restore ? backup::restoreSet(set.folder, c.file, ender) : backup::backupSet(set.folder, c.file, ender);
        qputenv("PGPASSFILE", suiteFile);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message,
                  c.restore ? QStringLiteral("数据还原失败!") : QStringLiteral("数据备份失败!"));
        EXPECT_TRUE(refused.error().detail.contains(c.words)) << refused.error().detail.toStdString();
        EXPECT_FALSE(refused.error().detail.contains(QStringLiteral("password")))
            << refused.error().detail.toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(filesIn(out.path()), filesBefore);
        EXPECT_EQ(set.handlers(), before);
        EXPECT_EQ(spareDatabases(set.server), 0);
    }

    // with only the back office the restore ends on the set (this process stands in for it), it is asked to end and
    // the restore goes through
    int asked = 0;
    const backup::BackOfficeEnder endsThisProcess(
        [&] {
            ++asked;
            office.close();
            return backup::TerminationReport{};
        },
        [](qint64 pid) { return pid == QCoreApplication::applicationPid(); });
    Result<backup::SetCopyReport> restored = backup::restoreSet(set.folder, good, endsThisProcess);
    ASSERT_TRUE(restored.ok()) << restored.error().detail.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
}

// A dump whose structure differs in any way from what the program makes for a set of its version: a location's stock
// table with a column renamed or left out, a trigger that keeps the counts by category in step left out, a unique
// guard left out, a view redefined without its columns, a function the statements call (what "collate GBK" becomes,
// the lists' footer sums) left out. Restored, the set would fail or give wrong results: it is refused in the
// damaged-backup words naming what differs, before any back office is asked to end, and nothing is left on the server.
TEST(ServerSetCopy, ADumpWhoseStructureDiffersFromWhatTheProgramMakesIsRefusedNamingIt)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    QTemporaryDir out;
    const LackingCase differing[] = {
        {"a location's column renamed", QStringLiteral("alter table 一号仓库 rename column 数量 to 数目"),
         QStringLiteral("数据表 一号仓库 的列 数量")},
        {"a location's column left out", QStringLiteral("alter table 一号仓库 drop column 组合库存"),
         QStringLiteral("数据表 一号仓库 的列 组合库存")},
        {"a count's trigger", QStringLiteral("drop trigger 商品类别计数_改 on 商品"),
         QStringLiteral("触发器 商品类别计数_改")},
        {"a unique guard", QStringLiteral("drop index ux_进货主_单号"), QStringLiteral("索引 ux_进货主_单号")},
        {"a view without its columns",
         QStringLiteral("drop view kc_tab_main; create view kc_tab_main as select 编码 from 库存"),
         QStringLiteral("视图 kc_tab_main")},
        {"the GBK key", QStringLiteral("drop function gbk_key(text)"), QStringLiteral("函数 gbk_key(text)")},
        {"the footer sums", QStringLiteral("drop aggregate total(double precision)"),
         QStringLiteral("函数 total(double precision)")},
    };
    for (const auto &c : differing) {
        SCOPED_TRACE(c.name);
        ServerSet changed;
        addLocation(changed.server, QStringLiteral("一号仓库"));
        {
            Tdata data;
            ASSERT_TRUE(data.open(changed.server).ok());
            for (const QString &statement : c.change.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                ASSERT_TRUE(data.run(statement).ok()) << statement.toStdString();
        }
        const QString file = out.path() + QLatin1Char('/') + QString::fromUtf8(c.name) + QStringLiteral(".dump");
        ASSERT_TRUE(backup::backupSet(changed.folder, file, noBackOffices).ok());
        expectRefusedAsDamaged(set.folder, file, c.missing);
        EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
        EXPECT_EQ(spareDatabases(set.server), 0);
    }
}

// A server set made at an earlier version upgraded at its opening (version 4: its locations' tables in single
// precision, no search index or counts; version 6: a search index keeping a pending list; both without the offset
// and save-mark tables): its dump has the structure the program makes for a set of this version, and restores.
TEST(ServerSetCopy, AnOlderSetUpgradedAtItsOpeningIsBackedUpAndRestored)
{
    SERVER_ONLY();
    const QStringList laterTables = {QStringLiteral("drop table 保存标记"), QStringLiteral("drop table 销售收款冲抵"),
                                     QStringLiteral("drop table 采购付款冲抵")};
    const struct {
        int version;
        QStringList change;
    } older[] = {
        {4, laterTables +
                QStringList{
                    QStringLiteral("insert into 货位(货位名称) values('旧库')"),
                    QStringLiteral("create table \"旧库\"(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL "
                                   "DEFAULT '',数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 "
                                   "TEXT NOT NULL DEFAULT '',标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT "
                                   "NOT NULL DEFAULT '0')"),
                    QStringLiteral("create unique index \"旧库[编码]\" on \"旧库\"(编码)"),
                    QStringLiteral("drop trigger 商品类别计数_增删 on 商品"),
                    QStringLiteral("drop trigger 商品类别计数_改 on 商品"),
                    QStringLiteral("drop function 商品类别计数_更新()"),
                    QStringLiteral("drop table 商品类别计数"),
                    QStringLiteral("drop index ix_商品_条码_trgm"),
                    QStringLiteral("drop index ix_商品_品名_trgm"),
                    QStringLiteral("drop index ix_商品_编码_trgm"),
                }},
        {6, laterTables + QStringList{QStringLiteral("alter index ix_商品_品名_trgm reset (fastupdate)")}},
    };
    for (const auto &c : older) {
        SCOPED_TRACE(c.version);
        ServerSet set;
        {
            Tdata data;
            ASSERT_TRUE(data.open(set.server).ok());
            for (const QString &sql :
                 c.change +
                     QStringList{QStringLiteral("delete from storeledger_schema"),
                                 QStringLiteral("insert into storeledger_schema(version) values(%1)").arg(c.version)})
                ASSERT_TRUE(data.run(sql).ok()) << sql.toStdString();
        }
        set.addHandler(QStringLiteral("备份里的")); // opened, and so upgraded
        QTemporaryDir out;
        const QString file = out.path() + QStringLiteral("/备份.dump");
        ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
        set.addHandler(QStringLiteral("备份后的"));
        const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("备份里的")});
        EXPECT_EQ(spareDatabases(set.server), 0);
    }
}

// A backup or a restore that fails on the server says why in words: a server that cannot be reached in the network's,
// a program connected to the database being swapped in since before the door closed as a connection still open (one
// that came after is ended: see RestoreDoor); the server's and the client library's own text is kept for the log alone,
// and nothing is replaced.
TEST(ServerSetCopy, AFailureOnTheServerIsSaidInWordsItsEnglishKeptForTheLog)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out, elsewhere;
    const QString good = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, good, noBackOffices).ok());
    set.addHandler(QStringLiteral("还原前"));
    const QStringList before = set.handlers();
    // the same set on a server that is not there (no server listens on port 1)
    DataSource gone = set.server;
    gone.port = 1;
    const QString goneFolder = elsewhere.path() + QStringLiteral("/");
    ASSERT_TRUE(datasource::writeServerFile(goneFolder, gone).ok());
    // a connection to the restored database made before the door closes (as a stock client makes one)
    const QString late = QStringLiteral("late-connection");
    const auto connectLate = [&] {
        backup::restore_seam::at(backup::restore_seam::Moment::OpeningRestored, [&] {
            DataSource restored = set.server;
            restored.database = databaseBeingRestored(testserver::maintenance(), set.server);
            EXPECT_TRUE(testserver::connection(restored, late).isOpen());
        });
    };
    const struct {
        const char *name;
        std::function<void()> before;
        std::function<Result<backup::SetCopyReport>()> act;
        QString words;
    } cases[] = {
        {"a backup from a server out of reach", [] {},
         [&] { return backup::backupSet(goneFolder, out.path() + QStringLiteral("/新的.dump"), noBackOffices); },
         QStringLiteral("无法连接数据库服务器")},
        {"a restore into a server out of reach", [] {},
         [&] { return backup::restoreSet(goneFolder, good, noBackOffices); }, QStringLiteral("无法连接数据库服务器")},
        {"a restore whose swap finds a program connected since before the door closed", connectLate,
         [&] { return backup::restoreSet(set.folder, good, noBackOffices); }, QStringLiteral("其它连接")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const Result<backup::SetCopyReport> refused = c.act();
        if (QSqlDatabase::contains(late)) {
            QSqlDatabase::database(late, false).close();
            QSqlDatabase::removeDatabase(late);
        }
        ASSERT_FALSE(refused.ok());
        QString shown = refused.error().message + QLatin1Char('\n') + refused.error().detail;
        EXPECT_TRUE(shown.contains(c.words)) << shown.toStdString();
        for (const QString &name : {set.server.host, set.server.database, set.server.user})
            shown.remove(name);
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        EXPECT_EQ(set.handlers(), before);
    }
    EXPECT_EQ(spareDatabases(set.server), 0);
}

// psql turned away by the server for a cause of its own (the new database's connection slots full) is told by that
// cause, never as the network; nothing is replaced and nothing is left on the server.
TEST(ServerSetCopy, ARestoreWhoseLoadTheServerTurnsAwaySaysTheServersCause)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("原有"));
    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    backup::restore_seam::at(backup::restore_seam::Moment::RestoringDump, [&] {
        EXPECT_TRUE(
            testserver::maintenanceStatement(QStringLiteral("alter database \"%1\" connection limit 0")
                                                 .arg(databaseBeingRestored(testserver::maintenance(), set.server)))
                .ok());
    });
    const Result<backup::SetCopyReport> refused = backup::restoreSet(set.folder, file, noBackOffices);
    ASSERT_FALSE(refused.ok());
    const QString shown = refused.error().message + refused.error().detail;
    EXPECT_TRUE(shown.contains(QStringLiteral("连接数已满"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("网络"))) << shown.toStdString();
    EXPECT_EQ(set.handlers(), QStringList{QStringLiteral("原有")});
    EXPECT_EQ(spareDatabases(set.server), 0);
}

namespace {

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number) continue;
        // "pid (name) state ppid …", the name possibly holding blanks and parentheses
        const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(child));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid) children << child;
    }
    return children;
}

// Whether process `pid` is gone (or a zombie, ended) within five seconds.
bool endsSoon(qint64 pid)
{
    for (QDeadlineTimer patience(5000); !patience.hasExpired(); QThread::msleep(20)) {
        const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z") return true;
    }
    return false;
}

} // namespace

// safekeep killed while pg_restore and psql load the backup: both end with it, nothing they loaded is committed, and
// the next backup removes the database they loaded into, ending the sessions that still hold it.
TEST(ServerSetCopy, ARestoreKilledMidLoadLeavesNoToolRunningAndTheNextRunRemovesItsDatabase)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out, programs;
    const QString file = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
    set.addHandler(QStringLiteral("备份之后"));
    const QStringList before = set.handlers();

    ChildProgram restoring(
        programs.path(), QStringLiteral("safekeep"),
        {QStringLiteral("copy"), QStringLiteral("restore"), set.folder, file, QStringLiteral("restoring")});
    ASSERT_TRUE(restoring.waitUntilReady());
    restoring.process().write("go\n");
    ASSERT_EQ(restoring.readLine(), "at the moment");
    const RestoreHeldMidway midway(testserver::maintenance(), set.server);
    ASSERT_TRUE(midway.held());
    restoring.process().write("go on\n");
    restoring.process().waitForBytesWritten(5000);
    ASSERT_TRUE(midway.restoreWaits());
    const QList<qint64> tools = childrenOf(restoring.pid());
    EXPECT_EQ(tools.size(), 2); // pg_restore and psql
    ::kill(pid_t(restoring.pid()), SIGKILL);
    restoring.process().waitForFinished(5000);
    for (const qint64 tool : tools)
        EXPECT_TRUE(endsSoon(tool)) << commandLineOf(tool).toStdString();

    const Result<backup::SetCopyReport> next =
        backup::backupSet(set.folder, out.path() + QStringLiteral("/下一个.dump"), noBackOffices);
    EXPECT_TRUE(next.ok()) << next.error().detail.toStdString();
    EXPECT_EQ(spareDatabases(set.server), 0);
    EXPECT_EQ(set.handlers(), before);
}

// A server backup onto a disk with room for the dump alone (none for its checksum) fails in the full-disk words and
// leaves nothing under the chosen name: neither the dump nor anything else of it.
TEST(ServerSetCopy, ABackupWithRoomForTheDumpAloneLeavesNothingUnderTheChosenName)
{
    SERVER_ONLY();
    ServerSet set;
    set.addHandler(QStringLiteral("备份里的"));
    QTemporaryDir out;
    const QString first = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(set.folder, first, noBackOffices).ok());
    SmallDisk disk(QFileInfo(first).size() + (1 << 20));
    if (!disk.usable()) GTEST_SKIP() << "a disk of its own needs root";
    ASSERT_TRUE(disk.leaveRoom(QFileInfo(first).size()));
    const QStringList filesBefore = filesIn(disk.folder());

    const Result<backup::SetCopyReport> saved =
        backup::backupSet(set.folder, disk.folder() + QStringLiteral("备份.dump"), noBackOffices);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, QStringLiteral("数据备份失败!"));
    EXPECT_TRUE(saved.error().detail.contains(QStringLiteral("磁盘空间已满"))) << saved.error().detail.toStdString();
    EXPECT_EQ(filesIn(disk.folder()), filesBefore);
}

// A failure whose reason is said to be in safekeep's log is in it: where the log cannot take it (its disk full), the
// words do not send anyone there.
TEST(ServerSetCopy, AReasonIsSaidToBeInTheLogOnlyWhenTheLogHoldsIt)
{
    SERVER_ONLY();
    ServerSet set;
    QTemporaryDir out;
    const QString damaged = backupDamagedInItsData(set, out.path());
    SmallDisk disk(256 * 1024);
    if (!disk.usable()) GTEST_SKIP() << "a disk of its own needs root";
    ASSERT_TRUE(datasource::writeServerFile(disk.folder(), set.server).ok());
    ASSERT_TRUE(disk.fill());

    const Result<backup::SetCopyReport> refused =
        backup::restoreSet(disk.folder(), damaged, noBackOffices, backup::UncheckedBackup::Restore);
    ASSERT_FALSE(refused.ok());
    const QString shown = refused.error().message + refused.error().detail;
    EXPECT_TRUE(shown.contains(QStringLiteral("所选备份已损坏"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("详细原因已记入"))) << shown.toStdString();
}
