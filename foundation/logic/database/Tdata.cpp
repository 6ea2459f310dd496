#include "foundation/logic/database/Tdata.h"

#include "foundation/logic/database/GbkCollation.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

namespace {

int compareGbk(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return gbk::compareUtf8(static_cast<const char *>(a), lengthA, static_cast<const char *>(b), lengthB);
}

} // namespace

bool registerGbkCollation(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
    return registerGbkCollation(*static_cast<sqlite3 *const *>(handle.data()));
}

bool registerGbkCollation(sqlite3 *db)
{
    return db && sqlite3_create_collation(db, "GBK", SQLITE_UTF8, nullptr, compareGbk) == SQLITE_OK;
}

QVariant bindable(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return QString(QLatin1String(""));
    return value;
}

// The driver's reason in words for the user; the statement kept apart, never shown.
AppError statementError(const QString &sql, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    const bool busy = code == QLatin1String("5") || code == QLatin1String("6"); // SQLITE_BUSY, SQLITE_LOCKED
    AppError e = makeError(QStringLiteral("数据库操作失败: %1").arg(error.text()), error.text(),
                           busy ? ErrorKind::Busy : ErrorKind::Driver);
    e.statement = sql;
    return e;
}

Result<void> execChecked(QSqlQuery &query)
{
    if (query.exec()) return {};
    return statementError(query.lastQuery(), query.lastError());
}

Tdata::Tdata() : m_connectionName(QStringLiteral("Tdata-") + QUuid::createUuid().toString(QUuid::Id128)) {}

Tdata::~Tdata()
{
    close();
}

Result<void> Tdata::open(const QString &databaseFile)
{
    close();
    const QString failed = QStringLiteral("数据库出错!");
    const QFileInfo info(databaseFile);
    if (databaseFile.isEmpty() || !info.isFile())
        return makeError(failed, QStringLiteral("数据库文件不存在: %1").arg(databaseFile));
    if (Result<void> locked = m_lock.acquire(info.absolutePath(), SetLock::Mode::Shared); !locked)
        return makeError(failed, locked.error().message + QStringLiteral(" ") + locked.error().detail);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        // mode=rw: a missing file is an error, never a new empty database.
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            const QString detail = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            m_lock.release();
            return makeError(failed, detail);
        }
    }
    m_file = info.absoluteFilePath();
    auto fail = [&](const QString &detail) -> Result<void> {
        close();
        return makeError(failed, detail);
    };
    Result<QVariant> probe = scalar(QStringLiteral("select count(*) from sqlite_master"));
    if (!probe) return fail(probe.error().detail);
    Result<QVariant> wal = scalar(QStringLiteral("pragma journal_mode=wal"));
    if (!wal) return fail(wal.error().detail);
    if (!registerGbkCollation(database())) return fail(QStringLiteral("GBK collation"));
    Result<void> upgraded = schema::upgrade(*this);
    if (!upgraded) return fail(upgraded.error().message + QStringLiteral(" ") + upgraded.error().detail);
    return {};
}

void Tdata::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close(); // an open transaction is rolled back here
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        m_file.clear();
    }
    m_lock.release(); // only once the file is closed
}

bool Tdata::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Tdata::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<QSqlQuery> Tdata::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return statementError(sql, query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    Result<void> done = execChecked(query);
    if (!done) return done.error();
    return query;
}

Result<QVariant> Tdata::scalar(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    return query.next() ? query.value(0) : QVariant();
}

Result<QStringList> Tdata::column(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> q = run(sql, values);
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    QStringList out;
    while (query.next())
        out << query.value(0).toString();
    return out;
}
