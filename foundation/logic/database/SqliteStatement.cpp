/*
 * Runs SQL on SQLite's native connection handle and returns values in the types Qt's driver would.
 * prepare compiles the text and records, for each column, the null of its declared type and its
 * name without a table prefix. bind rewinds the statement and binds values by position, keeping
 * each text's and blob's bytes in m_bytes because SQLite is told not to copy them. step advances
 * one row, which value, text, real, utf8 and number then read. write chains bind, step and reset
 * for statements that change rows, and failures are worded from the connection's last error.
 */
#include "foundation/logic/database/SqliteStatement.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Utf8Text.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QStringEncoder>

#include <sqlite3.h>

namespace {

// The type Qt's driver gives a column of this declared type.
QVariant nullOfDeclared(const char *declared)
{
    // A missing declared type (an expression column, for which SQLite gives a null pointer)
    // becomes an empty string and so falls through to QString.
    QString type = QString::fromUtf8(declared).toLower();
    // The size is cut off and case ignored: "NUMERIC(10,2)" becomes "numeric" and gives double,
    // and "VARCHAR(20)" becomes "varchar" and gives QString.
    if (const qsizetype bracket = type.indexOf(u'('); bracket >= 0) type.truncate(bracket);
    type = type.trimmed();
    if (type == QLatin1String("integer") || type == QLatin1String("int"))
        return QVariant(QMetaType::fromType<qlonglong>());
    if (type == QLatin1String("double") || type == QLatin1String("float") || type == QLatin1String("real") ||
        type.startsWith(QLatin1String("numeric")))
        return QVariant(QMetaType::fromType<double>());
    if (type == QLatin1String("blob")) return QVariant(QMetaType::fromType<QByteArray>());
    if (type == QLatin1String("boolean") || type == QLatin1String("bool")) return QVariant(QMetaType::fromType<bool>());
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

SqliteStatement::~SqliteStatement()
{
    finalize();
}

Result<void> SqliteStatement::prepare(sqlite3 *db, const QString &sql)
{
    // A statement prepared earlier is released first, so one object can be prepared again with
    // other text.
    finalize();
    m_db = db;
    m_text = sql;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        // The message is read from the connection before finalize puts the object back to
        // unprepared.
        const AppError e = failure();
        finalize();
        return e;
    }
    describeColumns();
    return {};
}

void SqliteStatement::describeColumns()
{
    m_columns = sqlite3_column_count(m_statement);
    m_nulls.clear();
    m_names.clear();
    for (int c = 0; c < m_columns; ++c) {
        m_nulls << nullOfDeclared(sqlite3_column_decltype(m_statement, c));
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement, c));
        // Keeps the part after the last dot: "t.amount" gives "amount", and a name with no dot
        // stays whole because lastIndexOf gives -1.
        m_names << name.mid(name.lastIndexOf(u'.') + 1);
    }
}

Result<void> SqliteStatement::bind(const QVariantList &values)
{
    // SQLite refuses to bind while a statement is mid-run, so it is rewound first.
    sqlite3_reset(m_statement);
    // With fewer values than markers, the markers not bound now are cleared to NULL instead of
    // keeping the previous run's values.
    if (values.size() < sqlite3_bind_parameter_count(m_statement)) sqlite3_clear_bindings(m_statement);
    // The buffers only grow, so a statement bound again and again reuses the same byte arrays.
    if (m_bytes.size() < size_t(values.size())) m_bytes.resize(size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        int bound = SQLITE_OK;
        // A null QString goes on to the text case instead of NULL; any other null value becomes
        // UnknownType.
        switch (v.isNull() && v.typeId() != QMetaType::QString ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: // a null number, date or the like, as the server binds it
            bound = sqlite3_bind_null(m_statement, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            // A bool binds as 1 or 0.
            bound = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            bound = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            QByteArray &kept = m_bytes[size_t(i)];
            // With SQLITE_STATIC, SQLite reads the caller's memory, so the blob is held in m_bytes
            // until this index is bound again.
            kept = *static_cast<const QByteArray *>(v.constData()); // shared, not copied
            bound = sqlite3_bind_blob(m_statement, i + 1, kept.constData(), int(kept.size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::QString: // a null text binds as an empty one, like everywhere else
            bound = bindText(i, *static_cast<const QString *>(v.constData()));
            break;
        default:
            // Other types, such as dates, bind as the text of toString(); a null one binds NULL.
            bound = v.isNull() ? sqlite3_bind_null(m_statement, i + 1) : bindText(i, v.toString());
        }
        // Binding stops at the first failing value; the values before it stay bound.
        if (bound != SQLITE_OK) return failure();
    }
    return {};
}

int SqliteStatement::bindText(int index, QStringView text)
{
    // never a null pointer for a text: SQLite would bind NULL
    if (text.isEmpty()) return sqlite3_bind_text(m_statement, index + 1, "", 0, SQLITE_STATIC);
    // the value's own buffer, its room kept from the last run: no allocation once a text of this size was bound
    QByteArray &kept = m_bytes[size_t(index)];
    // Each UTF-16 unit needs at most 3 UTF-8 bytes (a surrogate pair, 2 units, needs 4): "é" gets
    // 3 bytes of room and is encoded in 2, to which the array is then truncated.
    kept.resize(text.size() * 3);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char *const end = utf8.appendToBuffer(kept.data(), text);
    kept.truncate(end - kept.constData());
    return sqlite3_bind_text(m_statement, index + 1, kept.constData(), int(kept.size()), SQLITE_STATIC);
}

Result<bool> SqliteStatement::step()
{
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW) {
        // SQLite prepares a statement again after another program changed the schema: "select *" may widen
        if (sqlite3_column_count(m_statement) != m_columns) describeColumns();
        return true;
    }
    if (step == SQLITE_DONE) return false;
    // Any other result, such as busy or a constraint failure, is returned as an error.
    return failure();
}

Result<int> SqliteStatement::write(const QVariantList &values)
{
    Result<void> bound = bind(values);
    // A failed bind skips the step and carries its own error.
    Result<bool> row = bound ? step() : Result<bool>(bound.error());
    // a row (a pragma's answer) is let go with the rest
    const int changed = sqlite3_changes(m_db);
    // Reset runs on failure too, so the statement is not left mid-run after write.
    reset();
    if (!row) return row.error();
    return changed;
}

void SqliteStatement::reset()
{
    if (m_statement) sqlite3_reset(m_statement);
}

void SqliteStatement::finalize()
{
    if (m_statement) sqlite3_finalize(m_statement);
    // Nulled so that a later finalize, such as the destructor's, does nothing.
    m_statement = nullptr;
    m_columns = 0;
}

QVariant SqliteStatement::value(int column) const
{
    // SQLite gives a type to each value rather than each column, so the type is looked up for this
    // row's value.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return utf8::decode(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                            sqlite3_column_bytes(m_statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        // A NULL gives the declared type's null, for example a null qlonglong in an INTEGER
        // column.
        return m_nulls.at(column);
    }
}

// The column's value is found once and its type and contents read from it (each sqlite3_column_* call finds it
// again); the statement is used by one thread at a time.
std::optional<QByteArrayView> SqliteStatement::utf8(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    // Nothing is converted: a number or a NULL gives no view, where sqlite3_column_text would turn
    // it into text.
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

std::optional<double> SqliteStatement::number(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        // An integer beyond 2^53 loses precision as a double.
        return double(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        return std::nullopt;
    }
}

QString SqliteStatement::text(int column) const
{
    if (const std::optional<QByteArrayView> bytes = utf8(column)) return utf8::decode(bytes->data(), bytes->size());
    // A number comes back as its decimal text, and a NULL as an empty string.
    return value(column).toString();
}

double SqliteStatement::real(int column) const
{
    if (const std::optional<double> n = number(column)) return *n;
    // A text goes through QVariant: "3.5" gives 3.5, and text that is not a number gives 0.
    return value(column).toDouble();
}

AppError SqliteStatement::failure() const
{
    // worded as a failure through Qt's driver would be
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(m_db)));
    return statementError(m_text, error, DataSource::Engine::SQLite, systemErrorOf(m_db));
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return db.isValid() ? sqliteHandle(db.driver()) : nullptr;
}

sqlite3 *sqliteHandle(const QSqlDriver *driver)
{
    if (!driver) return nullptr;
    const QVariant handle = driver->handle();
    // Only Qt's SQLite driver hands over a handle of this type name; any other driver's handle
    // gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    // The variant holds the pointer itself, which is read out of it.
    return *static_cast<sqlite3 *const *>(handle.constData());
}
