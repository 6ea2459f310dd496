// What a restore checks before it swaps a backup in: the checksum written at backup time, what opening the set
// would accept, and that a file it cannot write is named as such rather than the backup.
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <span>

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

// A sound backup of a set holding the handler "备份里的", the location 一号仓库 and the products P1 可口可乐, P2
// 百事可乐 and P3 可口可乐零度, and copies of it changed by the stock tool, each with its checksum written anew.
struct SoundBackup {
    SoundBackup()
    {
        source.addHandler(QStringLiteral("备份里的"));
        {
            Tdata data;
            EXPECT_TRUE(data.open(source.database()).ok());
            EXPECT_TRUE(
                data.run(QStringLiteral("insert into 商品(编码,品名,类别,淘汰否) values('P1','可口可乐','B1','否'),"
                                        "('P2','百事可乐','B1','否'),('P3','可口可乐零度','B1','否')"))
                    .ok());
        }
        addLocation(DataSource::sqliteFile(source.database()), QStringLiteral("一号仓库"));
        EXPECT_TRUE(backup::backupSet(source.folder, whole, noBackOffices).ok());
    }
    QString changedCopy(const QString &name, const QString &sql) const
    {
        const QString file = out.path() + QLatin1Char('/') + name + QStringLiteral(".db");
        EXPECT_TRUE(QFile::copy(whole, file));
        changeFile(file, sql);
        EXPECT_TRUE(backup::writeChecksumFile(file, backup::fileChecksum(file).valueOr(QString())).ok());
        return file;
    }
    // Each case's copy is refused in the damaged-backup words naming what it names, and the set stays as it was.
    void expectEachRefused(std::span<const LackingCase> cases) const
    {
        for (const LackingCase &c : cases) {
            SCOPED_TRACE(c.name);
            const QString file = changedCopy(QString::fromUtf8(c.name), c.change);
            SetFolder set;
            const QByteArray before = fileBytes(set.database());
            expectRefusedAsDamaged(set.folder, file, c.missing);
            expectUntouched(set, before);
        }
    }
    SetFolder source;
    QTemporaryDir out;
    QString whole = out.path() + QStringLiteral("/备份.db");
};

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
    const SoundBackup sound;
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
    sound.expectEachRefused(lacking);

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
        const QString file = sound.changedCopy(QString::fromUtf8(c.name), c.change);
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

// A damaged backup whose check finds a hundred faults is said to be damaged in our words; the engine's findings, in a
// few lines, are for the log alone.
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
    EXPECT_FALSE(detail.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << detail.toStdString();
    const QString logged = refused.error().logged;
    EXPECT_TRUE(logged.contains(QStringLiteral("is never used"))) << logged.toStdString();
    EXPECT_LE(logged.count(QLatin1Char('\n')), 7) << logged.toStdString();
    expectUntouched(set, before);
}

namespace {

// Statements that make 一号仓库's table anew as the program makes it but for `column`, defined `as`, and `options`
// after its columns.
QString locationTableAs(const QString &column, const QString &as, QStringView options = {})
{
    QStringList columns = {
        QStringLiteral("货位 TEXT NOT NULL DEFAULT ''"),     QStringLiteral("编码 TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("数量 REAL NOT NULL DEFAULT 0"),      QStringLiteral("金额 REAL NOT NULL DEFAULT 0"),
        QStringLiteral("日期 TEXT NOT NULL DEFAULT ''"),     QStringLiteral("标记 INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("组合库存 TEXT NOT NULL DEFAULT '0'")};
    for (QString &defined : columns)
        if (defined.startsWith(column + QLatin1Char(' '))) defined = column + QLatin1Char(' ') + as;
    return QStringLiteral("drop table 一号仓库; create table 一号仓库(%1)%2; "
                          "create unique index \"一号仓库[编码]\" on 一号仓库(编码)")
        .arg(columns.join(QLatin1Char(',')), options);
}

} // namespace

// A backup whose structure differs in any way from what the program makes for a set of its version: a location's
// stock table with a column renamed, left out or compared by another collation, made strict, with a column whose
// write of none replaces the value, with another default or generated, a trigger that keeps the search's index or the
// counts by category in step left out, a unique guard left out, a view redefined without its columns or made a table,
// the counts' key in another order, a trigger of its own. Restored, the set
// would fail or give wrong results: it is refused in the damaged-backup words naming what differs, before any back
// office is asked to end. A backup whose statements were only written otherwise (quotes, case, spacing) restores.
TEST(SetRestore, ABackupWhoseStructureDiffersFromWhatTheProgramMakesIsRefusedNamingIt)
{
    SQLITE_ONLY();
    const SoundBackup sound;
    const LackingCase differing[] = {
        {"a location's column renamed", QStringLiteral("alter table 一号仓库 rename column 数量 to 数目"),
         QStringLiteral("数据表 一号仓库 的列 数量")},
        {"a location's column left out", QStringLiteral("alter table 一号仓库 drop column 组合库存"),
         QStringLiteral("数据表 一号仓库 的列 组合库存")},
        {"the search index's trigger", QStringLiteral("drop trigger 商品_trigram_增"),
         QStringLiteral("触发器 商品_trigram_增")},
        {"a count's trigger", QStringLiteral("drop trigger 商品类别计数_改"), QStringLiteral("触发器 商品类别计数_改")},
        {"a unique guard", QStringLiteral("drop index ux_进货主_单号"), QStringLiteral("索引 ux_进货主_单号")},
        {"a view without its columns",
         QStringLiteral("drop view kc_tab_main; create view kc_tab_main as select 编码 from 库存"),
         QStringLiteral("视图 kc_tab_main")},
        {"a location's column compared otherwise",
         locationTableAs(QStringLiteral("编码"), QStringLiteral("TEXT NOT NULL DEFAULT '' COLLATE NOCASE")),
         QStringLiteral("数据表 一号仓库 的列 编码 与本程序所建的不同")},
        {"a trigger of its own",
         QStringLiteral("create trigger 清空库存 after insert on 商品 begin delete from 库存; end"),
         QStringLiteral("多出触发器 清空库存")},
        {"a location's table made strict",
         locationTableAs(QStringLiteral("数量"), QStringLiteral("REAL NOT NULL DEFAULT 0"), u" strict"),
         QStringLiteral("数据表 一号仓库 与本程序所建的不同")},
        {"a location's quantity that a write of none replaces",
         locationTableAs(QStringLiteral("数量"), QStringLiteral("REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0")),
         QStringLiteral("数据表 一号仓库 的列 数量 与本程序所建的不同")},
        {"a location's quantity with another default",
         locationTableAs(QStringLiteral("数量"), QStringLiteral("REAL NOT NULL DEFAULT 1")),
         QStringLiteral("数据表 一号仓库 的列 数量 与本程序所建的不同")},
        {"a location's combined stock generated",
         locationTableAs(QStringLiteral("组合库存"), QStringLiteral("TEXT NOT NULL GENERATED ALWAYS AS ('0') STORED")),
         QStringLiteral("数据表 一号仓库 的列 组合库存 与本程序所建的不同")},
        {"the counts' key in descending order",
         QStringLiteral("drop table 商品类别计数; create table 商品类别计数(类别 TEXT NOT NULL PRIMARY KEY DESC,"
                        "数量 INTEGER NOT NULL DEFAULT 0)"),
         QStringLiteral("数据表 商品类别计数 的列 类别 与本程序所建的不同")},
        {"the stock view a table of its columns",
         QStringLiteral("create table 库存表 as select * from kc_tab_main; drop view kc_tab_main;"
                        "alter table 库存表 rename to kc_tab_main"),
         QStringLiteral("缺少视图 kc_tab_main")},
    };
    sound.expectEachRefused(differing);

    // the same structure written otherwise, as the demo set's script and the stock tool write it
    const QString rewritten = sound.changedCopy(
        QStringLiteral("另写"),
        QStringLiteral("drop view kc_tab_main; create view \"KC_TAB_MAIN\"   as select 库存.编码 as 编码, 商品.条码 as "
                       "条码, 商品.备注 as 条形码, 商品.品名 as 品名, 商品.单位 as 单位, 库存.数量 as 数量, case when "
                       "库存.数量 <> 0 then round(库存.金额 / 库存.数量, 4) else 商品.进价 end as 加权价, 库存.金额 as "
                       "金额, 商品.批价 as 批价, 商品.售价 as 售价, 商品.公司名 as 供应商, 商品.保质期 as 保质期, "
                       "商品.生产日期 as 生产日期 from \"库存\" join [商品] on 商品.编码 = 库存.编码;"
                       "drop table 一号仓库; CREATE TABLE \"一号仓库\" (货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT "
                       "NULL DEFAULT '',数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL "
                       "DEFAULT '',标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0');"
                       "CREATE UNIQUE INDEX IF NOT EXISTS \"一号仓库[编码]\" ON \"一号仓库\" (编码);"));
    SetFolder set;
    const Result<backup::SetCopyReport> done = restoreSet(set.folder, rewritten, noBackOffices);
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
}

namespace {

// What a set of `version` with the locations 一号仓库 and 门店仓库 lacked or held otherwise than one of this version,
// on a set of this version: the tables, columns, indexes and triggers later versions added, the indexes they replaced
// or renamed.
QStringList asOfVersion(int version)
{
    QStringList steps;
    if (version < 9) steps << QStringLiteral("drop table 保存标记");
    if (version < 8) steps << QStringLiteral("drop table 销售收款冲抵") << QStringLiteral("drop table 采购付款冲抵");
    if (version < 6) {
        for (const char *trigger : {"商品_trigram", "商品类别计数"})
            for (const char *change : {"增", "删", "改"})
                steps
                    << QStringLiteral("drop trigger %1_%2").arg(QString::fromUtf8(trigger), QString::fromUtf8(change));
        steps << QStringLiteral("drop table 商品_trigram") << QStringLiteral("drop table 商品类别计数");
    }
    if (version < 5) {
        steps << QStringLiteral("drop trigger 商品_品名键") << QStringLiteral("drop index ix_商品_品名键")
              << QStringLiteral("drop index ix_商品_类别_品名键")
              << QStringLiteral("alter table 商品 drop column 品名键");
        if (version >= 2)
            steps << QStringLiteral("create index ix_商品_品名_GBK on 商品 (品名 collate GBK)")
                  << QStringLiteral("create index ix_商品_类别_品名_GBK on 商品 (类别, 品名 collate GBK)");
    }
    if (version < 4) {
        steps << QStringLiteral("drop table 盘点前库存") << QStringLiteral("drop table 盘点前库存3");
        for (const char *table : {"销售子", "销售退货子", "其它出库子", "库存调拨子"})
            steps << QStringLiteral("alter table %1 drop column 记账金额").arg(QString::fromUtf8(table));
    }
    // the first versions named a location's index on 编码 otherwise: the location window "<location>_编码", the demo
    // set "ux_<location>_编码"
    if (version < 3)
        steps << QStringLiteral("drop index \"门店仓库[编码]\"")
              << QStringLiteral("create unique index \"门店仓库_编码\" on 门店仓库(编码)")
              << QStringLiteral("drop index \"一号仓库[编码]\"")
              << QStringLiteral("create unique index \"ux_一号仓库_编码\" on 一号仓库(编码)");
    if (version < 3)
        steps << QStringLiteral("drop index ux_销售收款表_收款单编码")
              << QStringLiteral("create index ix_销售收款表_收款单编码 on 销售收款表 (收款单编码)")
              << QStringLiteral("drop index ux_采购付款表_付款单编码")
              << QStringLiteral("create index ix_采购付款表_付款单编码 on 采购付款表 (付款单编码)");
    steps << QStringLiteral("pragma user_version = %1").arg(version);
    return steps;
}

} // namespace

// A set made at any earlier version, with locations and a product, upgraded at its opening as it is used: its backup
// has the structure the program makes for a set of this version, and restores.
TEST(SetRestore, ASetOfAnyEarlierVersionUpgradedAtItsOpeningIsBackedUpAndRestored)
{
    SQLITE_ONLY();
    for (int version = 1; version < schema::currentVersion(); ++version) {
        SCOPED_TRACE(version);
        SetFolder older;
        for (const char *location : {"一号仓库", "门店仓库"})
            addLocation(DataSource::sqliteFile(older.database()), QString::fromUtf8(location));
        {
            Tdata data;
            ASSERT_TRUE(data.open(older.database()).ok());
            ASSERT_TRUE(data.run(QStringLiteral("insert into 商品(编码,品名,类别) values('P1','可乐','B1')")).ok());
            QSqlQuery q(data.database()); // the GBK collation of its old indexes is the connection's
            for (const QString &step : asOfVersion(version))
                ASSERT_TRUE(q.exec(step)) << step.toStdString() << q.lastError().text().toStdString();
        }
        older.addHandler(QStringLiteral("备份里的")); // opened, and so upgraded
        QTemporaryDir out;
        const QString file = out.path() + QStringLiteral("/备份.db");
        ASSERT_TRUE(backup::backupSet(older.folder, file, noBackOffices).ok());
        SetFolder set;
        const Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
    }
}

// A set the first versions made with locations of 19 and 25 Chinese characters (names they allowed, 50 GBK bytes, whose
// index name no longer fits the 63 bytes of the program's names), opened and so upgraded: its backup restores, the
// locations' stock with it. The server held such names of up to 20 characters.
TEST(SetRestore, ASetTheFirstVersionsMadeWithLongLocationNamesIsBackedUpAndRestored)
{
    const bool onServer = testserver::enabled();
    QStringList names{QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬")};
    if (!onServer) names << QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    SetFolder file; // the set, unless it is on the server
    DataSource source = DataSource::sqliteFile(file.database());
    QString folder = file.folder;
    QTemporaryDir serverSet;
    if (onServer) {
        Result<DataSource> made = testserver::freshDatabase(true);
        ASSERT_TRUE(made.ok());
        source = *made;
        folder = serverSet.path() + QLatin1Char('/');
        ASSERT_TRUE(datasource::writeServerFile(folder, source).ok());
    }
    const auto dropped = qScopeGuard([&] {
        if (onServer) testserver::dropDatabase(source);
    });
    {
        Tdata data;
        ASSERT_TRUE(data.open(source).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 商品(编码,品名,类别) values('P1','可乐','B1')")).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 库存(编码,数量,金额) values('P1',0,0)")).ok());
        for (const QString &name : names)
            addLocationAsFirstMade(data, name, name + QStringLiteral("_编码"));
        if (onServer) {
            ASSERT_TRUE(data.run(QStringLiteral("delete from storeledger_schema")).ok());
        }
        ASSERT_TRUE(data.run(data.dialect().writeVersion(2)).ok());
    }
    const auto addHandler = [&](const QString &name) {
        Tdata data;
        ASSERT_TRUE(data.open(source).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
    };
    addHandler(QStringLiteral("备份里的")); // opened, and so upgraded
    QTemporaryDir out;
    const QString backupFile = out.path() + QStringLiteral("/备份") + backup::backupSuffix(folder);
    const Result<backup::SetCopyReport> saved = backup::backupSet(folder, backupFile, noBackOffices);
    ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
    addHandler(QStringLiteral("备份后的"));

    const Result<backup::SetCopyReport> done = restoreSet(folder, backupFile, noBackOffices);
    ASSERT_TRUE(done.ok()) << (done.error().message + QLatin1Char(' ') + done.error().detail).toStdString();
    Tdata data;
    ASSERT_TRUE(data.open(source).ok());
    EXPECT_EQ(data.column(QStringLiteral("select 经手人 from 经手人 where 经手人 like '备份%'")).valueOr({}),
              QStringList{QStringLiteral("备份里的")});
    for (const QString &name : names)
        EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from %1 where 编码='P1'").arg(quoteIdentifier(name)))
                      .valueOr(0)
                      .toInt(),
                  1)
            << name.toStdString();
}

// A set an earlier version made with locations named like tables a later version added (商品类别计数 at version 6,
// 销售收款冲抵 at 8, 保存标记 at 9), opened and so upgraded: its backup has the structure the program makes for such a
// set, and restores with the locations' stock.
TEST(SetRestore, ASetOfAnEarlierVersionWithLocationsNamedLikeLaterTablesIsBackedUpAndRestored)
{
    for (const EarlierSetWithLocations &c : earlierSetsWithLaterTableNames()) {
        SCOPED_TRACE(c.version);
        const SetAndBackup set;
        const DataSource source = set.onServer ? set.server : DataSource::sqliteFile(set.saved->set.database());
        {
            Tdata data;
            ASSERT_TRUE(data.open(source).ok());
            ASSERT_TRUE(data.run(QStringLiteral("insert into 商品(编码,品名,类别) values('P1','可乐','B1')")).ok());
            ASSERT_TRUE(data.run(QStringLiteral("insert into 库存(编码,数量,金额) values('P1',0,0)")).ok());
            makeEarlierSetWithLocations(data, c.version, c.locations);
        }
        set.addHandler(QStringLiteral("旧版里的")); // opened, and so upgraded
        const QString file = set.out.path() + QStringLiteral("/旧版") + backup::backupSuffix(set.folder);
        const Result<backup::SetCopyReport> saved = backup::backupSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
        set.addHandler(QStringLiteral("备份后的"));

        const Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << (done.error().message + QLatin1Char(' ') + done.error().detail).toStdString();
        EXPECT_TRUE(set.handlers().contains(QStringLiteral("旧版里的")));
        EXPECT_FALSE(set.handlers().contains(QStringLiteral("备份后的")));
        Tdata data;
        ASSERT_TRUE(data.open(source).ok());
        for (const QString &location : c.locations)
            EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from %1 where 编码='P1'")
                                      .arg(quoteIdentifier(stockTableName(location))))
                          .valueOr(0)
                          .toInt(),
                      1)
                << location.toStdString();
    }
}

// A backup whose product search index is damaged (its entries deleted by FTS5's delete-all, or pages of it lost), its
// rows sound: the index is derived from the rows, so the backup restores with the index made again from them, sound by
// FTS5's own check before anything opens the set, and the three-character search finds exactly the products.
TEST(SetRestore, ABackupWhoseSearchIndexIsDamagedRestoresWithTheIndexMadeAgainFromTheRows)
{
    SQLITE_ONLY();
    const SoundBackup sound;
    const struct {
        const char *name;
        const char *damage;
    } damaged[] = {
        {"entries deleted", "insert into 商品_trigram(商品_trigram) values('delete-all')"},
        {"pages lost", "delete from 商品_trigram_data where id > 10"},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.name);
        const QString file = sound.changedCopy(QString::fromUtf8(c.name), QString::fromUtf8(c.damage));
        SetFolder set;
        const Result<backup::SetCopyReport> done = restoreSet(set.folder, file, noBackOffices);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        changeFile(set.database(),
                   QStringLiteral("insert into 商品_trigram(商品_trigram, rank) values('integrity-check', 1)"));
        Tdata data;
        ASSERT_TRUE(data.open(set.database()).ok());
        for (const auto &[text, codes] : {std::pair{QStringLiteral("可口可"), QStringList{"P1", "P3"}},
                                          std::pair{QStringLiteral("事可乐"), QStringList{"P2"}}}) {
            const Result<QList<SearchedProduct>> found = FindProductsByCode(data, text);
            ASSERT_TRUE(found.ok()) << found.error().message.toStdString();
            QStringList foundCodes;
            for (const SearchedProduct &product : *found)
                foundCodes << product.code;
            foundCodes.sort();
            EXPECT_EQ(foundCodes, codes) << text.toStdString();
        }
    }
}
