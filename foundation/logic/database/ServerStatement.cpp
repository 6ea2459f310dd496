#include "foundation/logic/database/ServerStatement.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Utf8Text.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QTime>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

using Kind = ServerRows::Kind;

// The type Qt's driver gives a column of this type (its OIDs as the server's catalogue numbers them).
Kind kindOf(Oid type)
{
    switch (type) {
    case 16:
        return Kind::Bool;
    case 20:
        return Kind::LongLong;
    case 21:   // int2
    case 23:   // int4
    case 24:   // regproc
    case 28:   // xid
    case 29:   // cid
    case 2278: // what the driver takes for oid
        return Kind::Int;
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return Kind::Double;
    case 702:  // abstime
    case 703:  // reltime
    case 1082: // date
        return Kind::Date;
    case 1083: // time
    case 1266: // timetz
        return Kind::Time;
    case 1114: // timestamp
    case 1184: // timestamptz
        return Kind::DateTime;
    case 17:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

QVariant nullOf(Kind kind)
{
    switch (kind) {
    case Kind::Bool:
        return QVariant(QMetaType::fromType<bool>());
    case Kind::Int:
        return QVariant(QMetaType::fromType<int>());
    case Kind::LongLong:
        return QVariant(QMetaType::fromType<qlonglong>());
    case Kind::Double:
        return QVariant(QMetaType::fromType<double>());
    case Kind::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case Kind::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case Kind::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case Kind::Bytes:
        return QVariant(QMetaType::fromType<QByteArray>());
    case Kind::Text:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

template <typename Number> bool parse(const char *text, int length, Number &out)
{
    const char *end = text + length;
    const std::from_chars_result read = std::from_chars(text, end, out);
    return read.ec == std::errc() && read.ptr == end;
}

// The form the server writes most numbers in, "[-]digits[.digits]" with at most 15 digits: the digits as a whole
// number and one division by a power of ten, both exact, so the one rounding gives what from_chars gives.
bool parseShortDecimal(const char *text, const char *end, double &out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text != end && *text == '-';
    if (negative) ++text;
    if (text == end || end - text > 16) return false;
    quint64 digits = 0;
    const char *point = nullptr;
    for (const char *p = text; p != end; ++p) {
        const unsigned digit = unsigned(*p) - unsigned('0');
        if (digit < 10)
            digits = digits * 10 + digit;
        else if (*p == '.' && !point)
            point = p;
        else
            return false;
    }
    const qsizetype count = (end - text) - (point ? 1 : 0);
    if (count == 0 || count > 15) return false;
    const double value = point ? double(digits) / kPowers[end - point - 1] : double(digits);
    out = negative ? -value : value;
    return true;
}

bool parse(const char *text, int length, double &out)
{
    return parseShortDecimal(text, text + length, out) || parse<double>(text, length, out);
}

QVariant doubleOf(const char *text, int length)
{
    double value = 0;
    if (parse(text, length, value)) return value;
    // the server's words for the values without digits
    if (qstricmp(text, "NaN") == 0) return std::numeric_limits<double>::quiet_NaN();
    if (qstricmp(text, "Infinity") == 0) return std::numeric_limits<double>::infinity();
    if (qstricmp(text, "-Infinity") == 0) return -std::numeric_limits<double>::infinity();
    return QVariant();
}

// "yyyy-mm-dd" read directly; any other form (a date before Christ, infinity) as Qt reads it.
QDate dateOf(const char *text, int length)
{
    const auto digits = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    if (length == 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0) return QDate(year, month, day);
    }
    if (length == 0) return QDate();
    return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

QVariant dateTimeOf(const char *text, int length)
{
    if (length < 10) return QDateTime();
    QString value = QString::fromLatin1(text, length);
    // an offset in whole hours ("+08") gets its minutes, which Qt's ISO reading needs
    const QChar sign = value.at(value.size() - 3);
    if (sign == u'-' || sign == u'+') value += QLatin1String(":00");
    return QDateTime::fromString(value, Qt::ISODate).toLocalTime();
}

QVariant bytesOf(const char *text)
{
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return out;
}

bool nullValue(const QVariant &value)
{
    if (value.isNull()) return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

QByteArray shortest(double value)
{
    if (std::isnan(value)) return QByteArrayLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, written.ptr - buffer);
}

// A bound value as the text the server reads for its parameter: what Qt's driver writes into its EXECUTE (a
// date-time as the instant in UTC, bytes in the hex form).
QByteArray textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->toUtf8();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return shortest(value.toDouble());
    case QMetaType::QByteArray:
        return QByteArrayLiteral("\\x") + static_cast<const QByteArray *>(value.constData())->toHex();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ")).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

} // namespace

ServerRows::ServerRows(PGresult *result) : m_result(result), m_size(PQntuples(result))
{
    const int columns = PQnfields(result);
    m_kinds.reserve(columns);
    for (int c = 0; c < columns; ++c)
        m_kinds << kindOf(PQftype(result, c));
}

int ServerRows::changed() const
{
    return m_result ? atoi(PQcmdTuples(m_result)) : 0;
}

ServerRows::ServerRows(ServerRows &&other) noexcept
    : m_result(std::exchange(other.m_result, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_kinds(std::move(other.m_kinds))
{}

ServerRows &ServerRows::operator=(ServerRows &&other) noexcept
{
    if (this != &other) {
        if (m_result) PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_kinds = std::move(other.m_kinds);
    }
    return *this;
}

ServerRows::~ServerRows()
{
    if (m_result) PQclear(m_result);
}

QStringList ServerRows::names() const
{
    QStringList out;
    for (int c = 0; c < columns(); ++c)
        out << QString::fromUtf8(PQfname(m_result, c));
    return out;
}

QSqlRecord ServerRows::record() const
{
    QSqlRecord out;
    for (int c = 0; c < columns(); ++c) {
        QSqlField field(QString::fromUtf8(PQfname(m_result, c)), nullOf(m_kinds.at(c)).metaType());
        // the length and precision as Qt's driver reads them from the size and modifier
        const Oid type = PQftype(m_result, c);
        int length = PQfsize(m_result, c);
        int precision = PQfmod(m_result, c);
        constexpr int header = 4; // of a value of variable length
        if (type == 1114 || type == 1184) {
            precision = 3;
        } else if (type == 1700) {
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - header) & 0xffff;
            }
        } else if (type == 1560 || type == 1562) { // bit, varbit
            length = precision;
            precision = -1;
        } else if (length == -1 && precision >= header) {
            length = precision - header;
            precision = -1;
        }
        field.setLength(length);
        field.setPrecision(precision);
        out.append(field);
    }
    return out;
}

bool ServerRows::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column);
}

QByteArrayView ServerRows::text(int row, int column) const
{
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

std::optional<QByteArrayView> ServerRows::textOrNull(int row, int column) const
{
    const char *text = PQgetvalue(m_result, row, column);
    const int length = PQgetlength(m_result, row, column);
    // a null is sent without bytes
    if (length == 0 && PQgetisnull(m_result, row, column)) return std::nullopt;
    return QByteArrayView(text, length);
}

std::optional<double> ServerRows::number(int row, int column) const
{
    const Kind kind = m_kinds.at(column);
    if (kind != Kind::Double && kind != Kind::Int && kind != Kind::LongLong) return {};
    const char *text = PQgetvalue(m_result, row, column);
    const int length = PQgetlength(m_result, row, column);
    if (length == 0) return {}; // a null (no number is sent without digits)
    if (kind == Kind::Int) {
        qlonglong n = 0; // as value() gives it: an int
        if (!parse(text, length, n)) return {};
        return double(int(n));
    }
    double value = 0;
    if (!parse(text, length, value)) return {};
    return value;
}

QVariant ServerRows::value(int row, int column) const
{
    const Kind kind = m_kinds.at(column);
    if (PQgetisnull(m_result, row, column)) return nullOf(kind);
    const char *text = PQgetvalue(m_result, row, column);
    const int length = PQgetlength(m_result, row, column);
    switch (kind) {
    case Kind::Text:
        return utf8::decode(text, length);
    case Kind::Int: {
        qlonglong n = 0; // wider than int, as atoi reads an oid past int's range
        return parse(text, length, n) ? int(n) : atoi(text);
    }
    case Kind::LongLong: {
        // Qt's driver reads a number without a sign as unsigned
        if (text[0] == '-') {
            qlonglong n = 0;
            return parse(text, length, n) ? n : qlonglong(0);
        }
        qulonglong n = 0;
        return parse(text, length, n) ? n : qulonglong(0);
    }
    case Kind::Double:
        return doubleOf(text, length);
    case Kind::Bool:
        return text[0] == 't';
    case Kind::Date:
        return dateOf(text, length);
    case Kind::Time:
        return length == 0 ? QTime() : QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case Kind::DateTime:
        return dateTimeOf(text, length);
    case Kind::Bytes:
        return bytesOf(text);
    }
    return QVariant();
}

double ServerRows::real(int row, int column) const
{
    // a number straight from its digits; anything else (a null, another type, NaN) as its value reads
    if (const std::optional<double> n = number(row, column)) return *n;
    return value(row, column).toDouble();
}

QString ServerRows::string(int row, int column) const
{
    if (m_kinds.at(column) != Kind::Text || PQgetisnull(m_result, row, column)) return value(row, column).toString();
    return utf8::decode(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

ServerStatement::ServerStatement(PGconn *connection, QByteArray name, QString text)
    : m_connection(connection), m_name(std::move(name)), m_text(std::move(text))
{}

QString ServerStatement::numbered(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote; // the quote that ends the literal or name being read, null outside one
    int next = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++next);
        } else {
            if (c == u'\'' || c == u'"' || c == u'`') quote = c;
            out += c;
        }
    }
    return out;
}

AppError ServerStatement::failure(PGresult *result, const char *what) const
{
    // worded as a failure through Qt's driver would be, with the server's SQLSTATE: none when no answer of the server
    // came (no result, or libpq's own failure), which statementError says as a lost connection
    const QString state = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString text = QString::fromUtf8(PQerrorMessage(m_connection));
    if (!state.isEmpty()) text += QStringLiteral("(%1)").arg(state);
    const QSqlError error(QStringLiteral("QPSQL: ") + QLatin1String(what), text, QSqlError::StatementError, state);
    return statementError(m_text, error, DataSource::Engine::PostgreSQL);
}

Result<void> ServerStatement::prepare()
{
    const QByteArray text = m_text.toUtf8();
    PGresult *result = PQprepare(m_connection, m_name.constData(), text.constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        const AppError e = failure(result, "Unable to prepare statement");
        PQclear(result);
        return e;
    }
    PQclear(result);
    return {};
}

Result<ServerRows> ServerStatement::run(const QVariantList &values, QByteArray *state) const
{
    return execute(values, false, state);
}

Result<ServerRows> ServerStatement::runOnce(const QVariantList &values) const
{
    return execute(values, true, nullptr);
}

Result<ServerRows> ServerStatement::execute(const QVariantList &values, bool once, QByteArray *state) const
{
    QList<QByteArray> texts(values.size());
    QList<const char *> pointers(values.size(), nullptr);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant value = bindable(values.at(i));
        if (nullValue(value)) continue;
        texts[i] = textOf(value);
        pointers[i] = texts.at(i).constData();
    }
    PGresult *result = once ? PQexecParams(m_connection, m_text.toUtf8().constData(), int(values.size()), nullptr,
                                           pointers.constData(), nullptr, nullptr, 0)
                            : PQexecPrepared(m_connection, m_name.constData(), int(values.size()), pointers.constData(),
                                             nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return ServerRows(result);
    if (state && result) *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const AppError e = failure(result, "Unable to create query");
    PQclear(result);
    return e;
}

bool serverConnectionLost(PGconn *connection)
{
    if (!connection) return false;
    // the server's last message ("terminating connection") may have been read without the end that follows it:
    // reading what came in finds the end
    if (PQstatus(connection) != CONNECTION_BAD) PQconsumeInput(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

PGconn *serverHandle(const QSqlDatabase &db)
{
    return db.isValid() ? serverHandle(db.driver()) : nullptr;
}

PGconn *serverHandle(const QSqlDriver *driver)
{
    if (!driver) return nullptr;
    const QVariant handle = driver->handle();
    // the driver names the type by libpq's struct
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

bool serverIdle(PGconn *connection)
{
    PGTransactionStatusType status = PQtransactionStatus(connection);
    if (status == PQTRANS_ACTIVE) {
        // Qt's driver takes a statement's last result, not the end that follows it: the input already received
        // says whether the statement is over (what a query still on its rows has next is one more row)
        if (!PQconsumeInput(connection)) return false;
        (void)PQisBusy(connection);
        status = PQtransactionStatus(connection);
    }
    return status == PQTRANS_IDLE || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool serverInTransaction(PGconn *connection)
{
    return PQtransactionStatus(connection) != PQTRANS_IDLE;
}

void deallocate(PGconn *connection, const QList<QByteArray> &names)
{
    QByteArray statements;
    for (const QByteArray &name : names)
        statements += "DEALLOCATE " + name + ';';
    PQclear(PQexec(connection, statements.constData()));
}
