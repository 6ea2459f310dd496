#pragma once

#include <QString>
#include <QStringList>

// Where an account set's data lives: the set folder's KVLR.db, or a database on a PostgreSQL server.
// No password is part of it: a server login goes through libpq's own means (password file, server
// authentication).
struct DataSource {
    enum class Engine { SQLite, PostgreSQL };
    Engine engine = Engine::SQLite;
    QString file; // SQLite
    QString host; // PostgreSQL: a host name, an address or a Unix socket folder
    int port = 5432;
    QString database;
    QString user;

    static DataSource sqliteFile(const QString &file);
    static DataSource server(const QString &host, int port, const QString &database, const QString &user);
    bool isServer() const { return engine == Engine::PostgreSQL; }
    // For messages: the file, or user@host:port/database.
    QString describe() const;
};

// The databases of a server every role may connect to, where databases are created, renamed and dropped and what
// cannot be asked on a set's own database is asked: the first that lets a program in.
QStringList maintenanceDatabases();
