/*
 * Runs SQL straight through sqlite3 or libpq, beside Qt's SQL layer, so the benchmarks can set the
 * engine's own cost against the program's. BareDb opens one connection to whichever engine the
 * data source names, prepares statements and runs plain commands and transactions. BareStatement
 * wraps either a SQLite statement or a named PostgreSQL prepared statement, with its text
 * parameters and its result. A use goes start, bind, execute, then next and the readers: SQLite
 * runs the query on its first step, while PostgreSQL fetches the whole result at execute and walks
 * it by row index. BareBalance builds on these to move an account balance and read it back.
 */
#include "bench/support/BareSql.h"

#include "foundation/logic/database/GbkCollation.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/Tdata.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>

namespace {

// PostgreSQL type oids of the columns read as numbers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Bool counts as an integer, its text 't' or 'f' handled in integer(); any other oid, known or
// not, is read as text.
char kindOfType(Oid type)
{
    switch (type) {
    case kBool:
    case kInt8:
    case kInt2:
    case kInt4:
        return 'i';
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return 'r';
    default:
        return 't';
    }
}

// "?" outside quotes numbered "$1", "$2"… as libpq reads them.
QString numbered(const QString &sql)
{
    // Counting restarts at 1 on each call, and a '?' inside single or double quotes is kept:
    // "select ? where a='?' and b=?" becomes "select $1 where a='?' and b=$2".
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

// The first schedstat field is the process's time on the CPU in nanoseconds; 0 comes back for no
// pid (a SQLite connection) or an unreadable file, and the pid is looked up in this machine's
// /proc.
qint64 serverProcessCpuNs(int pid)
{
    if (pid <= 0) return 0;
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readLine().split(' ').value(0).toLongLong();
}

BareDb::BareDb(const DataSource &source)
{
    if (source.isServer()) {
        const QByteArray host = source.host.toUtf8(), port = QByteArray::number(source.port),
                         name = source.database.toUtf8(), user = source.user.toUtf8();
        const char *keys[] = {"host", "port", "dbname", "user", nullptr};
        const char *values[] = {host.constData(), port.constData(), name.constData(), user.constData(), nullptr};
        m_pg = PQconnectdbParams(keys, values, 0);
        if (PQstatus(m_pg) != CONNECTION_OK) fail(QStringLiteral("connect"));
        m_backendPid = PQbackendPID(m_pg);
        return;
    }
    // one thread uses the connection: no lock around each call, as the program's connection (Qt's driver) opens it
    if (sqlite3_open_v2(source.file.toUtf8().constData(), &m_sqlite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        fail(QStringLiteral("open ") + source.file);
    // A write that meets a locked file waits up to ten seconds before failing.
    sqlite3_busy_timeout(m_sqlite, 10000);
    // the page cache a careful engineer gives a large file, as the program's connection has it
    run(QStringLiteral("pragma cache_size=-%1").arg(cacheKibibytes(source.file)));
    // names are ordered as the program's connection orders them
    registerGbkCollation(m_sqlite);
}

// Statements deallocate through m_db->m_pg, so every BareStatement must be destroyed before the
// BareDb it came from.
BareDb::~BareDb()
{
    if (m_pg) PQfinish(m_pg);
    if (m_sqlite) sqlite3_close_v2(m_sqlite);
}

// qFatal ends the run, so callers go on as if every call had succeeded; the message is libpq's
// when connected to a server, SQLite's otherwise.
void BareDb::fail(const QString &what) const
{
    qFatal("bare SQL: %s: %s", qPrintable(what), m_pg ? PQerrorMessage(m_pg) : sqlite3_errmsg(m_sqlite));
}

BareStatement BareDb::prepare(const QString &sql)
{
    BareStatement s;
    s.m_db = this;
    if (m_pg) {
        // The SQL is first translated to PostgreSQL's dialect, then its '?' marks numbered.
        const QByteArray text = numbered(SqlDialect(DataSource::Engine::PostgreSQL).translate(sql)).toUtf8();
        // A per-connection counter names statements bare1, bare2 and so on, so names never clash
        // on one connection.
        s.m_name = "bare" + std::to_string(++m_statements);
        PGresult *r = PQprepare(m_pg, s.m_name.c_str(), text.constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(sql);
        PQclear(r);
        // The parameter count from the description sizes the value strings, all marked null until
        // bound.
        r = PQdescribePrepared(m_pg, s.m_name.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(sql);
        s.m_values.resize(size_t(PQnparams(r)));
        s.m_null.assign(size_t(PQnparams(r)), 1);
        PQclear(r);
        return s;
    }
    const QByteArray text = sql.toUtf8();
    // PERSISTENT tells SQLite the statement will be reused many times.
    if (sqlite3_prepare_v3(m_sqlite, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s.m_stmt,
                           nullptr) != SQLITE_OK)
        fail(sql);
    return s;
}

// Rows a query returns are dropped; only failure counts.
void BareDb::run(const QString &sql)
{
    if (m_pg) {
        PGresult *r = PQexec(m_pg, SqlDialect(DataSource::Engine::PostgreSQL).translate(sql).toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(sql);
        return;
    }
    if (sqlite3_exec(m_sqlite, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

void BareDb::begin()
{
    // begin immediate takes SQLite's write lock at once instead of at the first write.
    run(m_pg ? QStringLiteral("begin") : QStringLiteral("begin immediate"));
}

void BareDb::commit()
{
    // a statement left on a row (a read of one row, an update … returning) is let go first, as SQLite asks
    if (m_sqlite)
        for (sqlite3_stmt *s = sqlite3_next_stmt(m_sqlite, nullptr); s; s = sqlite3_next_stmt(m_sqlite, s))
            if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
    run(QStringLiteral("commit"));
}

void BareDb::rollback()
{
    run(QStringLiteral("rollback"));
}

// The statement is finalized or deallocated on return, so each call pays a fresh prepare.
int BareDb::rowsOnce(const QString &sql, const QVariantList &values)
{
    BareStatement s = prepare(sql);
    s.queryList(values);
    return s.readRows(INT_MAX);
}

BareStatement BareDb::prepareFirstRows(const QString &sql, int rows)
{
    // Only the server gets a limit, one more than asked (50 gives limit 51), since PostgreSQL
    // fetches the whole result at execute while SQLite steps on demand.
    return prepare(isServer() ? sql + QStringLiteral(" limit %1").arg(rows + 1) : sql);
}

qint64 BareDb::serverCpuNs() const
{
    return serverProcessCpuNs(m_backendPid);
}

BareStatement::BareStatement(BareStatement &&other) noexcept
{
    *this = std::move(other);
}

BareStatement &BareStatement::operator=(BareStatement &&other) noexcept
{
    if (this == &other) return *this;
    // Releases this statement's own handles first; the source's handles are nulled and its name
    // cleared, so its destructor neither finalizes nor deallocates.
    this->~BareStatement();
    m_db = std::exchange(other.m_db, nullptr);
    m_stmt = std::exchange(other.m_stmt, nullptr);
    m_step = other.m_step;
    m_name = std::move(other.m_name);
    other.m_name.clear();
    m_values = std::move(other.m_values);
    m_null = std::move(other.m_null);
    m_result = std::exchange(other.m_result, nullptr);
    m_row = other.m_row;
    m_kinds = std::move(other.m_kinds);
    return *this;
}

BareStatement::~BareStatement()
{
    clearResult();
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    // Only a named server statement with its connection still set is deallocated; the reply is
    // ignored.
    if (m_db && m_db->m_pg && !m_name.empty()) {
        PGresult *r = PQexec(m_db->m_pg, ("deallocate " + m_name).c_str());
        PQclear(r);
    }
    m_name.clear();
}

void BareStatement::clearResult()
{
    if (m_result) PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

// SQLite's reset keeps earlier bindings, while on PostgreSQL every parameter goes back to null, so
// one left unbound this time is sent as NULL.
void BareStatement::start()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        m_step = 0;
        return;
    }
    clearResult();
    m_null.assign(m_null.size(), 1);
}

void BareStatement::execute()
{
    // PostgreSQL gets every parameter as text, a null flag turning into a null pointer.
    if (m_stmt) return; // SQLite runs on the first step
    std::vector<const char *> values(m_values.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = m_null[i] ? nullptr : m_values[i].c_str();
    m_result = PQexecPrepared(m_db->m_pg, m_name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) m_db->fail(QString::fromStdString(m_name));
    // Column kinds are worked out from the first result only and kept for every later run of the
    // statement.
    if (m_kinds.empty()) {
        m_kinds.resize(size_t(PQnfields(m_result)));
        for (int c = 0; c < PQnfields(m_result); ++c)
            m_kinds[size_t(c)] = kindOfType(PQftype(m_result, c));
    }
}

BareStatement &BareStatement::queryList(const QVariantList &values)
{
    start();
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    execute();
    return *this;
}

bool BareStatement::next()
{
    if (m_stmt) {
        m_step = sqlite3_step(m_stmt);
        if (m_step == SQLITE_ROW) return true;
        if (m_step != SQLITE_DONE) m_db->fail(QString::fromUtf8(sqlite3_sql(m_stmt)));
        return false;
    }
    // clearResult sets m_row to -1, so the first call moves to row 0 and stops once the row count
    // is reached.
    return m_result && ++m_row < PQntuples(m_result);
}

// Each cell is read in its own type and passed to DoNotOptimize, so reading is timed without
// keeping anything; reading stops at the limit or at the last row.
int BareStatement::readRows(int limit)
{
    int rows = 0;
    const int n = columns();
    while (rows < limit && next()) {
        for (int c = 0; c < n; ++c) {
            if (m_stmt) {
                switch (sqlite3_column_type(m_stmt, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(m_stmt, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(m_stmt, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(m_stmt, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(m_stmt, c));
                }
                continue;
            }
            if (PQgetisnull(m_result, m_row, c)) continue;
            switch (m_kinds[size_t(c)]) {
            case 'i':
                benchmark::DoNotOptimize(integer(c));
                break;
            case 'r':
                benchmark::DoNotOptimize(real(c));
                break;
            default:
                benchmark::DoNotOptimize(PQgetvalue(m_result, m_row, c));
                benchmark::DoNotOptimize(PQgetlength(m_result, m_row, c));
            }
        }
        ++rows;
    }
    return rows;
}

// On SQLite each cell is copied; text and blobs go into m_keptBytes, with offset above and length
// below: 5 bytes after 12 already kept give bits 12<<32|5.
int BareStatement::keepRows(int limit)
{
    if (m_stmt) {
        m_keptCells.clear();
        m_keptBytes.clear();
        const int n = columns();
        int rows = 0;
        while (rows < limit && next()) {
            for (int c = 0; c < n; ++c) {
                KeptCell cell{sqlite3_column_type(m_stmt, c), 0};
                switch (cell.type) {
                case SQLITE_INTEGER:
                    cell.bits = quint64(sqlite3_column_int64(m_stmt, c));
                    break;
                case SQLITE_FLOAT:
                    cell.bits = std::bit_cast<quint64>(sqlite3_column_double(m_stmt, c));
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
                    const int length = sqlite3_column_bytes(m_stmt, c);
                    cell.bits = quint64(m_keptBytes.size()) << 32 | quint32(length);
                    m_keptBytes.insert(m_keptBytes.end(), bytes, bytes + length);
                }
                }
                m_keptCells.push_back(cell);
            }
            ++rows;
        }
        benchmark::DoNotOptimize(m_keptCells.data());
        benchmark::DoNotOptimize(m_keptBytes.data());
        return rows;
    }
    // PostgreSQL rows already sit in the result, so only the index moves: 10 rows, m_row -1 and
    // limit 4 keep 4 and leave m_row at 3.
    if (!m_result) return 0;
    const int kept = std::min(limit, PQntuples(m_result) - (m_row + 1));
    m_row += kept;
    return kept;
}

int BareStatement::columns() const
{
    // Before a PostgreSQL result exists there are 0 columns.
    return m_stmt ? sqlite3_column_count(m_stmt) : m_result ? PQnfields(m_result) : 0;
}

bool BareStatement::isNull(int column) const
{
    return m_stmt ? sqlite3_column_type(m_stmt, column) == SQLITE_NULL : PQgetisnull(m_result, m_row, column);
}

bool BareStatement::isText(int column) const
{
    if (m_stmt) return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
    return !PQgetisnull(m_result, m_row, column) && m_kinds[size_t(column)] == 't';
}

// PostgreSQL values arrive as text: 't' is 1, 'f' is 0, "42" is 42, and parsing stops at a
// non-digit, so "3.5" gives 3 and unreadable text 0.
qint64 BareStatement::integer(int column) const
{
    if (m_stmt) return sqlite3_column_int64(m_stmt, column);
    const char *v = PQgetvalue(m_result, m_row, column);
    if (*v == 't') return 1;
    if (*v == 'f') return 0;
    qint64 n = 0;
    std::from_chars(v, v + PQgetlength(m_result, m_row, column), n);
    return n;
}

double BareStatement::real(int column) const
{
    if (m_stmt) return sqlite3_column_double(m_stmt, column);
    const char *v = PQgetvalue(m_result, m_row, column);
    double x = 0;
    std::from_chars(v, v + PQgetlength(m_result, m_row, column), x);
    return x;
}

QByteArray BareStatement::text(int column) const
{
    if (m_stmt)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                       sqlite3_column_bytes(m_stmt, column));
    return QByteArray::fromRawData(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

QString BareStatement::string(int column) const
{
    return QString::fromUtf8(text(column));
}

qint64 BareStatement::changes() const
{
    // SQLite's count is the connection's latest change; PostgreSQL's comes from the command tag,
    // an empty tag giving 0.
    if (m_stmt) return sqlite3_changes64(sqlite3_db_handle(m_stmt));
    return m_result ? std::strtoll(PQcmdTuples(m_result), nullptr, 10) : 0;
}

void BareStatement::bind(int index, qint64 value)
{
    if (m_stmt) {
        sqlite3_bind_int64(m_stmt, index, value);
        return;
    }
    // The 1-based index matches SQLite's; the text goes to slot index-1, and 24 bytes hold any
    // 64-bit integer.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_values[size_t(index - 1)].assign(buffer, end);
    m_null[size_t(index - 1)] = 0;
}

void BareStatement::bind(int index, double value)
{
    if (m_stmt) {
        sqlite3_bind_double(m_stmt, index, value);
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    m_values[size_t(index - 1)].assign(buffer, end);
    m_null[size_t(index - 1)] = 0;
}

void BareStatement::bind(int index, const char *utf8)
{
    if (m_stmt) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go after the
        // call.
        sqlite3_bind_text(m_stmt, index, utf8, -1, SQLITE_TRANSIENT);
        return;
    }
    m_values[size_t(index - 1)].assign(utf8);
    m_null[size_t(index - 1)] = 0;
}

void BareStatement::bind(int index, const QByteArray &utf8)
{
    if (m_stmt) {
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    m_values[size_t(index - 1)].assign(utf8.constData(), size_t(utf8.size()));
    m_null[size_t(index - 1)] = 0;
}

void BareStatement::bind(int index, const QString &text)
{
    bind(index, text.toUtf8());
}

void BareStatement::bind(int index, const BareBlob &blob)
{
    if (m_stmt) {
        sqlite3_bind_blob(m_stmt, index, blob.bytes.constData(), int(blob.bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    // bytea in its text form
    m_values[size_t(index - 1)] = "\\x" + blob.bytes.toHex().toStdString();
    m_null[size_t(index - 1)] = 0;
}

void BareStatement::bind(int index, const QVariant &value)
{
    if (value.isNull() && value.typeId() != QMetaType::QString) return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::QString:
        return bind(index, value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bind(index, value.toLongLong());
    default:
        return bind(index, value.toDouble());
    }
}

void BareStatement::bindNull(int index)
{
    if (m_stmt) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    // The slot's old text stays but is not sent while the flag is set.
    m_null[size_t(index - 1)] = 1;
}

// On a server the update hands back the new balance in one round trip; on SQLite a separate select
// reads it; round keeps two decimals, so 10.5 plus 0.333 gives 10.83.
BareBalance::BareBalance(BareDb &db) : m_returning(db.isServer())
{
    const QString update =
        QStringLiteral("update 银行帐户表 set 期未额=round(cast(期未额+? as numeric),2) where 账户名称=?");
    m_update = db.prepare(m_returning ? update + QStringLiteral(" returning 期未额") : update);
    if (!m_returning) m_read = db.prepare(QStringLiteral("select 期未额 from 银行帐户表 where 账户名称=?"));
}

double BareBalance::move(const QByteArray &account, double amount)
{
    // On SQLite the select runs only after the update changed exactly one row; no row read back
    // ends the run with qFatal.
    BareStatement &read = m_returning ? m_update : m_read;
    if (m_returning)
        m_update.query(amount, account);
    else if (m_update.exec(amount, account) == 1)
        m_read.query(account);
    if (!read.next()) qFatal("bare SQL: no account %s", account.constData());
    const double reached = read.real(0);
    read.reset();
    return reached;
}
