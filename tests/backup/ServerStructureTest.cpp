// A server set's dump whose catalogue changes what the set does, beyond its tables and columns: collations, triggers
// that do not fire, rules, row-level security, a view's kind, keys that wait for the commit, an index left invalid.
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SchemaStructure.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A set folder whose dbserver.ini names a database of its own on the test cluster, holding the location 一号仓库.
struct ServerSetFolder {
    ServerSetFolder() : server(testserver::freshDatabase(true).valueOr(DataSource()))
    {
        EXPECT_FALSE(server.database.isEmpty());
        EXPECT_TRUE(datasource::writeServerFile(folder(), server).ok());
        addLocation(server, QStringLiteral("一号仓库"));
    }
    ~ServerSetFolder() { testserver::dropDatabase(server); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    QTemporaryDir dir;
    DataSource server;
};

// A dump of a set changed by `change`, statements parted by ";".
QString dumpOf(const QString &change, const QString &file)
{
    const ServerSetFolder changed;
    Tdata data;
    EXPECT_TRUE(data.open(changed.server).ok());
    for (const QString &statement : change.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        EXPECT_TRUE(data.run(statement).ok()) << statement.toStdString();
    data.close();
    EXPECT_TRUE(backup::backupSet(changed.folder(), file, noBackOffices).ok());
    return file;
}

// The stock view's definition on the server, as the set of `server` holds it, without its closing semicolon.
QString stockViewDefinition(const DataSource &server)
{
    Tdata data;
    EXPECT_TRUE(data.open(server).ok());
    QString definition =
        data.scalar(QStringLiteral("select pg_get_viewdef('kc_tab_main'::regclass)")).valueOr(QVariant()).toString();
    while (definition.endsWith(QLatin1Char(';')) || definition.endsWith(QLatin1Char(' ')))
        definition.chop(1);
    EXPECT_FALSE(definition.isEmpty());
    return definition;
}

} // namespace

// A column compared by another collation (a supplier's name without regard to case, where a search by ILIKE then
// fails; a location's code byte by byte), an identity that counts otherwise, a trigger that no longer fires, a rule (on
// a fixed table, on a location's, on a table of its own that writes into the set's), a row-level policy, row-level
// security alone, a table that is not logged, a table of its own inheriting a fixed one (whose reads then hold its
// rows), the stock view a materialized view of its own definition (the stock frozen at the backup's moment), the
// counts' key or a receipt number's uniqueness deferrable (every new product then fails: ON CONFLICT takes no
// deferrable key), a check not validated, a column's default or NOT NULL changed, a unique index whose nulls are not
// distinct: restored, the set would fail or give wrong results. Each is refused in the damaged-backup words naming it,
// before any back office is asked to end. A table of its own with its own policy, and a plain index, change nothing the
// programs do: that dump restores.
TEST(ServerSetCopy, ADumpWhoseCatalogueChangesWhatTheSetDoesIsRefusedNamingIt)
{
    SERVER_ONLY();
    const ServerSetFolder set;
    QTemporaryDir out;
    const LackingCase differing[] = {
        {"a supplier's name compared without case",
         QStringLiteral(
             "create collation 不分大小写 (provider = icu, locale = 'und-u-ks-level2', deterministic = false);"
             "alter table 供应商 alter column 公司名 type text collate 不分大小写"),
         QStringLiteral("数据表 供应商 的列 公司名 与本程序所建的不同")},
        {"a location's code compared byte by byte",
         QStringLiteral("alter table 一号仓库 alter column 编码 type text collate \"C\""),
         QStringLiteral("数据表 一号仓库 的列 编码 与本程序所建的不同")},
        {"the counts' trigger switched off", QStringLiteral("alter table 商品 disable trigger 商品类别计数_改"),
         QStringLiteral("触发器 商品类别计数_改 与本程序所建的不同")},
        {"the sort key's trigger switched off", QStringLiteral("alter table 商品 disable trigger 商品_品名键"),
         QStringLiteral("触发器 商品_品名键 与本程序所建的不同")},
        {"a rule that keeps products from being deleted",
         QStringLiteral("create rule 不删 as on delete to 商品 do instead nothing"),
         QStringLiteral("多出数据表 商品 的规则 不删")},
        {"a rule on a location's table", QStringLiteral("create rule 不改 as on update to 一号仓库 do instead nothing"),
         QStringLiteral("多出数据表 一号仓库 的规则 不改")},
        {"a rule of a table of its own that writes into the stock",
         QStringLiteral("create table 自己的表(x integer);"
                        "create rule 清库存 as on insert to 自己的表 do also delete from 库存"),
         QStringLiteral("多出数据表 自己的表 的规则 清库存")},
        {"a row-level policy",
         QStringLiteral(
             "alter table 商品 enable row level security; create policy 只看饮料 on 商品 using (类别 = 'B1')"),
         QStringLiteral("多出数据表 商品 的行级安全策略 只看饮料")},
        {"row-level security without a policy", QStringLiteral("alter table 库存 enable row level security"),
         QStringLiteral("数据表 库存 与本程序所建的不同")},
        {"an identity that counts down", QStringLiteral("alter table 类别 alter column autoid set increment by -1"),
         QStringLiteral("数据表 类别 的列 autoid 与本程序所建的不同")},
        {"a table that is not logged", QStringLiteral("alter table 经手人 set unlogged"),
         QStringLiteral("数据表 经手人 与本程序所建的不同")},
        {"a table of its own inheriting the products", QStringLiteral("create table 自己的商品 () inherits (商品)"),
         QStringLiteral("数据表 商品 与本程序所建的不同")},
        {"the stock view a materialized view of the same definition",
         QStringLiteral("drop view kc_tab_main; create materialized view kc_tab_main as ") +
             stockViewDefinition(set.server),
         QStringLiteral("视图 kc_tab_main 与本程序所建的不同")},
        {"the counts' key deferrable",
         QStringLiteral("alter table 商品类别计数 drop constraint 商品类别计数_pkey;"
                        "alter table 商品类别计数 add constraint 商品类别计数_pkey primary key (类别) deferrable"),
         QStringLiteral("数据表 商品类别计数 的约束 商品类别计数_pkey 与本程序所建的不同")},
        {"the counts' key deferred",
         QStringLiteral("alter table 商品类别计数 drop constraint 商品类别计数_pkey;"
                        "alter table 商品类别计数 add constraint 商品类别计数_pkey primary key (类别) "
                        "deferrable initially deferred"),
         QStringLiteral("索引 商品类别计数_pkey 与本程序所建的不同")},
        {"a receipt's number unique by a deferrable constraint",
         QStringLiteral("drop index ux_进货主_单号;"
                        "alter table 进货主 add constraint ux_进货主_单号 unique (单号) deferrable initially deferred"),
         QStringLiteral("多出数据表 进货主 的约束 ux_进货主_单号")},
        {"a check not validated",
         QStringLiteral("alter table 商品 add constraint 售价不为负 check (售价 >= 0) not valid"),
         QStringLiteral("多出数据表 商品 的约束 售价不为负")},
        {"a price with another default", QStringLiteral("alter table 商品 alter column 售价 set default 1"),
         QStringLiteral("数据表 商品 的列 售价 与本程序所建的不同")},
        {"a name that may be null", QStringLiteral("alter table 商品 alter column 品名 drop not null"),
         QStringLiteral("数据表 商品 的列 品名 与本程序所建的不同")},
        {"a receipt's number unique with nulls not distinct",
         QStringLiteral(
             "drop index ux_进货主_单号; create unique index ux_进货主_单号 on 进货主 (单号) nulls not distinct"),
         QStringLiteral("索引 ux_进货主_单号 与本程序所建的不同")},
    };
    for (const LackingCase &c : differing) {
        SCOPED_TRACE(c.name);
        const QString file = dumpOf(c.change, out.path() + QLatin1Char('/') + QString::fromUtf8(c.name) + ".dump");
        expectRefusedAsDamaged(set.folder(), file, c.missing);
    }

    const QString own = dumpOf(QStringLiteral("create table 自己的表(x integer);"
                                              "alter table 自己的表 enable row level security;"
                                              "create policy 自己的 on 自己的表 using (x > 0);"
                                              "create index ix_自己的 on 商品(备注)"),
                               out.path() + QStringLiteral("/自己的.dump"));
    const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder(), own, noBackOffices);
    EXPECT_TRUE(done.ok()) << done.error().detail.toStdString();
}

// A collation, type or operator of the set's own made under the name of a built-in one: by name alone, a column or an
// index using it reads as the program's (a supplier's name compared by a nondeterministic "default" of its own, where
// the receipt window's search by ILIKE then fails). Named with its schema it is not the program's, and the object
// itself is none the program makes: each such dump is refused naming it, before any back office is asked to end.
TEST(ServerSetCopy, ACatalogueObjectOfTheSetsOwnUnderABuiltInNameIsRefusedNamingIt)
{
    SERVER_ONLY();
    const ServerSetFolder set;
    QTemporaryDir out;
    const QString caseless = QStringLiteral(" (provider = icu, locale = 'und-u-ks-level2', deterministic = false)");
    const LackingCase shadowing[] = {
        {"a supplier's name compared by a default of its own",
         QStringLiteral("create collation public.\"default\"") + caseless +
             QStringLiteral(";alter table 供应商 alter column 公司名 type text collate public.\"default\""),
         QStringLiteral("数据表 供应商 的列 公司名 与本程序所建的不同")},
        {"a default of its own that nothing uses yet", QStringLiteral("create collation public.\"default\"") + caseless,
         QStringLiteral("多出排序规则 default")},
        {"a type of its own named text", QStringLiteral("create domain public.text as pg_catalog.text"),
         QStringLiteral("多出数据类型 text")},
        {"an operator of its own",
         QStringLiteral("create operator public.=== (function = texteq, leftarg = text, "
                        "rightarg = text)"),
         QStringLiteral("多出运算符 ===(text,text)")},
    };
    for (const LackingCase &c : shadowing) {
        SCOPED_TRACE(c.name);
        const QString file = dumpOf(c.change, out.path() + QLatin1Char('/') + QString::fromUtf8(c.name) + ".dump");
        expectRefusedAsDamaged(set.folder(), file, c.missing);
    }
}

// An index a failed concurrent build left behind reads as the program's in its definition, but it is not valid: it
// guards nothing and serves no read. Its set's structure is not the one the program makes, and says which index
// differs (a dump leaves such an index out, and a restore of it then names the index as missing); a set as made
// differs in nothing.
TEST(ServerSetCopy, AnIndexAFailedBuildLeftInvalidIsNotTheOneTheProgramMakes)
{
    SERVER_ONLY();
    const ServerSetFolder made, changed;
    Tdata data;
    ASSERT_TRUE(data.open(changed.server).ok());
    for (const char *sql : {"drop index ux_进货主_单号", "insert into 进货主(单号) values('重号')",
                            "insert into 进货主(单号) values('重号')"})
        ASSERT_TRUE(data.run(QString::fromUtf8(sql)).ok()) << sql;
    EXPECT_FALSE(data.run(QStringLiteral("create unique index concurrently ux_进货主_单号 on 进货主 (单号)")).ok());
    ASSERT_TRUE(data.run(QStringLiteral("delete from 进货主")).ok());
    Tdata asMade;
    ASSERT_TRUE(asMade.open(made.server).ok());
    const Result<schema::Structure> found = schema::readStructure(data.dialect(), schema::catalogueRowsOf(data));
    const Result<schema::Structure> reference =
        schema::readStructure(asMade.dialect(), schema::catalogueRowsOf(asMade));
    ASSERT_TRUE(found.ok() && reference.ok());
    EXPECT_EQ(schema::structureDifferences(*found, *reference, data.dialect()),
              QStringList{QStringLiteral("索引 ux_进货主_单号 与本程序所建的不同")});
}
