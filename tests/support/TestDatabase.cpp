/*
 * Makes a database for one test through Tdata, either a SQLite file or a database on the
 * PostgreSQL test cluster, depending on testserver::enabled(). Each constructor first picks a
 * source (a fresh server database, a schema file, one reached over a TransportUse, or an existing
 * one) and then opens it. The destructor closes the connection before dropping a server database
 * it owns. exec turns SQLite's trigger-based failure injection into a PostgreSQL trigger and
 * function, remembering each trigger's table for its later drop. Small builders add operators,
 * products and locations, and the free functions rebuild sets the way earlier versions made them.
 */
#include "tests/support/TestDatabase.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/operators/PasswordHash.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

bool createSchemaDatabase(const QString &file)
{
    // Any old file is removed first, so the create starts from nothing.
    QFile::remove(file);
    Tdata data;
    return data.create(DataSource::sqliteFile(file)).ok();
}

TestDatabase::TestDatabase() : TestDatabase(QStringLiteral("C")) {}

TestDatabase::TestDatabase(const QString &serverCtype)
{
    makeDatabase(serverCtype);
    openDatabase();
}

TestDatabase::TestDatabase(Transport transport) : m_transport(std::make_unique<TransportUse>(transport))
{
    // When the transport gives no source, it falls back to a database made as the default
    // constructor makes one.
    if (const std::optional<DataSource> linked = m_transport->newSet())
        m_source = *linked;
    else
        makeDatabase(QStringLiteral("C"));
    openDatabase();
}

void TestDatabase::makeDatabase(const QString &serverCtype)
{
    if (testserver::enabled()) {
        Result<DataSource> fresh = testserver::freshDatabase(true, serverCtype);
        EXPECT_TRUE(fresh.ok()) << (fresh ? QString() : fresh.error().detail).toStdString();
        // On failure m_source stays as it was, and the open that follows fails its own
        // expectation.
        if (fresh) m_source = *fresh;
    } else {
        EXPECT_TRUE(createSchemaDatabase(file()));
        m_source = DataSource::sqliteFile(file());
    }
}

void TestDatabase::openDatabase()
{
    Result<void> opened = m_data.open(m_source);
    EXPECT_TRUE(opened.ok()) << (opened ? QString() : opened.error().message + opened.error().detail).toStdString();
}

TestDatabase::TestDatabase(const DataSource &existing) : m_source(existing), m_ownsSource(false)
{
    openDatabase();
}

TestDatabase::~TestDatabase()
{
    // The connection is closed first, because PostgreSQL will not drop a database that still has a
    // connection open.
    m_data.close();
    if (m_ownsSource) testserver::dropDatabase(m_source);
}

void TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    QString statement = sql;
    if (testserver::enabled()) {
        static const QRegularExpression create(
            QStringLiteral(R"(^create temp trigger (\S+) ((?:before|after) (?:insert|update|delete)) on (\S+) )"
                           R"((?:when (.*) )?begin select raise\(abort, ?'injected'\); end$)"));
        static const QRegularExpression drop(QStringLiteral(R"(^drop trigger (\S+)$)"));
        // The SQL is simplified first, so the patterns also match statements written over several
        // lines or with extra spaces.
        const QRegularExpressionMatch made = create.match(sql.simplified());
        const QRegularExpressionMatch dropped = drop.match(sql.simplified());
        if (made.hasMatch()) {
            // One shared trigger function is created, or replaced, for every injected trigger; it
            // raises 'injected' just as the SQLite trigger aborts with it.
            Result<QSqlQuery> function = m_data.run(
                QStringLiteral("create or replace function injected_failure() returns trigger language plpgsql as "
                               "'begin raise exception ''injected''; end'"));
            ASSERT_TRUE(function.ok()) << function.error().detail.toStdString();
            // The table is remembered because PostgreSQL's drop trigger needs "on <table>" and
            // SQLite's statement does not carry it.
            m_triggerTables.insert(made.captured(1), made.captured(3));
            // For example, "create temp trigger t before insert on 商品 begin select
            // raise(abort,'injected'); end" becomes "create trigger t before insert on 商品 for each
            // row  execute function injected_failure()". A when clause X is added back as "when
            // (X)".
            statement =
                QStringLiteral("create trigger %1 %2 on %3 for each row %4 execute function injected_failure()")
                    .arg(made.captured(1), made.captured(2), made.captured(3),
                         made.captured(4).isEmpty() ? QString() : QStringLiteral("when (%1)").arg(made.captured(4)));
        } else if (dropped.hasMatch()) {
            // A name this object never created looks up an empty table name.
            statement = QStringLiteral("drop trigger %1 on %2")
                            .arg(dropped.captured(1), m_triggerTables.value(dropped.captured(1)));
        }
    }
    Result<QSqlQuery> done = m_data.run(statement, values);
    // ASSERT_TRUE returns from exec on failure, with the driver's detail in the message.
    ASSERT_TRUE(done.ok()) << (done ? QString() : done.error().detail).toStdString();
}

QVariant TestDatabase::value(const QString &sql, const QVariantList &values)
{
    Result<QVariant> v = m_data.scalar(sql, values);
    EXPECT_TRUE(v.ok()) << (v ? QString() : v.error().detail).toStdString();
    // A failed query gives an invalid QVariant, which callers turn into 0 or an empty value.
    return v ? *v : QVariant();
}

int TestDatabase::count(const QString &table, const QString &where, const QVariantList &values)
{
    // The table name is quoted while `where` is appended as written; its placeholders are bound
    // from `values`.
    QString sql = QStringLiteral("select count(*) from \"%1\"").arg(table);
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    return value(sql, values).toInt();
}

bool TestDatabase::hasTable(const QString &name)
{
    Result<QVariant> found = m_data.scalar(m_data.dialect().tableExists(), {name});
    EXPECT_TRUE(found.ok());
    // Only a valid value counts as found, so a query that returns no row means the table is
    // missing.
    return found && found->isValid();
}

int TestDatabase::tableCount()
{
    Result<QStringList> tables = m_data.column(m_data.dialect().userTables());
    EXPECT_TRUE(tables.ok());
    // Returns -1 when the list of tables could not be read, which no real count can equal.
    return tables ? int(tables->size()) : -1;
}

void TestDatabase::resetIdentity(const QString &table)
{
    // On the server the autoid identity restarts at 1. On SQLite the table's sqlite_sequence row
    // is deleted, so an empty table hands out 1 next.
    if (testserver::enabled())
        exec(QStringLiteral("alter table \"%1\" alter column autoid restart with 1").arg(table));
    else
        exec(QStringLiteral("delete from sqlite_sequence where name=?"), {table});
}

void TestDatabase::addOperator(const QString &number, const QString &name, const QStringList &rights,
                               const QString &password)
{
    // Every operator added here has level '经理'. A password that fails to hash is stored as an
    // empty string.
    exec(QStringLiteral("insert into 权限密码(工号,姓名,密码,级别) values(?,?,?,'经理')"),
         {number, name, hashPassword(password).valueOr(QString())});
    // Each right is a column of 权限密码 and is set to '1' for this operator.
    for (const QString &right : rights)
        exec(QStringLiteral("update 权限密码 set \"%1\"='1' where 工号=?").arg(right), {number});
}

OperatorContext TestDatabase::actor(const QStringList &rights)
{
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    // Operator 001 is only added when missing, so repeated calls do not insert it twice, and the
    // rights of earlier calls stay set.
    if (count(QStringLiteral("权限密码"), QStringLiteral("工号=?"), {by.number}) == 0) addOperator(by.number, by.name);
    for (const QString &right : rights)
        exec(QStringLiteral("update 权限密码 set \"%1\"='1' where 工号=?").arg(right), {by.number});
    return by;
}

void TestDatabase::addProduct(const QString &code, const QString &name, double purchasePrice, const QString &ratios,
                              const QString &units, double packSize)
{
    exec(QStringLiteral("insert into 商品(编码,品名,进价,柜组,换算数,小包装,淘汰否) values(?,?,?,?,?,?,'否')"),
         {code, name, purchasePrice, ratios, units, packSize});
    // Each product also gets a zero 库存 row, so stock totals for it have a row to update.
    exec(QStringLiteral("insert into 库存(编码,数量,金额) values(?,0,0)"), {code});
}

void TestDatabase::addLocation(const QString &name)
{
    exec(QStringLiteral("insert into 货位(货位名称) values(?)"), {name});
    // The table is created first and then filled; Fill works on the table that Create made.
    Result<void> made = MaintainWarehouseStockTable(m_data, StockTableMode::Create, name);
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    Result<void> filled = MaintainWarehouseStockTable(m_data, StockTableMode::Fill, name);
    ASSERT_TRUE(filled.ok()) << filled.error().message.toStdString();
}

void makeEarlierSetWithLocations(Tdata &data, int version, const QStringList &locations)
{
    const SqlDialect &dialect = data.dialect();
    QStringList steps;
    for (const QString &name : locations) {
        // 商品类别计数 also has triggers on 商品, which must go before its table is dropped: two triggers
        // and their function on the server, three triggers on SQLite.
        if (name == QStringLiteral("商品类别计数")) {
            if (dialect.isServer())
                steps << QStringLiteral("drop trigger 商品类别计数_增删 on 商品")
                      << QStringLiteral("drop trigger 商品类别计数_改 on 商品")
                      << QStringLiteral("drop function 商品类别计数_更新()");
            else
                for (const char *change : {"增", "删", "改"})
                    steps << QStringLiteral("drop trigger 商品类别计数_%1").arg(QString::fromUtf8(change));
        }
        const QString table = quoteIdentifier(name);
        // The fixed table is dropped, then rebuilt as a location with every product at 0. The name
        // is spliced into the SQL text rather than bound.
        steps << QStringLiteral("drop table %1").arg(table)
              << QStringLiteral("insert into 货位(货位名称) values('%1')").arg(name)
              << dialect.schemaStatement(
                     QStringLiteral("create table %1(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL DEFAULT '',"
                                    "数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL "
                                    "DEFAULT '',标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0')")
                         .arg(table))
              << QStringLiteral("create unique index %1 on %2(编码)")
                     .arg(quoteIdentifier(name + QStringLiteral("[编码]")), table)
              << QStringLiteral(
                     "insert into %1(货位,编码,数量,金额,日期,标记,组合库存) select '%2',编码,0,0,'',标记,'0' "
                     "from 库存")
                     .arg(table, name);
    }
    // On the server, storeledger_schema is emptied before the given version is written.
    if (dialect.isServer()) steps << QStringLiteral("delete from storeledger_schema");
    steps << dialect.writeVersion(version);
    // The steps run in order, and the first one that fails stops the rest through ASSERT_TRUE.
    for (const QString &sql : steps)
        ASSERT_TRUE(data.run(sql).ok()) << sql.toStdString();
}

void addLocationAsFirstMade(Tdata &data, const QString &name, const QString &index)
{
    const QString table = quoteIdentifier(name);
    for (const QString &sql :
         {QStringLiteral("insert into 货位(货位名称) values(?)"),
          QStringLiteral(
              "create table %1(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL DEFAULT '',数量 REAL NOT NULL "
              "DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL DEFAULT '',标记 INTEGER NOT NULL "
              "DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0')")
              .arg(table),
          QStringLiteral("create unique index %1 on %2(编码)").arg(quoteIdentifier(index), table),
          QStringLiteral(
              "insert into %1(货位,编码,数量,金额,日期,标记,组合库存) select ?,编码,0,0,'',标记,'0' from 库存")
              .arg(table)})
        ASSERT_TRUE(data.run(sql, sql.contains(u'?') ? QVariantList{name} : QVariantList{}).ok()) << sql.toStdString();
}

QList<EarlierSetWithLocations> earlierSetsWithLaterTableNames()
{
    const QString counts = QStringLiteral("商品类别计数"), offsets = QStringLiteral("销售收款冲抵"),
                  marks = QStringLiteral("保存标记");
    // Version 5 still allowed all three names, version 7 two of them and version 8 only 保存标记.
    return {{5, {counts, offsets, marks}}, {7, {offsets, marks}}, {8, {marks}}};
}
