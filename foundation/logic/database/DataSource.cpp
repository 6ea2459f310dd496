/*
 * Builds data sources for either engine and formats them for messages. It also lists the server
 * databases a program tries for maintenance.
 */
#include "foundation/logic/database/DataSource.h"

DataSource DataSource::sqliteFile(const QString &file)
{
    // The engine keeps its SQLite default, and only the file is set.
    DataSource s;
    s.file = file;
    return s;
}

DataSource DataSource::server(const QString &host, int port, const QString &database, const QString &user)
{
    DataSource s;
    s.engine = Engine::PostgreSQL;
    s.host = host;
    s.port = port;
    s.database = database;
    s.user = user;
    return s;
}

QString DataSource::describe() const
{
    if (!isServer()) return file;
    // User u, host h, port 5432 and database d give u@h:5432/d.
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QStringList maintenanceDatabases()
{
    return {QStringLiteral("postgres"), QStringLiteral("template1")};
}
