#pragma once

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <memory>

enum class Transport;
class TransportUse;

// A fresh account database built from the schema, opened through Tdata: a file in a temporary folder, or a
// database of its own on the test cluster when the tests run on PostgreSQL (the folder is still made, for the
// set's settings files).
class TestDatabase {
  public:
    TestDatabase();
    // On the server, a database of this lc_ctype (testserver::freshDatabase); on SQLite the same as above.
    explicit TestDatabase(const QString &serverCtype);
    // On the server, a database reached over `transport` (LostCommit.h) while this lives: on the test cluster's local
    // socket, or on a server of the process's own behind a network link; on SQLite the same as above.
    explicit TestDatabase(Transport transport);
    // The set's database `existing` already holds every fixed table (on a server of a test's own): opened, not
    // dropped at the end.
    explicit TestDatabase(const DataSource &existing);
    ~TestDatabase();

    Tdata &data() { return m_data; }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString file() const { return folder() + QStringLiteral("KVLR.db"); }
    // What the database is: the file, or the test's own server database.
    const DataSource &source() const { return m_source; }

    // Runs a statement that must succeed. A failure injected with SQLite's
    // "create temp trigger <name> <when> on <table> [when <cond>] begin select raise(abort,'injected'); end"
    // (and its "drop trigger <name>") is made as the same trigger on PostgreSQL.
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant value(const QString &sql, const QVariantList &values = {});
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});

    bool hasTable(const QString &name);
    int tableCount();
    // The next identity number of the table is 1 again.
    void resetIdentity(const QString &table);

    // Small builders.
    void addOperator(const QString &number, const QString &name, const QStringList &rights = {},
                     const QString &password = QString());
    // Operator 001 "张经理" (added on the first call) holding these rights too, as the one who acts.
    OperatorContext actor(const QStringList &rights = {});
    void addProduct(const QString &code, const QString &name, double purchasePrice = 10.0,
                    const QString &ratios = QStringLiteral("1个"), const QString &units = QStringLiteral("个"),
                    double packSize = 1);
    // A location row plus its stock table holding every product at 0.
    void addLocation(const QString &name);

  private:
    void makeDatabase(const QString &serverCtype);
    void openDatabase();

    std::unique_ptr<TransportUse> m_transport; // ends after the connection
    QTemporaryDir m_dir;
    DataSource m_source;
    bool m_ownsSource = true;
    QHash<QString, QString> m_triggerTables;
    Tdata m_data;
};

// Creates an empty database file with every fixed table at `file`.
bool createSchemaDatabase(const QString &file);

// A location as the first versions made it on `data`'s set: its 货位 row, its stock table (in single precision on a
// server) holding every product at 0 and its unique index on 编码 named `index` ("<name>_编码", "ux_<name>_编码" or a
// later "<name>[编码]"; the server keeps 63 bytes of a longer name, as it did then). Its name may be as long as they
// allowed: 50 GBK bytes.
void addLocationAsFirstMade(Tdata &data, const QString &name, const QString &index);

// Makes `data`'s set as a set of `version` holding the locations `locations`, each named like a fixed table a later
// version added, as that version made them: the fixed table not there (nor the counts' triggers, for 商品类别计数),
// the location's row, its stock table of that name holding every product at 0 and its index "<name>[编码]".
void makeEarlierSetWithLocations(Tdata &data, int version, const QStringList &locations);
// The earlier sets whose locations took the names of tables a later version added: 商品类别计数 (version 6),
// 销售收款冲抵 (8) and 保存标记 (9), each version with the names it still allowed.
struct EarlierSetWithLocations {
    int version;
    QStringList locations;
};
QList<EarlierSetWithLocations> earlierSetsWithLaterTableNames();
