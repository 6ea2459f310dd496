#pragma once

#include "foundation/logic/database/DataSource.h"

#include <QString>
#include <QStringList>

// The few places where SQLite and PostgreSQL read SQL differently. Every other statement is written once.
class SqlDialect {
  public:
    using Engine = DataSource::Engine;
    explicit SqlDialect(Engine engine = Engine::SQLite) : m_engine(engine) {}
    Engine engine() const { return m_engine; }
    bool isServer() const { return m_engine == Engine::PostgreSQL; }

    // The statement as this engine reads it: "<column> collate GBK" orders by the GBK code on both
    // (SQLite through the collation registered on the connection, PostgreSQL through the GB18030 bytes,
    // which are the GBK bytes for every GBK character and never fail on others); LIKE ignores the case of
    // Latin letters on both.
    QString translate(const QString &sql) const;

    QString beginTransaction() const; // takes the write lock at once on SQLite
    QString lockTimeout(int milliseconds) const;
    // One parameter, the name: a row when a table or view of that name exists.
    QString tableExists() const;
    // One parameter, the table: its column names in order.
    QString tableColumns() const;
    // One parameter, a name: how many tables, indexes or views have it, ignoring case.
    QString relationsNamed() const;
    // Names of every table and view of the set's database.
    QString userTables() const;
    // Every table, view and index of the database: (kind "table", "view" or "index", name).
    QString catalogueObjects() const;
    // Every column of its tables, full-text tables left out: (table, column).
    QString catalogueColumns() const;
    // A row when the database has the trigram extension (the server's substring index); none on SQLite.
    QString trigramExtension() const;
    // The column that gives a table's rows in the order they were stored.
    QString insertionOrder() const;
    // One parameter, a value read from insertionOrder() in the same transaction: that one row.
    QString sameRow() const;
    // Today's date "yyyy-mm-dd" on the server.
    QString serverDate() const;
    // True (as 1) when a text holds digits only.
    QString digitsOnly(const QString &expression) const;
    // Storage class of a value: 'integer', 'real', 'text' or 'null'.
    QString valueKind(const QString &expression) const;

    // One parameter, a table: held until the transaction ends, it lets one program at a time choose the next
    // free key of that table (SQLite's write lock does this already: empty there).
    QString keyChoiceLock() const;
    // One number: the highest autoid a table ever gave (kept across deletes) or holds now, 0 for none.
    QString highestNumberEver(const QString &table) const;

    // A statement of the schema file as this engine reads it.
    QString schemaStatement(const QString &statement) const;
    // What the schema needs before its tables (PostgreSQL: the version table and the SQLite functions the
    // statements use).
    QStringList schemaPreamble() const;
    // What a table of the schema needs after its CREATE TABLE (PostgreSQL: an identity keeps the highest number
    // given, also by an insert that names it, as SQLite's AUTOINCREMENT does).
    QStringList tableExtras(const QString &createTable) const;
    // What keeps a sort-key column (`key`, the GBK bytes of `column`) in step with its name. SQLite: a trigger
    // empties the key when the name changes and the key does not (any tool's update), and the program writes it
    // again (schema::refreshSortKeys). PostgreSQL: a trigger computes it from the name on every write, and the
    // rows that have none get theirs.
    QStringList sortKeyUpkeep(const QString &table, const QString &column, const QString &key) const;
    // The server computes sort keys itself (sortKeyUpkeep); on SQLite the program writes them.
    bool serverKeepsSortKeys() const { return isServer(); }
    QString readVersion() const; // meaningful once schemaPreamble() ran (PostgreSQL) or always (SQLite)
    QString writeVersion(int version) const;

  private:
    Engine m_engine;
};
