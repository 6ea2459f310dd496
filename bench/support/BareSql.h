#pragma once

#include "foundation/logic/database/DataSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

class BareDb;

// Bytes bound as a blob (a sort key), not as text.
struct BareBlob {
    QByteArray bytes;
};

// The hand-written side of a measurement: a statement prepared once on the bare connection (the sqlite3 C API,
// or libpq's prepared statements on the server), run many times with values bound by position in their own types,
// every cell read in its own type. A statement that does not prepare or run stops the program.
class BareStatement {
  public:
    BareStatement() = default;
    BareStatement(BareStatement &&other) noexcept;
    BareStatement &operator=(BareStatement &&other) noexcept;
    BareStatement(const BareStatement &) = delete;
    BareStatement &operator=(const BareStatement &) = delete;
    ~BareStatement();

    // Binds the values and runs the statement; its rows are then read with next().
    template <class... Values> BareStatement &query(const Values &...values)
    {
        start();
        int index = 0;
        (bind(++index, values), ...);
        execute();
        return *this;
    }
    // Runs with values of a list (texts as text, whole numbers as integers, the rest as reals, null as null).
    BareStatement &queryList(const QVariantList &values);
    // Runs a writing statement with values of a list to its end; the rows it changed.
    qint64 execList(const QVariantList &values)
    {
        queryList(values);
        while (next()) {
        }
        return changes();
    }
    // Runs a writing statement to its end; the rows it changed.
    template <class... Values> qint64 exec(const Values &...values)
    {
        query(values...);
        while (next()) {
        }
        return changes();
    }
    // Runs a writing statement with the values bound one by one since reset() (a statement of many rows).
    qint64 execBound()
    {
        execute();
        while (next()) {
        }
        return changes();
    }
    // Whether the statement gives a row (a right, a test of existence); the statement is let go at once.
    template <class... Values> bool found(const Values &...values)
    {
        query(values...);
        const bool row = next();
        reset();
        return row;
    }
    // Runs and reads every cell of at most `limit` rows in its own type; the rows read.
    template <class... Values> int rows(const Values &...values)
    {
        query(values...);
        return readRows(INT_MAX);
    }
    int readRows(int limit);
    // At most `limit` more rows kept as a list keeps them until they are shown: SQLite's copied out as they are
    // stepped (the statement moves on), each number by value and each text's bytes into one buffer, both reused
    // from run to run; the server's kept in the result as they came, nothing read. The rows.
    int keepRows(int limit);

    bool next();
    // Lets go of the rows (the statement stays prepared): what a careful engineer does once a row is read.
    void reset() { start(); }
    int columns() const;
    bool isNull(int column) const;
    bool isText(int column) const; // a text value (not a number, a blob or null)
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray text(int column) const; // the UTF-8 bytes, not copied: valid until the next row
    QByteArray bytes(int column) const { return QByteArray(text(column).constData(), text(column).size()); } // a copy
    QString string(int column) const;
    // Rows changed by the last run of a writing statement.
    qint64 changes() const;

    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, qint64 value);
    void bind(int index, double value);
    void bind(int index, const char *utf8);
    void bind(int index, const QByteArray &utf8);
    void bind(int index, const QString &text);
    void bind(int index, const BareBlob &blob);
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bind(int index, const std::optional<double> &value) { value ? bind(index, *value) : bindNull(index); }
    // Binds the values in turn from parameter `first` on (one row of a statement of many rows).
    template <class... Values> void bindFrom(int first, const Values &...values)
    {
        int index = first - 1;
        (bind(++index, values), ...);
    }

  private:
    friend class BareDb;
    void start();
    void execute();
    void clearResult();

    BareDb *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_step = 0; // SQLite: the last sqlite3_step result
    // PostgreSQL: the prepared statement's name, its values as text, the result and the row read
    std::string m_name;
    std::vector<std::string> m_values;
    std::vector<char> m_null;
    pg_result *m_result = nullptr;
    int m_row = -1;
    std::vector<char> m_kinds; // per column: 'i' integer, 'r' real, 't' text
    // SQLite rows kept by keepRows(), per cell its type and 64 bits: an integer, a real's bits, or a text's offset
    // in m_keptBytes (high half) and length
    struct KeptCell {
        int type;
        quint64 bits;
    };
    std::vector<KeptCell> m_keptCells;
    std::vector<char> m_keptBytes;
};

// The bare connection to a benchmark's set: sqlite3 on the file (with the GBK collation, as the program's
// connection has it), or libpq on the server database.
class BareDb {
  public:
    explicit BareDb(const DataSource &source);
    ~BareDb();
    BareDb(const BareDb &) = delete;
    BareDb &operator=(const BareDb &) = delete;

    bool isServer() const { return m_pg != nullptr; }
    // `sql` as SQLite reads it, "?" for each value; on the server translated as the program's dialect does.
    BareStatement prepare(const QString &sql);
    // A list's first screen of `rows` rows: SQLite steps the statement as far as read; the server, which sends a
    // statement's whole result, is asked for those rows only (one more, as the list asks whether it goes on).
    BareStatement prepareFirstRows(const QString &sql, int rows);
    // Runs a statement without values and without rows (begin, commit, pragma, analyze).
    void run(const QString &sql);
    void begin(); // takes the write lock at once on SQLite
    void commit();
    void rollback();
    // Prepared, run with `values`, every cell read; for set-up work, not for the timed loop.
    int rowsOnce(const QString &sql, const QVariantList &values = {});
    // CPU time the server spent on this connection so far, in nanoseconds (0 on SQLite).
    qint64 serverCpuNs() const;

    sqlite3 *sqliteHandle() const { return m_sqlite; }
    pg_conn *pgHandle() const { return m_pg; }

  private:
    friend class BareStatement;
    [[noreturn]] void fail(const QString &what) const;

    sqlite3 *m_sqlite = nullptr;
    pg_conn *m_pg = nullptr;
    int m_backendPid = 0;
    int m_statements = 0;
};

// Nanoseconds of CPU a server process has used (its scheduler statistics), 0 when unknown.
qint64 serverProcessCpuNs(int pid);

// Rows written into a table as a careful engineer writes many: on the server a hundred rows to a statement (one
// insert prepared once, the last rows through its one-row form), on SQLite a row a step (fastest there). `bind`
// binds one row's `width` values from parameter `first` on.
template <class Row> class BareInsert {
  public:
    using Bind = std::function<void(BareStatement &, int first, const Row &)>;
    BareInsert(BareDb &db, const QString &table, const QString &columns, int width, Bind bind)
        : m_width(width), m_perStatement(db.isServer() ? 100 : 1), m_bind(std::move(bind))
    {
        const auto insert = [&](int rows) {
            QStringList marks(width, QStringLiteral("?"));
            const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            QStringList values(rows, row);
            return db.prepare(
                QStringLiteral("insert into %1(%2) values %3").arg(table, columns, values.join(QLatin1Char(','))));
        };
        m_many = insert(m_perStatement);
        if (m_perStatement > 1) m_one = insert(1);
        m_rows.reserve(size_t(m_perStatement));
    }
    void add(Row row)
    {
        m_rows.push_back(std::move(row));
        if (int(m_rows.size()) < m_perStatement) return;
        write(m_many, 0, m_rows.size());
        m_rows.clear();
    }
    // Writes the rows still held.
    void finish()
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            write(m_perStatement > 1 ? m_one : m_many, i, i + 1);
        m_rows.clear();
    }

  private:
    void write(BareStatement &insert, size_t from, size_t to)
    {
        insert.reset();
        for (size_t i = from; i < to; ++i)
            m_bind(insert, int(i - from) * m_width + 1, m_rows[i]);
        insert.execBound();
    }

    int m_width;
    int m_perStatement;
    Bind m_bind;
    std::vector<Row> m_rows;
    BareStatement m_many, m_one;
};

// An account's balance moved by a signed amount, rounded to the cent, and the balance it reached: on the server one
// update … returning (one round trip), on SQLite the update and a read (faster there than returning).
class BareBalance {
  public:
    explicit BareBalance(BareDb &db);
    double move(const QByteArray &account, double amount);

  private:
    bool m_returning;
    BareStatement m_update, m_read;
};
