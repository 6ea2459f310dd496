// A set's KVLR.db in the hands of the stock SQLite library (no collation or function of ours registered): a shop
// owner, a support technician or a recovery tool checks, counts, updates and orders it.
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A bare connection of the stock library: nothing of ours registered on it.
class StockSqlite {
  public:
    // Opens read-write without SQLITE_OPEN_CREATE, so a missing file fails the opening instead of
    // making an empty database.
    explicit StockSqlite(const QString &file)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~StockSqlite() { sqlite3_close(m_db); }
    // Reports only the opening's return code; m_rc starts as SQLITE_ERROR, so a connection whose
    // opening never ran reads as not opened.
    bool opened() const { return m_rc == SQLITE_OK; }
    // The first column of every row, or the error text as the only row.
    QStringList column(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        // A length of -1 reads the statement up to its terminating NUL. A statement that cannot be
        // prepared comes back as its error text in a one-row list, so a failing comparison prints
        // the library's reason.
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        QStringList rows;
        int rc;
        // Every row's first column is read as text; a statement that yields no rows, such as an
        // update without returning, leaves the list empty.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        // An error partway through the rows drops those already read and returns the error text
        // alone.
        if (rc != SQLITE_DONE) return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        return rows;
    }

  private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// The order a query on 品名键 must return; the tests compare whole lists, so any name out of place
// fails.
const QStringList kNamesInGbkOrder = {QStringLiteral("abc"),   QStringLiteral("喆货"), QStringLiteral("犇牛"),
                                      QStringLiteral("啊哈"),  QStringLiteral("阿胶"), QStringLiteral("北京烤鸭"),
                                      QStringLiteral("张三饼")};

// The names go in a shuffled order, so a correct order cannot come from the order of insertion;
// the codes follow that order, so P0 is kNamesInGbkOrder[3].
void addProductsInMixedOrder(TestDatabase &db)
{
    const QStringList mixed = {kNamesInGbkOrder[3], kNamesInGbkOrder[6], kNamesInGbkOrder[1], kNamesInGbkOrder[0],
                               kNamesInGbkOrder[5], kNamesInGbkOrder[2], kNamesInGbkOrder[4]};
    for (int i = 0; i < mixed.size(); ++i)
        db.addProduct(QStringLiteral("P%1").arg(i), mixed[i]);
}

// A SHA-256 of the whole file, used to show a refused opening changed no byte of it.
QByteArray digest(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(StockSqlite, ChecksCountsUpdatesAndOrdersASetTheProgramMade)
{
    SQLITE_ONLY();
    TestDatabase db;
    addProductsInMixedOrder(db);
    db.data().close();
    Tdata reopened; // an opening writes the keys of names written without them
    ASSERT_TRUE(reopened.open(db.file()).ok());
    reopened.close();

    StockSqlite stock(db.file());
    ASSERT_TRUE(stock.opened());
    // The stock library returns the single row "ok" only if it can check every index, including
    // any that names a collation it lacks.
    EXPECT_EQ(stock.column("pragma integrity_check"), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(stock.column("select count(*) from 商品"), QStringList{QStringLiteral("7")});
    // The returning clause makes the update yield a row, which proves the stock library can write
    // the set.
    EXPECT_EQ(stock.column("update 商品 set 售价=售价+1 where 编码='P0' returning 编码"),
              QStringList{QStringLiteral("P0")});
    // The order comes from the stored key column alone, so no collation of the program is needed.
    EXPECT_EQ(stock.column("select 品名 from 商品 order by 品名键"), kNamesInGbkOrder);
    // No table or index in the schema names a collation, so nothing in the file needs one to be
    // read.
    EXPECT_EQ(stock.column("select count(*) from sqlite_master where sql like '%collate%'"),
              QStringList{QStringLiteral("0")});

    // a name changed by the stock tool loses its key, and the program's next opening writes it again
    EXPECT_TRUE(stock.column("update 商品 set 品名='哎呀' where 品名='张三饼'").isEmpty());
    EXPECT_EQ(stock.column("select 品名键 is null from 商品 where 品名='哎呀'"), QStringList{QStringLiteral("1")});
    // The program's opening writes the missing key again: 哎呀 takes its place between 阿胶 and 北京烤鸭,
    // and 张三饼 is gone.
    ASSERT_TRUE(reopened.open(db.file()).ok());
    EXPECT_EQ(
        *reopened.column(QStringLiteral("select 品名 from 商品 order by 品名键")),
        (QStringList{QStringLiteral("abc"), QStringLiteral("喆货"), QStringLiteral("犇牛"), QStringLiteral("啊哈"),
                     QStringLiteral("阿胶"), QStringLiteral("哎呀"), QStringLiteral("北京烤鸭")}));
}

TEST(StockSqlite, AnOlderSetIsUpgradedAtOpeningAndKeepsEveryRow)
{
    SQLITE_ONLY();
    TestDatabase db;
    addProductsInMixedOrder(db);
    {
        // the set as the program wrote it before: its name indexes ordered by the registered GBK collation
        QSqlDatabase old = db.data().database();
        QSqlQuery q(old);
        // The trigger and both indexes on 品名键 go before the column itself, since SQLite refuses to
        // drop a column that an index still uses.
        for (const char *sql :
             {"drop trigger 商品_品名键", "drop index ix_商品_品名键", "drop index ix_商品_类别_品名键",
              "alter table 商品 drop column 品名键", "create index ix_商品_品名_GBK on 商品 (品名 collate GBK)",
              "create index ix_商品_类别_品名_GBK on 商品 (类别, 品名 collate GBK)", "pragma user_version = 3"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
    }
    db.data().close();
    {
        StockSqlite stock(db.file());
        // Without the GBK collation the stock library cannot check the old indexes, so its first
        // row names the missing collation; value(0) gives an empty text, not a crash, if no row
        // comes back.
        ASSERT_TRUE(stock.column("pragma integrity_check").value(0).contains(QStringLiteral("no such collation")));
    }

    Tdata upgraded;
    // The opening upgrades the set: its user_version becomes the current schema version.
    ASSERT_TRUE(upgraded.open(db.file()).ok());
    EXPECT_EQ(upgraded.scalar(QStringLiteral("pragma user_version"))->toInt(), schema::currentVersion());
    upgraded.close();
    StockSqlite stock(db.file());
    EXPECT_EQ(stock.column("pragma integrity_check"), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(stock.column("select 品名 from 商品 order by 品名键"), kNamesInGbkOrder) << "nothing lost, keys written";
    // One stock row per product survives the upgrade.
    EXPECT_EQ(stock.column("select count(*) from 库存"), QStringList{QStringLiteral("7")});
}

TEST(Schema, ASetOfANewerProgramIsRefusedAndLeftUntouched)
{
    TestDatabase db;
    const int newer = schema::currentVersion() + 1;
    db.exec(db.data().dialect().writeVersion(newer));
    db.data().close();
    // Only an SQLite set has a file to hash; a server set is checked through its version table
    // instead.
    const QByteArray before = db.source().isServer() ? QByteArray() : digest(db.file());

    Tdata data;
    Result<void> opened = data.open(db.source());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().message.startsWith(QStringLiteral("此账套由较新版本的程序建立")))
        << opened.error().message.toStdString();
    EXPECT_FALSE(data.isOpen());
    if (db.source().isServer()) {
        // the version table as it was: no upgrade stamped over the newer one
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("newer-check"));
        server.setHostName(db.source().host);
        server.setPort(db.source().port);
        server.setDatabaseName(db.source().database);
        server.setUserName(db.source().user);
        ASSERT_TRUE(server.open());
        {
            QSqlQuery q(server);
            // The newer version is still the highest, and the table still holds two rows: the
            // refused opening stamped no row of its own.
            ASSERT_TRUE(q.exec(QStringLiteral("select max(version), count(*) from storeledger_schema")) && q.next());
            EXPECT_EQ(q.value(0).toInt(), newer);
            EXPECT_EQ(q.value(1).toInt(), 2);
        }
        server.close();
        // The handle is dropped before removeDatabase, because Qt warns if a connection is removed
        // while a handle to it still exists.
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("newer-check"));
    } else {
        EXPECT_EQ(digest(db.file()), before);
        // No write-ahead log is left beside the file, so the refused opening left nothing to be
        // merged in later.
        EXPECT_FALSE(QFile::exists(db.file() + QStringLiteral("-wal")));
    }
}
