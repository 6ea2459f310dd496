// What a restore checks before it swaps a backup in: the checksum written at backup time, what opening the set
// would accept, and that a file it cannot write is named as such rather than the backup.
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

using backup::restoreSet;
using backup::UncheckedBackup;

namespace {

// Runs statements on a database file as the stock sqlite3 tool would.
void changeFile(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The set's files as they were, and the set still opening.
void expectUntouched(const SetFolder &set, const QByteArray &before)
{
    EXPECT_EQ(fileBytes(set.database()), before);
    EXPECT_FALSE(filesIn(set.folder).join(QLatin1Char(' ')).contains(QStringLiteral(".tmp")));
    Tdata data;
    EXPECT_TRUE(data.open(set.database()).ok());
}

} // namespace

TEST(BackupChecksum, ABackupChangedSinceItWasMadeIsRefusedInWords)
{
    BackupFile saved;
    ASSERT_EQ(backup::checkChecksum(saved.file).valueOr(backup::ChecksumCheck::Missing),
              backup::ChecksumCheck::Matches);
    // a changed figure on pages that still pass integrity_check
    changeFile(saved.file, QStringLiteral("update 经手人 set 经手人='被改过' where 经手人='备份里的'"));
    ASSERT_EQ(integrityCheckOf(saved.file), QStringLiteral("ok"));

    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    for (const UncheckedBackup unchecked : {UncheckedBackup::Refuse, UncheckedBackup::Restore}) {
        Result<backup::SetCopyReport> refused = restoreSet(set.folder, saved.file, noBackOffices, unchecked);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(refused.error().detail.contains(QStringLiteral("校验和不符")))
            << refused.error().detail.toStdString();
        expectUntouched(set, before);
    }
}

TEST(BackupChecksum, ABackupWithoutChecksumIsRestoredOnlyWhenTheUserAgreed)
{
    BackupFile saved;
    ASSERT_TRUE(QFile::remove(backup::checksumFileOf(saved.file))); // made before backups carried one
    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    Result<backup::SetCopyReport> refused = restoreSet(set.folder, saved.file, noBackOffices);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Refused);
    expectUntouched(set, before);

    Result<backup::SetCopyReport> done = restoreSet(set.folder, saved.file, noBackOffices, UncheckedBackup::Restore);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
}

// A refusal names the backup the user chose, never the temporary copy checked in its place.
TEST(SetRestore, OnlyWhatOpeningTheSetAcceptsIsSwappedInAndARefusalNamesTheChosenBackup)
{
    QTemporaryDir sources;
    BackupFile newer;
    changeFile(newer.file, QStringLiteral("pragma user_version=%1").arg(schema::currentVersion() + 1));
    // as a newer program's backup: with its checksum
    ASSERT_TRUE(backup::writeChecksumFile(newer.file, backup::fileChecksum(newer.file).valueOr(QString())).ok());
    const QString threeTables = sources.path() + QStringLiteral("/三张表.db");
    changeFile(threeTables, QStringLiteral("create table 商品(编码 text); create table 销售主(单号 text); "
                                           "create table 权限密码(工号 text);"));
    const struct {
        const char *name;
        QString source;
        QString words;
    } cases[] = {
        {"a set of a newer version", newer.file, QStringLiteral("较新版本")},
        {"three tables of a set", threeTables, QStringLiteral("不是本程序能打开的账套数据库")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetFolder set;
        const QByteArray before = fileBytes(set.database());
        Result<backup::SetCopyReport> refused =
            restoreSet(set.folder, c.source, noBackOffices, UncheckedBackup::Restore);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(refused.error().detail.contains(c.words)) << refused.error().detail.toStdString();
        EXPECT_TRUE(refused.error().detail.contains(c.source)) << refused.error().detail.toStdString();
        EXPECT_FALSE(refused.error().detail.contains(QStringLiteral(".KVLR-copy")))
            << refused.error().detail.toStdString();
        expectUntouched(set, before);
    }
}

// A backup that lost anything a set of its version holds is damaged: a table (each customer, the handlers, the stock),
// a location's stock table, the product search's index or a table it is kept in, a view, a column. Restored, the set
// would fail on it, as opening makes only what later versions added. It is refused in the damaged-backup words before
// any back office is asked to end. A backup of an earlier version lacks only what later versions added, and restores.
TEST(SetRestore, ABackupLackingAnythingOfItsVersionIsRefusedAsDamaged)
{
    SQLITE_ONLY();
    SetFolder source;
    source.addHandler(QStringLiteral("备份里的"));
    addLocation(DataSource::sqliteFile(source.database()), QStringLiteral("一号仓库"));
    QTemporaryDir out;
    const QString whole = out.path() + QStringLiteral("/备份.db");
    ASSERT_TRUE(backup::backupSet(source.folder, whole, noBackOffices).ok());
    const auto changedCopy = [&](const QString &name, const QString &sql) {
        const QString file = out.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(whole, file));
        changeFile(file, sql);
        EXPECT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
        return file;
    };
    const LackingCase lacking[] = {
        {"客户", QStringLiteral("drop table 客户"), QStringLiteral("客户")},
        {"经手人", QStringLiteral("drop table 经手人"), QStringLiteral("经手人")},
        {"库存", QStringLiteral("drop table 库存"), QStringLiteral("库存")},
        {"商品", QStringLiteral("drop table 商品"), QStringLiteral("商品")},
        {"a location's stock table", QStringLiteral("drop table 一号仓库"), QStringLiteral("一号仓库")},
        {"the product search's index", QStringLiteral("drop table 商品_trigram"), QStringLiteral("商品_trigram")},
        {"a table the search's index is kept in", QStringLiteral("drop table 商品_trigram_docsize"),
         QStringLiteral("商品_trigram_docsize")},
        {"a view", QStringLiteral("drop view kc_tab_main"), QStringLiteral("kc_tab_main")},
        {"a renamed column", QStringLiteral("alter table 客户 rename column 编码 to 编号"), QStringLiteral("编码")},
    };
    for (const auto &c : lacking) {
        SCOPED_TRACE(c.name);
        const QString file = changedCopy(QString::fromUtf8(c.name) + QStringLiteral(".db"), c.change);
        SetFolder set;
        const QByteArray before = fileBytes(set.database());
        expectRefusedAsDamaged(set.folder, file, c.missing);
        expectUntouched(set, before);
    }

    QString laterParts = QStringLiteral(
        "drop table 商品类别计数; drop table 销售收款冲抵; drop table 采购付款冲抵; drop table 商品_trigram;");
    for (const char *trigger : {"商品_trigram", "商品类别计数"})
        for (const char *change : {"增", "删", "改"})
            laterParts +=
                QStringLiteral("drop trigger %1_%2;").arg(QString::fromUtf8(trigger), QString::fromUtf8(change));
    const struct {
        const char *name;
        QString change;
    } older[] = {
        {"第5版", laterParts + QStringLiteral("pragma user_version=5;")},
        {"第3版", laterParts + QStringLiteral("drop table 盘点前库存; drop table 盘点前库存3; "
                                              "alter table 销售子 drop column 记账金额; "
                                              "alter table 销售退货子 drop column 记账金额; "
                                              "alter table 其它出库子 drop column 记账金额; "
                                              "alter table 库存调拨子 drop column 记账金额; pragma user_version=3;")},
    };
    for (const auto &c : older) {
        SCOPED_TRACE(c.name);
        const QString file = changedCopy(QString::fromUtf8(c.name) + QStringLiteral(".db"), c.change);
        SetFolder set;
        const Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
        Tdata data;
        ASSERT_TRUE(data.open(set.database()).ok());
        for (const char *added : {"select count(*) from 销售收款冲抵", "select count(*) from 商品_trigram",
                                  "select count(记账金额) from 销售子", "select count(*) from 一号仓库"})
            EXPECT_TRUE(data.scalar(QString::fromUtf8(added)).ok()) << added;
    }
}

TEST(SetRestore, AFileThatCannotBeWrittenIsNamedNotTheBackup)
{
    SQLITE_ONLY();
    BackupFile saved;
    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    QTemporaryDir out;
    Result<backup::SetCopyReport> restored = makeError(QString());
    Result<backup::SetCopyReport> backedUp = makeError(QString());
    {
        const FileSizeLimit full(16 * 1024); // as on a disk that is full
        ASSERT_TRUE(full.set());
        restored = restoreSet(set.folder, saved.file, noBackOffices);
        backedUp = backup::backupSet(saved.set.folder, out.path() + QStringLiteral("/又一个.db"), noBackOffices);
    }

    for (const Result<backup::SetCopyReport> *failed : {&restored, &backedUp}) {
        ASSERT_FALSE(failed->ok());
        const QString detail = failed->error().detail;
        EXPECT_TRUE(detail.contains(QStringLiteral("无法在文件夹"))) << detail.toStdString();
        EXPECT_FALSE(detail.contains(QStringLiteral("不是完好"))) << detail.toStdString();
    }
    expectUntouched(set, before);
    EXPECT_TRUE(filesIn(out.path()).isEmpty());
    // the same backup restores once the disk has room
    EXPECT_TRUE(restoreSet(set.folder, saved.file, noBackOffices).ok());
}

// A backup damaged inside after its checksum was written (the checksum matches the damage): the restore says the
// backup is damaged, never that the set's folder cannot be written, wherever the damage lies.
TEST(SetRestore, ADamagedBackupIsSaidToBeDamagedNotBlamedOnTheSetsFolder)
{
    SQLITE_ONLY();
    BackupFile saved;
    const QByteArray sound = fileBytes(saved.file);
    SetFolder set;
    int refused = 0;
    for (qsizetype spot = 100; spot < sound.size(); spot += sound.size() / 97) {
        SCOPED_TRACE(spot);
        QByteArray bytes = sound;
        for (qsizetype i = spot; i < std::min(spot + 24, bytes.size()); ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
        writeFile(saved.file, bytes);
        ASSERT_TRUE(backup::writeChecksumFile(saved.file, backup::fileChecksum(saved.file).valueOr(QString())).ok());
        const QByteArray before = fileBytes(set.database());
        const Result<backup::SetCopyReport> done = restoreSet(set.folder, saved.file, noBackOffices);
        if (done) continue; // the damage hit no page the set reads
        ++refused;
        EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
        EXPECT_TRUE(done.error().detail.startsWith(QStringLiteral("所选备份文件已损坏，不能用它还原。\n")))
            << done.error().detail.toStdString();
        expectUntouched(set, before);
    }
    EXPECT_GT(refused, 0);
}

// A damaged backup whose check finds a hundred faults is told in a few lines: the message box fits the screen.
TEST(SetRestore, ADamagedBackupsFaultsAreShownInAFewLines)
{
    SQLITE_ONLY();
    BackupFile saved;
    // a table's pages left behind by its schema row: every page is a fault of its own
    changeFile(saved.file, QStringLiteral("create table 填充(内容 text); "
                                          "with recursive n(i) as (select 1 union all select i+1 from n where i<200) "
                                          "insert into 填充 select printf('%.3000c', 'x') from n; "
                                          "pragma writable_schema=on; delete from sqlite_master where name='填充';"));
    ASSERT_GT(integrityCheckOf(saved.file).count(QLatin1Char('\n')), 50);
    ASSERT_TRUE(backup::writeChecksumFile(saved.file, backup::fileChecksum(saved.file).valueOr(QString())).ok());
    SetFolder set;
    const QByteArray before = fileBytes(set.database());
    const Result<backup::SetCopyReport> refused = restoreSet(set.folder, saved.file, noBackOffices);
    ASSERT_FALSE(refused.ok());
    const QString detail = refused.error().detail;
    EXPECT_TRUE(detail.startsWith(QStringLiteral("所选备份文件已损坏，不能用它还原。\n"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("is never used"))) << detail.toStdString();
    EXPECT_LE(detail.count(QLatin1Char('\n')), 7) << detail.toStdString();
    expectUntouched(set, before);
}
