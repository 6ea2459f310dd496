#include "foundation/logic/database/Tdata.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/GbkCollation.h"
#include "foundation/logic/database/ProductIndexes.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/ServerProbe.h"
#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SessionName.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

namespace {

constexpr int kLockTimeoutMs = 10000;
// How long a statement waits without an answer before a loss of its connection is a server found silent (a silent
// server is found within serverdoor::kSilentSeconds; one that ends the connection says so at once).
constexpr qint64 kSilentAfterMs = serverdoor::kConnectSeconds * 1000;

int compareGbk(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return gbk::compareUtf8(static_cast<const char *>(a), lengthA, static_cast<const char *>(b), lengthB);
}

const QString &failedMessage()
{
    static const QString text = QStringLiteral("数据库出错!");
    return text;
}

bool hasWriteBit(const QFileInfo &info)
{
    // The mode bits, not what the current user may do (root may write anything).
    return info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

// A read-only file or folder is named at opening, not at the first write (WAL writes beside the file).
QString readOnlyReason(const QFileInfo &info)
{
    const QFileInfo folder(info.absolutePath());
    if (!info.isWritable() || !hasWriteBit(info))
        return QStringLiteral("数据库文件只读，不能写入: %1").arg(info.absoluteFilePath());
    if (!folder.isWritable() || !hasWriteBit(folder))
        return QStringLiteral("数据库所在文件夹只读，不能写入: %1").arg(folder.absoluteFilePath());
    return {};
}

} // namespace

QSqlQuery sharedQuery(const QSqlQuery &query)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QSqlQuery(query);
    QT_WARNING_POP
}

int cacheKibibytes(const QString &databaseFile)
{
    // a quarter of the file, at least SQLite's own 2 MB, at most 64 MB per connection
    return int(qBound(qint64(2048), QFileInfo(databaseFile).size() / 4096, qint64(65536)));
}

bool writesOnly(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    const auto starts = [&text](QLatin1String word) {
        return text.startsWith(word, Qt::CaseInsensitive) && text.size() > word.size() &&
               text.at(word.size()).isSpace();
    };
    if (!starts(QLatin1String("insert")) && !starts(QLatin1String("update")) && !starts(QLatin1String("delete")))
        return false;
    // "returning" in any case, looked for letter by letter (a write runs this at every call)
    static constexpr char16_t kWord[] = u"returning";
    constexpr qsizetype kLength = 9;
    const char16_t *chars = text.utf16();
    for (qsizetype i = 0; i + kLength <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < kLength && (chars[i + k] | 0x20) == kWord[k])
            ++k;
        if (k == kLength) return false;
    }
    return true;
}

namespace {

constexpr int kPooledStatements = 256;

// `word` in lower case: compared letter by letter in any case (every read asks this)
bool startsWithWord(QStringView text, QLatin1String word)
{
    if (text.size() < word.size()) return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if ((text.at(i).unicode() | 0x20) != char16_t(word.at(i).unicode())) return false;
    return text.size() == word.size() || !(text.at(word.size()).isLetterOrNumber() || text.at(word.size()) == u'_');
}

// Another program's lock, by the engine's own code: on the server a lock that did not come in time, a deadlock or a
// serialization failure; on SQLite its busy and locked results, and its locking protocol error (the WAL read locks
// another program held through all of SQLite's retries). Qt's SQLite driver drops the code of a failed transaction
// statement: SQLite's own text tells it then.
bool isBusy(const QSqlError &error, DataSource::Engine engine)
{
    const QString code = error.nativeErrorCode();
    if (engine == DataSource::Engine::PostgreSQL)
        return code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("40001");
    return code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("15") ||
           error.databaseText().contains(QLatin1String("database is locked"));
}

} // namespace

bool isQuery(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const char *word : {"select", "values", "explain"})
        if (startsWithWord(text, QLatin1String(word))) return true;
    if (startsWithWord(text, QLatin1String("with"))) {
        // a with that ends in a row change writes
        static const QRegularExpression change(
            QStringLiteral("\\b(insert\\s+into|delete\\s+from|update\\s+\\S+\\s+set)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        return !change.match(text).hasMatch();
    }
    return startsWithWord(text, QLatin1String("pragma")) && !text.contains(u'=');
}

bool registerGbkCollation(const QSqlDatabase &db)
{
    return registerGbkCollation(sqliteHandle(db));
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

// The driver's reason without the statement: the server quotes it from a "LINE n:" line on.
QString driverReason(const QSqlError &error)
{
    QStringList lines;
    for (const QString &line : error.text().split(QLatin1Char('\n'))) {
        static const QRegularExpression quoted(QStringLiteral(R"(^(LINE \d+:|QUERY:|CONTEXT:|\s*\^\s*$))"));
        if (!quoted.match(line).hasMatch()) lines << line;
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

const QString &busySentence()
{
    static const QString text = QStringLiteral("数据库正忙，请稍后再试!");
    return text;
}

const QString &fullDiskSentence()
{
    static const QString text = QStringLiteral("磁盘空间已满，数据不能写入，请腾出空间后再试。");
    return text;
}

QString missingDriverWords(DataSource::Engine engine)
{
    return engine == DataSource::Engine::PostgreSQL
               ? QStringLiteral("本机没有安装连接数据库服务器的驱动，请安装 libqt6sql6-psql。")
               : QStringLiteral("本机没有安装打开账套数据库的驱动，请安装 libqt6sql6-sqlite。");
}

namespace {

const QString &lostConnectionWords()
{
    static const QString text = QStringLiteral("与数据库的连接已断开，操作未完成");
    return text;
}

// What went wrong, read from the engine's own error code (SQLite's result code, the server's SQLSTATE), never from a
// library's wording (the client library's may be Chinese, or TLS's or a timeout's): the SQLite driver reports nearly
// every failed statement as a connection error, so its type says nothing. SQLite names some writes to a full disk
// only as an I/O error: the system's own error behind it tells.
QString failureWords(const QSqlError &error, DataSource::Engine engine, int systemError)
{
    const QString code = error.nativeErrorCode();
    if (engine == DataSource::Engine::PostgreSQL) {
        // no SQLSTATE: the server's answer never came (the connection ended, was reset or timed out on the way)
        if (code.isEmpty() || code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
            return lostConnectionWords();
        if (code == QLatin1String("23505")) return QStringLiteral("数据库中已有相同的记录，操作未完成");
        if (code.startsWith(QLatin1String("23"))) return QStringLiteral("数据不符合数据库的约束，操作未完成");
        if (code == QLatin1String("P0001")) return QStringLiteral("数据库的触发器拒绝了此操作，操作未完成");
        if (code == QLatin1String("53100")) return fullDiskSentence();
        if (code.startsWith(QLatin1String("53"))) return QStringLiteral("数据库服务器资源不足，操作未完成");
        return QStringLiteral("数据库操作失败");
    }
    // no code of SQLite's own: the driver found no open connection to run the statement on
    if (code.isEmpty())
        return error.type() == QSqlError::ConnectionError || error.type() == QSqlError::NoError
                   ? lostConnectionWords()
                   : QStringLiteral("数据库操作失败");
    const int sqliteCode = code.toInt();
    switch (sqliteCode & 0xff) { // the primary code; the extended one says which constraint
    case SQLITE_CONSTRAINT:
        if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QStringLiteral("数据库中已有相同的记录，操作未完成");
        // RAISE() in a trigger, whether or not the driver passes the extended code
        if (sqliteCode == SQLITE_CONSTRAINT_TRIGGER ||
            !error.databaseText().contains(QLatin1String("constraint failed")))
            return QStringLiteral("数据库的触发器拒绝了此操作，操作未完成");
        return QStringLiteral("数据不符合数据库的约束，操作未完成");
    case SQLITE_FULL:
        return fullDiskSentence();
    case SQLITE_IOERR:
        if (systemError == ENOSPC || systemError == EDQUOT) return fullDiskSentence();
        return QStringLiteral("读写数据库文件出错，操作未完成");
    case SQLITE_READONLY:
        return QStringLiteral("数据库只读，不能写入，操作未完成");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏，操作未完成");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件，操作未完成");
    default:
        return QStringLiteral("数据库操作失败");
    }
}

// A lost connection in words alone, what to do as the detail; the client library's reason (in whatever language and
// wording) for the log.
AppError lostConnection(const QString &reason)
{
    return makeLoggedError(lostConnectionWords(), QStringLiteral("请检查网络和数据库服务器，然后再试一次。"), reason,
                           ErrorKind::Disconnected);
}

// What an opening shows of a failure on its way (a statement's, a transaction's): another program's lock in the busy
// sentence, anything else "数据库出错!" with what failed in words. The engine's reason goes to the log only.
AppError openingError(const AppError &failure)
{
    // a statement's words come before ": " and the reason
    AppError cause = failure;
    const QString reason = QStringLiteral(": ") + failure.detail;
    if (!failure.detail.isEmpty() && cause.message.endsWith(reason)) cause.message.chop(reason.size());
    return withWords(failedMessage(), cause);
}

// A restore has closed the set's door: the one refusal of a connection of kind Refused.
AppError closedDoor()
{
    return makeError(failedMessage(), SetLock::restoreRunningWords(), ErrorKind::Refused);
}

// Why a program cannot work on the server set it has just connected to: a restore has closed the set's door. Asked on
// every connection, so none can come in between a restore's last count of the sessions and its swap; the session gets
// the server's settings first.
std::optional<AppError> closedDoorReason(const QSqlDatabase &db)
{
    if (const Result<void> settled = takeServerSettings(db); !settled) return openingError(settled.error());
    QSqlQuery door(db);
    if (!door.exec(serverdoor::closed()) || !door.next())
        return openingError(statementError(serverdoor::closed(), door.lastError(), DataSource::Engine::PostgreSQL));
    if (door.value(0).toBool()) return closedDoor();
    return std::nullopt;
}

// What a maintenance database of the set's server says of the set's database: whether a restore's door is closed for
// it, whether it is there and takes connections, and whether another session holds it so that no connection to it can
// begin (a rename, a drop or a copy of it under way, such as a restore's swap not yet committed). None when no
// maintenance database lets this program in.
struct SetDatabaseState {
    bool doorClosed = false;
    bool exists = false;
    bool allowsConnections = true;
    bool held = false;
};
// `silent`: the server gave no answer in time (to a connection or to the question), and nothing more is asked of it.
std::optional<SetDatabaseState> askMaintenance(const DataSource &source, const QString &applicationName, bool &silent)
{
    const QString name = QStringLiteral("Tdata-door-") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<SetDatabaseState> state;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(source.host);
        db.setPort(source.port);
        db.setUserName(source.user);
        db.setConnectOptions(serverdoor::clientOptions() + QStringLiteral(";application_name=") +
                             sessionname::of(applicationName));
        for (const QString &database : maintenanceDatabases()) {
            db.setDatabaseName(database);
            QElapsedTimer trying;
            trying.start();
            if (db.isValid() && db.open()) break;
            // turned away at once is an answer; the whole connect time without one is silence (libpq counts it in
            // whole seconds), which another database would meet again
            silent = trying.elapsed() >= (serverdoor::kConnectSeconds - 1) * 1000;
            if (silent) break;
        }
        if (db.isOpen()) {
            const Result<void> settled = takeServerSettings(db);
            silent = !settled && settled.error().kind == ErrorKind::Disconnected;
        }
        QSqlQuery asked(db);
        // the locks a connection's start waits behind, held by a session of the server
        if (db.isOpen() && !silent &&
            asked.prepare(
                QStringLiteral("select (%1), d.datname is not null, coalesce(d.datallowconn, true), "
                               "exists (select 1 from pg_locks l where l.locktype = 'object' and l.granted "
                               "and l.classid = 'pg_database'::regclass and l.objid = d.oid and l.mode in "
                               "('ShareLock', 'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock')) "
                               "from (select 1) one left join pg_database d on d.datname = ?")
                    .arg(serverdoor::closedFor()))) {
            asked.addBindValue(source.database);
            asked.addBindValue(source.database);
            if (asked.exec() && asked.next())
                state = SetDatabaseState{asked.value(0).toBool(), asked.value(1).toBool(), asked.value(2).toBool(),
                                         asked.value(3).toBool()};
            else
                silent = statementError(asked.lastQuery(), asked.lastError(), DataSource::Engine::PostgreSQL).kind ==
                         ErrorKind::Disconnected;
        }
        asked = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return state;
}

} // namespace

Result<void> takeServerSettings(const QSqlDatabase &db)
{
    QSqlQuery settings(db);
    if (settings.exec(serverdoor::sessionSettings())) return {};
    return statementError(serverdoor::sessionSettings(), settings.lastError(), DataSource::Engine::PostgreSQL);
}

AppError serverConnectFailure(const DataSource &source, const QSqlError &error, const QString &applicationName)
{
    qWarning().noquote() << failedMessage() << source.describe() << error.text();
    const QString server = QStringLiteral("%1:%2").arg(source.host).arg(source.port);
    const auto unreachable = [&] {
        return makeError(
            failedMessage(),
            QStringLiteral("无法连接数据库服务器 %1，请检查网络，并确认数据库服务器已经启动。").arg(server),
            ErrorKind::Disconnected);
    };
    const auto notTaking = [&] {
        return makeError(failedMessage(),
                         QStringLiteral("数据库服务器 %1 正在启动或关闭，暂不接受连接，请稍后再试。").arg(server));
    };
    const auto noDatabase = [&] {
        return makeError(failedMessage(),
                         QStringLiteral("数据库服务器 %1 上没有账套数据库 %2").arg(server, source.database));
    };
    switch (serverprobe::ping(source)) {
    case serverprobe::Ping::NoAnswer:
        return unreachable();
    case serverprobe::Ping::Rejecting:
        return notTaking();
    case serverprobe::Ping::NotAsked:
        return makeError(failedMessage(), QStringLiteral("数据库服务器的连接设置不正确: %1").arg(source.describe()));
    case serverprobe::Ping::Accepting:
        break;
    }
    const auto lostOnTheWay = [&] {
        return makeError(failedMessage(),
                         QStringLiteral("与数据库服务器 %1 的连接中断或超时，请检查网络后再试。").arg(server),
                         ErrorKind::Disconnected);
    };
    bool silent = false;
    const std::optional<SetDatabaseState> set = askMaintenance(source, applicationName, silent);
    // a server found silent is not waited on again
    if (silent) return lostOnTheWay();
    if (set && set->doorClosed) return closedDoor();
    if (set && !set->exists) return noDatabase();
    if (set && set->held)
        return makeError(failedMessage(),
                         QStringLiteral("账套数据库 %1 正被数据库服务器上的另一个操作占用(例如正在替换它的还原)，"
                                        "暂时不能连接，请稍后再试。")
                             .arg(source.database));
    if (set && !set->allowsConnections)
        return makeError(failedMessage(), QStringLiteral("数据库服务器 %1 上的账套数据库 %2 暂不接受连接，请稍后再试。")
                                              .arg(server, source.database));
    // the server's own code says why it turned the set's database away; no code, no refusal
    const serverprobe::Trial trial = serverprobe::tryConnecting(source, sessionname::of(applicationName));
    if (trial.opened)
        return makeError(
            failedMessage(),
            QStringLiteral("刚才未能连接数据库服务器 %1 上的账套数据库，现在已能连接，请再试一次。").arg(server),
            ErrorKind::Disconnected);
    const QByteArray &code = trial.code;
    // the login turned away: kind Invalid, the user name or the password (none saved, or a wrong one) is what to mend
    if (trial.needsPassword || code.startsWith("28"))
        return makeError(
            failedMessage(),
            QStringLiteral("数据库服务器拒绝了连接 %1，请检查用户名、密码和服务器的设置。").arg(source.describe()),
            ErrorKind::Invalid);
    if (code.isEmpty()) return lostOnTheWay();
    if (code == "3D000") return noDatabase();
    if (code.startsWith("57P")) return notTaking();
    if (code == "53300")
        return makeError(failedMessage(), QStringLiteral("数据库服务器 %1 的连接数已满，请稍后再试。").arg(server));
    if (code == "42501")
        return makeError(failedMessage(),
                         QStringLiteral("数据库服务器不允许用户 %1 连接账套数据库 %2，请检查服务器的设置。")
                             .arg(source.user, source.database));
    return makeError(failedMessage(),
                     QStringLiteral("数据库服务器拒绝了连接 %1，请检查服务器的设置。").arg(source.describe()));
}

// The driver's reason in words for the user; the statement kept apart, never shown.
AppError statementError(const QString &sql, const QSqlError &error, DataSource::Engine engine, int systemError)
{
    const QString reason = driverReason(error);
    AppError e;
    if (isBusy(error, engine)) {
        e = makeError(busySentence(), reason, ErrorKind::Busy);
    } else if (const QString words = failureWords(error, engine, systemError); words == lostConnectionWords()) {
        e = lostConnection(reason);
    } else {
        // the engine's reason is English: kept as the detail for the log, never shown
        e = makeError(words, reason, ErrorKind::Driver);
    }
    e.statement = sql;
    return e;
}

DataSource::Engine engineOf(const QSqlDriver *driver)
{
    return driver && driver->dbmsType() == QSqlDriver::PostgreSQL ? DataSource::Engine::PostgreSQL
                                                                  : DataSource::Engine::SQLite;
}

int systemErrorOf(sqlite3 *connection)
{
    return connection ? sqlite3_system_errno(connection) : 0;
}

Result<void> execChecked(QSqlQuery &query)
{
    if (query.exec()) return {};
    return statementError(query.lastQuery(), query.lastError(), engineOf(query.driver()),
                          systemErrorOf(sqliteHandle(query.driver())));
}

struct Tdata::StatementPool {
    struct Entry {
        QString translated;
        // whether the text only reads, asked at its first read: -1 not yet
        qint8 query = -1;
        QList<QSqlQuery> free;                                 // prepared, not in use
        std::vector<std::shared_ptr<SqliteStatement>> stepped; // SQLite's own, stepped directly; reset, not in use
        std::optional<QSqlQuery> columns;                      // a list's columns, without rows
        std::shared_ptr<ServerStatement> server;               // prepared on PostgreSQL under a name of ours
    };
    QHash<QString, Entry> entries;
    int kept = 0;
    QHash<int, std::function<void()>> closing;
    int nextKey = 0;
    int nextName = 0;
    // statements prepared on the server under our names that are no longer kept: let go of when the connection is
    // next free outside a transaction
    QList<QByteArray> dropped;
    void clear()
    {
        for (const Entry &entry : std::as_const(entries))
            if (entry.server) dropped << entry.server->name();
        entries.clear();
        kept = 0;
    }
    // The connection ends, and its statements with it.
    void forget()
    {
        entries.clear();
        dropped.clear();
        kept = 0;
    }
};

Tdata::Tdata()
    : m_connectionName(QStringLiteral("Tdata-") + QUuid::createUuid().toString(QUuid::Id128)),
      m_pool(std::make_unique<StatementPool>())
{}

Tdata::~Tdata()
{
    close();
}

namespace {
std::function<void(const Tdata &)> &nextConnectHook()
{
    static std::function<void(const Tdata &)> hook;
    return hook;
}
} // namespace

void connect_seam::onNextConnect(std::function<void(const Tdata &)> hook)
{
    nextConnectHook() = std::move(hook);
}

Result<void> Tdata::failOpen(const QString &detail)
{
    closeConnection();
    return makeError(failedMessage(), detail);
}

Result<void> Tdata::failOpen(const AppError &failure)
{
    closeConnection();
    return openingError(failure);
}

// Callers close first; a lock taken for this opening stays held.
Result<void> Tdata::connect(const DataSource &source)
{
    m_dialect = SqlDialect(source.engine);
    std::optional<AppError> failure;
    {
        QSqlDatabase db;
        if (source.isServer()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
            // Every setting is a connection option; the password comes from libpq's password file or the
            // server's own authentication.
            db.setHostName(source.host);
            db.setPort(source.port);
            db.setDatabaseName(source.database);
            db.setUserName(source.user);
            db.setConnectOptions(serverdoor::clientOptions() + QStringLiteral(";application_name=") +
                                 sessionname::of(m_applicationName) +
                                 (m_serverOptions.isEmpty() ? QString() : QLatin1Char(';') + m_serverOptions));
        } else {
            const QFileInfo info(source.file);
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
            // mode=rw: a missing file is an error, never a new empty database.
            db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                               QStringLiteral("?mode=rw"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kLockTimeoutMs));
        }
        if (!db.isValid()) {
            failure = makeError(failedMessage(), missingDriverWords(source.engine));
        } else if (!db.open()) {
            failure = source.isServer() ? serverConnectFailure(source, db.lastError(), m_applicationName)
                                        : openingError(statementError({}, db.lastError(), source.engine));
        } else if (source.isServer()) {
            failure = closedDoorReason(db);
            if (failure) db.close();
        }
    }
    if (failure) {
        QSqlDatabase::removeDatabase(m_connectionName);
        return *failure;
    }
    m_source = source;
    static std::atomic<quint64> connections{0};
    m_connectionNumber = ++connections;
    m_driver = database().driver();
    m_sqlite = sqliteHandle(m_driver);
    if (std::function<void(const Tdata &)> hook = std::exchange(nextConnectHook(), {})) hook(*this);
    if (source.isServer()) {
        m_source.file.clear();
    } else {
        m_source.file = QFileInfo(source.file).absoluteFilePath();
        if (!registerGbkCollation(database())) return failOpen(QStringLiteral("无法为数据库连接设置GBK排序规则"));
    }
    if (Result<void> timeout = setLockTimeout(kLockTimeoutMs); !timeout) return failOpen(timeout.error());
    return {};
}

Result<void> Tdata::open(const DataSource &source)
{
    return openSource(source, true);
}

Result<void> Tdata::openCopy(const QString &databaseFile)
{
    return openSource(DataSource::sqliteFile(databaseFile), false);
}

Result<void> Tdata::openSource(const DataSource &source, bool lockFolder)
{
    close();
    if (!source.isServer()) {
        const QFileInfo info(source.file);
        if (source.file.isEmpty() || !info.isFile())
            return makeError(failedMessage(), QStringLiteral("数据库文件不存在: %1").arg(source.file));
        if (const QString readOnly = readOnlyReason(info); !readOnly.isEmpty())
            return makeError(failedMessage(), readOnly);
        if (Result<void> locked =
                lockFolder ? m_lock.acquire(info.absolutePath(), SetLock::Mode::Shared) : Result<void>();
            !locked)
            return makeLoggedError(failedMessage(),
                                   locked.error().message + QStringLiteral(" ") + locked.error().detail,
                                   locked.error().logged);
    }
    if (Result<void> connected = connect(source); !connected) {
        m_lock.release();
        return connected;
    }
    Result<int> version = schema::storedVersion(*this);
    if (!version) return failOpen(version.error());
    if (*version <= 0)
        return failOpen(QStringLiteral("%1 不是本程序的账套数据库(没有账套版本标记)").arg(source.describe()));
    // a newer program's set is not touched: not even switched to WAL
    if (*version > schema::currentVersion()) {
        close();
        return makeError(schema::newerVersionMessage(), QStringLiteral("%1: 账套版本 %2，本程序版本 %3")
                                                            .arg(source.describe())
                                                            .arg(*version)
                                                            .arg(schema::currentVersion()));
    }
    if (!source.isServer()) {
        Result<QSqlQuery> wal = run(QStringLiteral("pragma journal_mode=wal"));
        if (!wal) return failOpen(wal.error());
        // a page cache that suits the set: SQLite's 2 MB holds little of a large set, whose reports then read
        // the same pages again and again
        if (Result<QSqlQuery> cache = run(QStringLiteral("pragma cache_size=-%1").arg(cacheKibibytes(source.file)));
            !cache)
            return failOpen(cache.error());
    }
    Result<void> upgraded = schema::upgrade(*this);
    if (!upgraded) return failOpen(upgraded.error());
    // names changed by another tool since the last opening get their sort keys back
    if (Result<void> keys = schema::refreshSortKeys(*this); !keys) return failOpen(keys.error());
    // a search index damaged since (or restored so) is made again from the rows
    if (Result<void> index = product_indexes::heal(*this); !index) return failOpen(index.error());
    return {};
}

Result<void> Tdata::create(const DataSource &source)
{
    close();
    if (!source.isServer()) {
        const QFileInfo info(source.file);
        if (info.exists() && info.size() > 0)
            return makeError(failedMessage(), QStringLiteral("文件已存在，不能作为新账套数据库: %1").arg(source.file));
        QDir().mkpath(info.absolutePath());
        QFile file(source.file);
        if (!file.open(QIODevice::WriteOnly))
            return makeLoggedError(failedMessage(), QStringLiteral("无法建立数据库文件: %1").arg(source.file),
                                   file.errorString());
    }
    if (Result<void> connected = connect(source); !connected) return connected;
    Result<QStringList> tables = column(m_dialect.userTables());
    if (!tables) return failOpen(tables.error());
    if (!tables->isEmpty())
        return failOpen(QStringLiteral("%1 中已有数据表(%2)，不能作为新账套数据库")
                            .arg(source.describe(), tables->mid(0, 3).join(QLatin1Char(','))));
    if (!source.isServer()) {
        Result<QSqlQuery> wal = run(QStringLiteral("pragma journal_mode=wal"));
        if (!wal) return failOpen(wal.error());
    }
    Result<void> made = schema::create(*this);
    if (!made) return failOpen(made.error());
    return {};
}

int Tdata::whenClosing(std::function<void()> release) const
{
    m_pool->closing.insert(++m_pool->nextKey, std::move(release));
    return m_pool->nextKey;
}

void Tdata::notWhenClosing(int key) const
{
    m_pool->closing.remove(key);
}

void Tdata::close()
{
    closeConnection();
    m_lostSaves.clear();
    m_spentMarks.clear();
}

void Tdata::closeConnection()
{
    // what still reads from the connection and the kept statements go before it
    const QHash<int, std::function<void()>> closing = std::exchange(m_pool->closing, {});
    for (const std::function<void()> &release : closing)
        release();
    m_pool->forget();
    m_driver = nullptr;
    m_sqlite = nullptr;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close(); // an open transaction is rolled back here
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        m_source = DataSource();
        m_refusal.reset();
        m_transactionDepth = 0;
        m_failedDepth = 0;
        m_saveNotes.clear();
    }
    m_lock.release(); // only once the file is closed
}

bool Tdata::connectionLost() const
{
    if (!m_source.isServer()) return false;
    return !m_driver || foundLost() || serverConnectionLost(serverHandle(m_driver));
}

bool Tdata::foundLost() const
{
    return m_lostConnection != 0 && m_lostConnection == m_connectionNumber;
}

Result<bool> Tdata::reconnect(const AppError *failure) const
{
    if (m_transactionDepth > 0 || !m_source.isServer()) return false;
    if (!(failure && failure->kind == ErrorKind::Disconnected) && !connectionLost()) return false;
    // the statement that found the server silent is not followed by a wait on it: its action ends in the loss's words,
    // and the next one connects again
    if (m_silentConnection != 0 && m_silentConnection == m_connectionNumber) return false;
    // what reads from the lost connection and the statements kept on it go, as at closing
    const QHash<int, std::function<void()>> closing = std::exchange(m_pool->closing, {});
    for (const std::function<void()> &release : closing)
        release();
    m_pool->forget();
    // the object is never const itself: only its readers are
    auto *self = const_cast<Tdata *>(this);
    self->m_driver = nullptr;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    const DataSource source = m_source;
    Result<void> connected = self->connect(source);
    if (connected) return true;
    self->m_source = source; // the next action tries again
    // A server out of reach is the loss itself, said with what the network does (whatever words the caller's failure
    // came in); any other cause as an opening says it (a restore's door, a right or a database gone, a full server).
    // Either way the action was not done for a connection that could not be made again.
    const AppError &refused = connected.error();
    if (refused.kind == ErrorKind::Disconnected)
        return makeLoggedError(lostConnectionWords(), QString(refused.detail).remove(lostConnectionWords()).trimmed(),
                               refused.logged, ErrorKind::Disconnected);
    return makeLoggedError(refused.detail.isEmpty() ? refused.message : refused.detail, {}, refused.logged,
                           refused.kind == ErrorKind::Busy ? ErrorKind::Busy : ErrorKind::Disconnected);
}

bool Tdata::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Tdata::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<void> Tdata::admit() const
{
    if (Result<void> inScope = admitInScope(); !inScope) return inScope;
    return admitOnConnection();
}

Result<void> Tdata::admitInScope() const
{
    if (m_refusal) return *m_refusal;
    return {};
}

Result<void> Tdata::admitOnConnection() const
{
    // a socket whose peer went silent may still be open to libpq: a statement sent on it would wait all over again
    if (foundLost()) {
        m_silentConnection = 0; // a later statement: connecting again is due from here on
        return lostConnection(QStringLiteral("an earlier statement on this connection got no answer from the server"));
    }
    m_sentAt.start();
    return {};
}

AppError Tdata::noteFailure(AppError failure) const
{
    noteLost(failure);
    if (m_transactionDepth > 0 && m_failedDepth == 0) m_failedDepth = m_transactionDepth;
    return failure;
}

void Tdata::noteLost(const AppError &failure) const
{
    if (failure.kind != ErrorKind::Disconnected || !m_source.isServer()) return;
    m_lostConnection = m_connectionNumber;
    // A server that ends a connection (stopped, restarted, its session ended) is heard at once; a statement that waited
    // this long without an answer and then lost its connection found the server silent: this computer's socket gave
    // it up.
    if (m_sentAt.isValid() && m_sentAt.elapsed() >= kSilentAfterMs) m_silentConnection = m_connectionNumber;
}

void Tdata::noteSave(const QString &key, const QString &number)
{
    if (m_transactionDepth > 0 && !key.isEmpty()) m_saveNotes.append({key, number});
}

Result<qint64> Tdata::markSaves()
{
    // the marks of earlier saves that are no longer asked for go with this transaction
    for (const QString &spent : std::as_const(m_spentMarks))
        if (Result<int> gone = write(QStringLiteral("delete from 保存标记 where 标记=?"), {spent}); !gone)
            return gone.error();
    m_saveMark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Result<QVariant> transaction =
        writeReturning(QStringLiteral("insert into 保存标记(标记,时间) values(?,?) returning txid_current()"),
                       {m_saveMark, clock_seam::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    if (!transaction) return transaction.error();
    return transaction->toLongLong();
}

void Tdata::commitSaveNotes()
{
    // a marked transaction deleted the spent marks; its answer came, so its own mark is not asked for either
    if (!m_saveMark.isEmpty()) m_spentMarks = {std::exchange(m_saveMark, {})};
    for (const QPair<QString, QString> &save : std::as_const(m_saveNotes))
        settleSaves(save.first);
    m_saveNotes.clear();
}

void Tdata::settleSaves(const QString &key)
{
    for (LostSave &lost : m_lostSaves)
        lost.saves.removeIf([&key](const QPair<QString, QString> &s) { return s.first == key; });
    for (const LostSave &lost : std::as_const(m_lostSaves))
        if (lost.saves.isEmpty()) m_spentMarks << lost.mark;
    m_lostSaves.removeIf([](const LostSave &lost) { return lost.saves.isEmpty(); });
}

void Tdata::loseSaveNotes(std::optional<qint64> transaction, bool voids)
{
    if (transaction && !m_saveNotes.isEmpty()) m_lostSaves.append({*transaction, m_saveMark, m_saveNotes, voids});
    m_saveNotes.clear();
    m_saveMark.clear(); // the spent marks are deleted again with the next mark
}

Result<Tdata::LostSaveFound> Tdata::lostSave(const QString &key,
                                             const std::function<Result<bool>(const QString &number)> &isStored)
{
    // the newest first: a retry whose answer was lost too is asked before the save it retried
    for (qsizetype i = m_lostSaves.size() - 1; i >= 0; --i) {
        std::optional<QString> number;
        for (const QPair<QString, QString> &save : std::as_const(m_lostSaves.at(i).saves))
            if (save.first == key) number = save.second;
        if (!number) continue;
        // Its fate first, then its mark: a transaction still running may commit its mark after the mark is read.
        // An id at or past the one the server hands out now was never handed out (lost in a crash), and is not asked
        // about: the server refuses ids in its future. A snapshot's xmax is no such bound: it is one past the highest
        // id that ended, and a transaction still running may be past it. A transaction the server counts as
        // committed whose rows are not seen yet is still ending (a synchronous commit waiting). An id given out again
        // after a crash may name another program's transaction: the mark tells.
        const qint64 transaction = m_lostSaves.at(i).transaction;
        const bool voids = m_lostSaves.at(i).voids;
        Result<QVariant> status =
            scalar(QStringLiteral("select case when cast(? as bigint) >= txid_current() then 'lost' "
                                  "when txid_status(cast(? as bigint)) = 'committed' and not "
                                  "txid_visible_in_snapshot(cast(? as bigint), txid_current_snapshot()) "
                                  "then 'in progress' else txid_status(cast(? as bigint)) end"),
                   {transaction, transaction, transaction, transaction});
        if (!status) return status.error();
        if (status->toString() == QLatin1String("in progress"))
            return makeError(voids ? QStringLiteral("上次作废的结果还不能确定，这次没有写入，请稍后再试!")
                                   : QStringLiteral("上次保存的结果还不能确定，这次没有写入，请稍后再试!"),
                             QStringLiteral("服务器上事务 %1 还没有结束").arg(transaction), ErrorKind::Busy);
        const QString mark = m_lostSaves.at(i).mark;
        Result<QVariant> marked = scalar(QStringLiteral("select 1 from 保存标记 where 标记=?"), {mark});
        if (!marked) return marked.error();
        if (!marked->isValid()) {
            // never stored: a record under its number is another program's
            m_lostSaves.removeAt(i);
            continue;
        }
        if (voids) {
            // voided: nothing of the draft is stored any more, whatever its earlier tries did
            settleSaves(key);
            return LostSaveFound{std::nullopt, true};
        }
        Result<bool> stored = isStored(*number);
        if (!stored) return stored.error();
        if (*stored) return LostSaveFound{number, false};
        // stored, and deleted since: this draft is saved anew
        m_lostSaves[i].saves.removeIf([&key](const QPair<QString, QString> &s) { return s.first == key; });
        if (m_lostSaves.at(i).saves.isEmpty()) {
            m_spentMarks << mark;
            m_lostSaves.removeAt(i);
        }
    }
    return LostSaveFound{};
}

Result<QSqlQuery> Tdata::takePrepared(const QString &sql) const
{
    if (Result<void> admitted = admit(); !admitted) return admitted.error();
    StatementPool::Entry &entry = m_pool->entries[sql];
    if (!entry.free.isEmpty()) {
        --m_pool->kept;
        return entry.free.takeLast();
    }
    if (entry.translated.isEmpty()) entry.translated = m_dialect.translate(sql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(entry.translated)) {
        // the server analyses a statement when it prepares it, so a lock can time out here too
        return noteFailure(
            statementError(entry.translated, query.lastError(), m_dialect.engine(), systemErrorOf(m_sqlite)));
    }
    return query;
}

void Tdata::givePrepared(const QString &sql, QSqlQuery query, bool finished) const
{
    // a query of an earlier connection (the set closed and opened again meanwhile) is not kept
    if (!isOpen() || query.driver() != database().driver()) return;
    if (!finished) query.finish(); // no statement stays on a row: it would hold the database's snapshot
    if (m_pool->kept >= kPooledStatements) m_pool->clear();
    m_pool->entries[sql].free.append(std::move(query));
    ++m_pool->kept;
}

QSqlQuery Tdata::keptColumns(const QString &statement) const
{
    const auto kept = m_pool->entries.constFind(statement);
    if (kept == m_pool->entries.constEnd() || !kept->columns) return QSqlQuery(database());
    return sharedQuery(*kept->columns);
}

void Tdata::keepColumns(const QString &statement, const QSqlQuery &columns) const
{
    if (m_pool->kept >= kPooledStatements) m_pool->clear();
    std::optional<QSqlQuery> &slot = m_pool->entries[statement].columns;
    if (!slot) ++m_pool->kept;
    slot.emplace(sharedQuery(columns));
}

Result<QSqlQuery> Tdata::run(const QString &sql, const QVariantList &values)
{
    // a row change is not sent twice: it may have been done before the connection went
    if (isQuery(sql)) return readAgainWhenLost([&] { return exec(sql, values); });
    return exec(sql, values);
}

Result<void> Tdata::admitRead(const QString &sql)
{
    if (isQuery(sql)) return {};
    return makeError(failedMessage(), QStringLiteral("读取时不能执行修改数据的语句: ") + sql);
}

Result<QSqlQuery> Tdata::read(const QString &sql, const QVariantList &values) const
{
    if (Result<void> query = admitRead(sql); !query) return query.error();
    return readAgainWhenLost([&] { return exec(sql, values); });
}

Result<QSqlQuery> Tdata::exec(const QString &sql, const QVariantList &values) const
{
    if (Result<void> admitted = admit(); !admitted) return admitted.error();
    if (!values.isEmpty() && writesOnly(sql)) {
        Result<QSqlQuery> ran = execPooled(sql, values);
        if (!ran) return ran;
        QSqlQuery query = std::move(ran).value();
        // kept as it is: the caller reads numRowsAffected() from the handle it gets
        givePrepared(sql, sharedQuery(query), true);
        return query;
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString statement = m_dialect.translate(sql);
    if (values.isEmpty() && m_dialect.isServer()) {
        // The server prepares only queries and row changes; a statement without values goes as it is.
        if (query.exec(statement)) return query;
        return noteFailure(statementError(statement, query.lastError(), m_dialect.engine(), systemErrorOf(m_sqlite)));
    }
    if (!query.prepare(statement)) {
        // the server analyses a statement when it prepares it, so a lock can time out here too
        return noteFailure(statementError(statement, query.lastError(), m_dialect.engine(), systemErrorOf(m_sqlite)));
    }
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    Result<void> done = execChecked(query);
    if (!done) {
        return noteFailure(done.error());
    }
    return query;
}

Result<QSqlQuery> Tdata::execPooled(const QString &sql, const QVariantList &values) const
{
    Result<QSqlQuery> taken = takePrepared(sql);
    if (!taken) return taken;
    QSqlQuery query = std::move(taken).value();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, bindable(values.at(i)));
    if (Result<void> done = execChecked(query); !done) {
        return noteFailure(done.error());
    }
    return query;
}

Result<std::shared_ptr<SqliteStatement>> Tdata::takeStepped(const QString &sql, bool onlyQuery) const
{
    sqlite3 *db = openSqlite();
    if (!db) return std::shared_ptr<SqliteStatement>();
    if (Result<void> admitted = admit(); !admitted) return admitted.error();
    StatementPool::Entry &entry = m_pool->entries[sql];
    if (onlyQuery) {
        if (entry.query < 0) entry.query = isQuery(sql);
        if (!entry.query) return admitRead(sql).error();
    }
    if (!entry.stepped.empty()) {
        std::shared_ptr<SqliteStatement> statement = std::move(entry.stepped.back());
        entry.stepped.pop_back();
        --m_pool->kept;
        return statement;
    }
    if (entry.translated.isEmpty()) entry.translated = m_dialect.translate(sql);
    auto statement = std::make_shared<SqliteStatement>();
    if (Result<void> prepared = statement->prepare(db, entry.translated); !prepared) {
        return noteFailure(prepared.error());
    }
    return statement;
}

void Tdata::giveStepped(const QString &sql, std::shared_ptr<SqliteStatement> statement) const
{
    // a statement of an earlier connection (the set closed and opened again meanwhile) is not kept
    if (!statement || statement->database() != openSqlite()) return;
    if (m_pool->kept >= kPooledStatements) m_pool->clear();
    m_pool->entries[sql].stepped.push_back(std::move(statement));
    ++m_pool->kept;
}

Result<int> Tdata::write(const QString &sql, const QVariantList &values)
{
    if (!writesOnly(sql)) {
        Result<QSqlQuery> ran = run(sql, values);
        if (!ran) return ran.error();
        return ran->numRowsAffected();
    }
    Result<std::shared_ptr<SqliteStatement>> taken = takeStepped(sql);
    if (!taken) return taken.error();
    if (std::shared_ptr<SqliteStatement> statement = std::move(taken).value()) {
        Result<int> changed = statement->write(values);
        if (!changed) noteFailure(changed.error());
        giveStepped(sql, std::move(statement));
        return changed;
    }
    Result<std::optional<ServerRows>> served = runOnServer(sql, values);
    if (!served) return served.error();
    if (*served) return (*served)->changed();
    Result<QSqlQuery> ran = execPooled(sql, values);
    if (!ran) return ran.error();
    QSqlQuery query = std::move(ran).value();
    const int changed = query.numRowsAffected();
    givePrepared(sql, std::move(query), false);
    return changed;
}

Result<QVariant> Tdata::writeReturning(const QString &sql, const QVariantList &values)
{
    if (isQuery(sql) || writesOnly(sql))
        return makeError(failedMessage(), QStringLiteral("不是带 returning 的修改语句: ") + sql);
    QVariant value;
    Result<void> ran = walk(
        sql, values,
        [&value](const RowView &row) {
            value = row.value(0);
            return false;
        },
        true, true);
    if (!ran) return ran.error();
    return value;
}

Result<bool> Tdata::stepSqlite(const QString &sql, const QVariantList &values,
                               const std::function<bool(const SqliteStatement &)> &each, bool onlyQuery) const
{
    Result<std::shared_ptr<SqliteStatement>> taken = takeStepped(sql, onlyQuery);
    if (!taken) return taken.error();
    std::shared_ptr<SqliteStatement> statement = std::move(taken).value();
    if (!statement) return false;
    Result<void> done = statement->bind(values);
    while (done) {
        Result<bool> row = statement->step();
        if (!row) done = row.error();
        if (!row || !*row || !each(*statement)) break;
    }
    statement->reset(); // nothing of the database stays held
    if (!done) {
        return noteFailure(done.error());
    }
    giveStepped(sql, std::move(statement));
    return true;
}

sqlite3 *Tdata::openSqlite() const
{
    // a connection closed past this class (its driver asked directly) is not stepped on
    return m_sqlite && m_driver->isOpen() ? m_sqlite : nullptr;
}

Result<PGconn *> Tdata::idleServer() const
{
    PGconn *connection = serverHandle(m_driver);
    if (!connection || !serverIdle(connection)) return nullptr;
    if (Result<void> admitted = admit(); !admitted) return admitted.error();
    return connection;
}

Result<std::shared_ptr<ServerStatement>> Tdata::serverStatement(const QString &sql, bool withValues) const
{
    Result<PGconn *> idle = idleServer();
    if (!idle) return idle.error();
    PGconn *connection = *idle;
    if (!connection) return std::shared_ptr<ServerStatement>();
    if (!m_pool->dropped.isEmpty() && !serverInTransaction(connection))
        deallocate(connection, std::exchange(m_pool->dropped, {}));
    if (const auto kept = m_pool->entries.constFind(sql);
        kept != m_pool->entries.constEnd() && kept->server && kept->server->connection() == connection)
        return kept->server;
    if (m_pool->kept >= kPooledStatements) m_pool->clear();
    StatementPool::Entry &entry = m_pool->entries[sql];
    if (entry.translated.isEmpty()) entry.translated = m_dialect.translate(sql);
    // Qt's driver numbers the marks of a statement with values; one without goes as it is
    auto statement = std::make_shared<ServerStatement>(
        connection, QByteArrayLiteral("tdata_") + QByteArray::number(++m_pool->nextName),
        withValues ? ServerStatement::numbered(entry.translated) : entry.translated);
    if (Result<void> prepared = statement->prepare(); !prepared) {
        // the server analyses a statement when it prepares it, so a lock can time out here too
        return noteFailure(prepared.error());
    }
    if (entry.server)
        m_pool->dropped << entry.server->name();
    else
        ++m_pool->kept;
    entry.server = statement;
    return statement;
}

Result<std::optional<ServerRows>> Tdata::runOnceOnServer(const QString &sql, const QVariantList &values) const
{
    Result<PGconn *> idle = idleServer();
    if (!idle) return idle.error();
    PGconn *connection = *idle;
    if (!connection) return std::optional<ServerRows>();
    const QString translated = m_dialect.translate(sql);
    const ServerStatement once(connection, QByteArray(),
                               values.isEmpty() ? translated : ServerStatement::numbered(translated));
    Result<ServerRows> ran = once.runOnce(values);
    if (ran) return std::optional<ServerRows>(std::move(ran).value());
    return noteFailure(ran.error());
}

Result<std::optional<ServerRows>> Tdata::runOnServer(const QString &sql, const QVariantList &values) const
{
    for (bool again = true;; again = false) {
        Result<std::shared_ptr<ServerStatement>> taken = serverStatement(sql, !values.isEmpty());
        if (!taken) return taken.error();
        const std::shared_ptr<ServerStatement> statement = std::move(taken).value();
        if (!statement) return std::optional<ServerRows>();
        const bool inTransaction = serverInTransaction(statement->connection());
        QByteArray state;
        Result<ServerRows> ran = statement->run(values, &state);
        if (ran) return std::optional<ServerRows>(std::move(ran).value());
        // A table the statement reads changed shape since it was prepared ("cached plan must not change result
        // type"): prepared again it reads the new shape. Inside a transaction the failure has ended it already.
        if (state == "0A000") {
            if (const auto kept = m_pool->entries.find(sql);
                kept != m_pool->entries.end() && kept->server == statement) {
                m_pool->dropped << statement->name();
                kept->server.reset();
                --m_pool->kept;
            }
            if (again && !inTransaction) continue;
        }
        return noteFailure(ran.error());
    }
}

Result<void> Tdata::rows(const QString &sql, const QVariantList &values,
                         const std::function<bool(const RowView &)> &row) const
{
    return readAgainWhenLost([&] { return walk(sql, values, row, true); });
}

Result<void> Tdata::walk(const QString &sql, const QVariantList &values,
                         const std::function<bool(const RowView &)> &row, bool kept, bool change) const
{
    Result<bool> stepped = stepSqlite(
        sql, values, [&row](const SqliteStatement &statement) { return row(RowView(statement)); }, !change);
    if (!stepped) return stepped.error();
    if (*stepped) return {};
    if (!change)
        if (Result<void> query = admitRead(sql); !query) return query.error();
    Result<std::optional<ServerRows>> served = kept ? runOnServer(sql, values) : runOnceOnServer(sql, values);
    if (!served) return served.error();
    if (const std::optional<ServerRows> &whole = *served) {
        for (int r = 0; r < whole->size(); ++r)
            if (!row(RowView(*whole, r))) break;
        return {};
    }
    return walkDriver(sql, values, row, kept);
}

Result<void> Tdata::walkDriver(const QString &sql, const QVariantList &values,
                               const std::function<bool(const RowView &)> &row, bool kept) const
{
    // a kept read takes its statement from the pool (the server runs one without values as it is)
    const bool pooled = kept && !values.isEmpty();
    Result<QSqlQuery> ran = pooled ? execPooled(sql, values) : exec(sql, values);
    if (!ran) return ran.error();
    QSqlQuery query = std::move(ran).value();
    while (query.next())
        if (!row(RowView(query))) break;
    if (pooled) givePrepared(sql, std::move(query), false);
    return {};
}

Result<ReadRows> Tdata::rows(const QString &sql, const QVariantList &values) const
{
    return readAgainWhenLost([&] { return readRows(sql, values); });
}

Result<ReadRows> Tdata::readRows(const QString &sql, const QVariantList &values) const
{
    ReadRows read;
    // a row stepped on SQLite, or read through Qt's driver
    const auto append = [&read](const auto &row) {
        read.append(row);
        return true;
    };
    Result<bool> stepped = stepSqlite(sql, values, append, true);
    if (!stepped) return stepped.error();
    if (*stepped) return read;
    if (Result<void> query = admitRead(sql); !query) return query.error();
    Result<std::optional<ServerRows>> served = runOnServer(sql, values);
    if (!served) return served.error();
    if (std::optional<ServerRows> whole = std::move(served).value()) return ReadRows(std::move(*whole));
    if (Result<void> driven = walkDriver(sql, values, append, true); !driven) return driven.error();
    return read;
}

Result<void> Tdata::each(const QString &sql, const QVariantList &values,
                         const std::function<bool(const RowView &)> &row) const
{
    // a large read (a report's period, a LIKE pattern) runs once on the server, planned for its values: a statement
    // kept prepared may be planned once for any values, which can read every row where these values' plan reads a few
    return readAgainWhenLost([&] { return walk(sql, values, row, false); });
}

Result<QVariant> Tdata::scalar(const QString &sql, const QVariantList &values) const
{
    QVariant value;
    Result<void> read = rows(sql, values, [&value](const RowView &row) {
        value = row.value(0);
        return false;
    });
    if (!read) return read.error();
    return value;
}

Result<QStringList> Tdata::column(const QString &sql, const QVariantList &values) const
{
    QStringList out;
    Result<void> read = rows(sql, values, [&out](const RowView &row) {
        out << row.text(0);
        return true;
    });
    if (!read) return read.error();
    return out;
}

Result<void> Tdata::setLockTimeout(int milliseconds) const
{
    QSqlQuery query(database());
    if (!query.exec(m_dialect.lockTimeout(milliseconds)))
        return noteFailure(statementError(query.lastQuery(), query.lastError(), m_dialect.engine()));
    return {};
}

Result<QString> Tdata::serverDate() const
{
    Result<QVariant> today = scalar(QStringLiteral("select ") + m_dialect.serverDate());
    if (!today) return today.error();
    return today->toString();
}
