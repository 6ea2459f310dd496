#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SetLock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The data module: owns the one connection of a program to the open account set's KVLR.db.
class Tdata {
  public:
    Tdata();
    ~Tdata();
    Tdata(const Tdata &) = delete;
    Tdata &operator=(const Tdata &) = delete;

    // Opens an existing database file read-write (never creates one), switches it to WAL with a busy
    // timeout, registers the GBK collation and brings the schema up to date.
    // Holds a shared lock on the set's KVLR.lock while open, so a restore cannot replace the file meanwhile.
    // Fails with "数据库出错!" when the file is missing, locked, being restored or not a database.
    Result<void> open(const QString &databaseFile);
    void close();
    bool isOpen() const;
    QString databaseFile() const { return m_file; }

    QSqlDatabase database() const;
    // Prepares, binds every value and executes; the failure names the statement.
    Result<QSqlQuery> run(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &values = {}) const;
    // First column of every row, as text.
    Result<QStringList> column(const QString &sql, const QVariantList &values = {}) const;

  private:
    QString m_connectionName;
    QString m_file;
    SetLock m_lock;
};

// A null QString binds as SQL NULL; text columns are NOT NULL, so every value goes through this.
QVariant bindable(const QVariant &value);
// Turns a failed exec() into an AppError: the driver's reason in words, the statement apart (never shown).
Result<void> execChecked(QSqlQuery &query);
AppError statementError(const QString &sql, const QSqlError &error);
// Registers the "GBK" collation (the order of the GBK code, roughly pinyin) on an open SQLite connection.
bool registerGbkCollation(const QSqlDatabase &db);
