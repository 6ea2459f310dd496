#include "foundation/logic/database/SqlListModel.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/text/Money.h"
#include "foundation/logic/text/Utf8Text.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The rows a view fetches at a time.
constexpr int kBlock = 256;

// Where a statement's own trailing ORDER BY starts (-1: none), and whether it ends in a LIMIT (or an OFFSET or a
// FETCH: rows chosen by the statement itself).
struct StatementTail {
    qsizetype orderAt = -1;
    bool limited = false;
};

StatementTail tailOf(const QString &sql)
{
    int depth = 0;
    QChar quote;
    qsizetype orderAt = -1;
    const QString lower = sql.toLower();
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            quote = ch;
        else if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (i == 0 || !lower.at(i - 1).isLetterOrNumber())) {
            const QStringView word = QStringView(lower).mid(i);
            if (word.startsWith(QLatin1String("limit")) || word.startsWith(QLatin1String("offset")) ||
                word.startsWith(QLatin1String("fetch")))
                return {orderAt, true};
            static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"));
            if (lower.at(i) == QLatin1Char('o') && orderBy.match(QStringView(lower).mid(i)).hasMatch()) orderAt = i;
        }
    }
    return {orderAt, false};
}

// The statement without its own trailing ORDER BY (which a new order replaces), so that the list's index can
// still serve the new order. Statements with a LIMIT keep theirs: there the order chooses the rows.
QString withoutOwnOrder(const QString &sql)
{
    const StatementTail tail = tailOf(sql);
    return tail.limited || tail.orderAt < 0 ? sql : sql.left(tail.orderAt);
}

QString trimmedStatement(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

// The rows read so far, compact: one cell per value (a number, or a text's place among the UTF-8 bytes kept),
// and what reads the next ones.
class SqlListModel::Reader {
  public:
    virtual ~Reader()
    {
        FreeBlocks &kept = freeBlocks();
        for (std::unique_ptr<Cell[]> &cells : m_cells)
            if (kept.cells.size() < kKeptBlocks) kept.cells.push_back(std::move(cells));
        for (TextBlock &texts : m_texts)
            if (kept.texts.size() < kKeptBlocks && texts.capacity == kTextBlock) {
                texts.used = 0;
                kept.texts.push_back(std::move(texts));
            }
    }
    // Reads up to `count` more rows (all that are left when count < 0); the rows read.
    virtual Result<int> read(int count) = 0;
    virtual bool more() const = 0;
    // Lets go of the statement: no more rows come.
    virtual void release() = 0;

    virtual int rows() const { return cellRows(); }
    int columns() const { return m_columns; }
    virtual QVariant value(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= rows() || column >= m_columns) return {};
        return cellValue(size_t(row), column);
    }
    // A number cell's value without a QVariant between (none for a text, a blob or null).
    virtual std::optional<double> number(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= rows() || column >= m_columns) return std::nullopt;
        return cellNumber(size_t(row), column);
    }

  protected:
    int cellRows() const { return m_columns ? int(m_cellCount / size_t(m_columns)) : 0; }
    QVariant cellValue(size_t row, int column) const
    {
        const size_t at = row * size_t(m_columns) + size_t(column);
        const Cell &c = m_cells[at / kBlockCells][at % kBlockCells];
        switch (c.kind) {
        case Cell::Integer:
            return QVariant(qlonglong(c.integer));
        case Cell::Real:
            return QVariant(c.real);
        case Cell::Text:
            return QVariant(utf8::decode(m_texts[c.block].bytes.get() + c.text.offset, qsizetype(c.text.length)));
        case Cell::Blob:
            return QVariant(QByteArray(m_texts[c.block].bytes.get() + c.text.offset, qsizetype(c.text.length)));
        default:
            return m_nulls.value(column);
        }
    }
    std::optional<double> cellNumber(size_t row, int column) const
    {
        const size_t at = row * size_t(m_columns) + size_t(column);
        const Cell &c = m_cells[at / kBlockCells][at % kBlockCells];
        if (c.kind == Cell::Integer) return double(c.integer);
        if (c.kind == Cell::Real) return c.real;
        return std::nullopt;
    }

    // A statement of the connection's pool, run with its values; given back once read.
    static Result<QSqlQuery> execPooled(const Tdata &data, const QString &sql, const QVariantList &values)
    {
        return data.execPooled(sql, values);
    }
    static void givePrepared(const Tdata &data, const QString &sql, QSqlQuery query)
    {
        data.givePrepared(sql, std::move(query), false);
    }
    // A statement stepped on SQLite, from the connection's pool or prepared now; given back reset, once read.
    static Result<std::shared_ptr<SqliteStatement>> takeStepped(const Tdata &data, const QString &sql)
    {
        return data.takeStepped(sql);
    }
    static void giveStepped(const Tdata &data, const QString &sql, std::shared_ptr<SqliteStatement> statement)
    {
        data.giveStepped(sql, std::move(statement));
    }
    // After a lost server connection, outside a transaction: a new connection, as the data module's other reads get.
    template <typename Attempt> static auto readAgainWhenLost(const Tdata &data, const Attempt &attempt)
    {
        return data.readAgainWhenLost(attempt);
    }
    // A statement run past Qt's driver on the server, its rows read whole (none where Qt's driver runs it).
    static Result<std::optional<ServerRows>> runOnServer(const Tdata &data, const QString &sql,
                                                         const QVariantList &values)
    {
        return data.runOnServer(sql, values);
    }
    // A value as Qt's driver gives it, into a cell.
    void addValue(const QVariant &v)
    {
        switch (keptKind(v)) {
        case Cell::Null:
            addNull();
            break;
        case Cell::Integer:
            addInteger(v.toLongLong());
            break;
        case Cell::Real:
            addReal(v.toDouble());
            break;
        case Cell::Blob: {
            const QByteArray bytes = v.toByteArray();
            addText(bytes.constData(), int(bytes.size()), Cell::Blob);
            break;
        }
        case Cell::Text: {
            const QByteArray text = v.toString().toUtf8();
            addText(text.constData(), int(text.size()));
        }
        }
    }

    // Plain data: a block of cells is not written before its cells are added.
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Text, Blob } kind;
        quint32 block; // a text's block of m_texts
        union {
            qint64 integer;
            double real;
            struct {
                quint32 offset, length;
            } text;
        };
    };
    // How a cell keeps a value as Qt's driver gives it: whole numbers and flags as integers, floats as reals, bytes
    // as a blob, anything else (dates, times) as its text.
    static Cell::Kind keptKind(const QVariant &v)
    {
        if (v.isNull()) return Cell::Null;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return Cell::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return Cell::Real;
        case QMetaType::QByteArray:
            return Cell::Blob;
        default:
            return Cell::Text;
        }
    }
    Q_ALWAYS_INLINE void addNull() { add(Cell{}); }
    Q_ALWAYS_INLINE void addInteger(qint64 v)
    {
        Cell c{};
        c.kind = Cell::Integer;
        c.integer = v;
        add(c);
    }
    Q_ALWAYS_INLINE void addReal(double v)
    {
        Cell c{};
        c.kind = Cell::Real;
        c.real = v;
        add(c);
    }
    // Inlined into the read loops: a cell is written where the blocks have room, a new block fetched only when full.
    Q_ALWAYS_INLINE void addText(const char *bytes, int length, Cell::Kind kind = Cell::Text)
    {
        Cell c{};
        c.kind = kind;
        const size_t size = size_t(length);
        if (m_texts.empty() || m_texts.back().used + size > m_texts.back().capacity) newTextBlock(size);
        TextBlock &texts = m_texts.back();
        c.block = quint32(m_texts.size() - 1);
        c.text = {quint32(texts.used), quint32(length)};
        if (size > 0) memcpy(texts.bytes.get() + texts.used, bytes, size);
        texts.used += size;
        add(c);
    }

    // Rows are kept in blocks, which a list let go leaves to the next list of its thread: one growing array
    // would be moved at every growth, and freed blocks go back to the system, to come back as fresh pages (each
    // faulted in anew) for the next list.
    static constexpr size_t kBlockCells = 4096;
    static constexpr size_t kTextBlock = 32 * 1024;
    // Texts copied one after another into plain blocks: a byte array checks and grows at every append.
    struct TextBlock {
        std::unique_ptr<char[]> bytes;
        size_t used = 0, capacity = 0;
    };
    static constexpr size_t kKeptBlocks = 32; // of each kind: 2 MB of cells, 1 MB of texts
    struct FreeBlocks {
        std::vector<std::unique_ptr<Cell[]>> cells;
        std::vector<TextBlock> texts;
    };
    static FreeBlocks &freeBlocks()
    {
        thread_local FreeBlocks blocks;
        return blocks;
    }
    Q_ALWAYS_INLINE void add(const Cell &c)
    {
        if (m_cellCount == m_cells.size() * kBlockCells) newCellBlock();
        m_cells[m_cellCount / kBlockCells][m_cellCount % kBlockCells] = c;
        ++m_cellCount;
    }
    Q_NEVER_INLINE void newCellBlock()
    {
        std::vector<std::unique_ptr<Cell[]>> &kept = freeBlocks().cells;
        if (kept.empty()) {
            m_cells.push_back(std::make_unique_for_overwrite<Cell[]>(kBlockCells));
        } else {
            m_cells.push_back(std::move(kept.back()));
            kept.pop_back();
        }
    }
    Q_NEVER_INLINE void newTextBlock(size_t size)
    {
        std::vector<TextBlock> &kept = freeBlocks().texts;
        if (size <= kTextBlock && !kept.empty()) {
            m_texts.push_back(std::move(kept.back()));
            kept.pop_back();
        } else {
            const size_t capacity = qMax(kTextBlock, size);
            m_texts.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
        }
    }

    int m_columns = 0;
    QList<QVariant> m_nulls; // by column: the null of its declared type, as Qt's drivers give it
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    size_t m_cellCount = 0;
    std::vector<TextBlock> m_texts;
};

namespace {

// SQLite: the statement stepped on the program's own connection as the view asks for rows, given back once read.
class SqliteReader final : public SqlListModel::Reader {
  public:
    explicit SqliteReader(const Tdata &data) : m_data(data)
    {
        m_closing = data.whenClosing([this] {
            m_statement.reset(); // finalized: the connection is closing
            m_failed = false;
            m_closing = 0; // the connection forgets its callbacks as it closes
        });
    }
    ~SqliteReader() override
    {
        release();
        if (m_closing) m_data.notWhenClosing(m_closing);
    }

    Result<void> start(const QString &statement, const QVariantList &values)
    {
        m_text = statement;
        m_values = values;
        if (Result<void> taken = take(); !taken) return taken;
        m_columns = m_statement->columns();
        for (int c = 0; c < m_columns; ++c)
            m_nulls << m_statement->null(c);
        return {};
    }

    Result<int> read(int count) override
    {
        // after a step that failed the statement runs again, past the rows read before
        if (m_failed) {
            if (Result<void> taken = take(); !taken) return taken.error();
            m_failed = false;
            for (int row = 0; row < rows() && more(); ++row)
                if (Result<bool> step = next(); !step) return step.error();
        }
        int read = 0;
        const size_t cells = m_cellCount;
        while (more() && (count < 0 || read < count)) {
            const Result<bool> step = next();
            if (!step) {
                m_cellCount = cells; // the rows of a page that failed come with it when it is read again
                return step.error();
            }
            if (!*step) break;
            sqlite3_stmt *row = m_statement->handle();
            for (int c = 0; c < m_columns; ++c) {
                // the column's value found once, its type and contents read from it (each sqlite3_column_* call
                // finds it again); the connection is used by one thread at a time
                sqlite3_value *value = sqlite3_column_value(row, c);
                switch (sqlite3_value_type(value)) {
                case SQLITE_INTEGER:
                    addInteger(sqlite3_value_int64(value));
                    break;
                case SQLITE_FLOAT:
                    addReal(sqlite3_value_double(value));
                    break;
                case SQLITE_TEXT:
                    addText(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
                    break;
                case SQLITE_BLOB:
                    addText(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value),
                            Cell::Blob);
                    break;
                default:
                    addNull();
                }
            }
            ++read;
        }
        return read;
    }

    bool more() const override { return m_statement != nullptr || m_failed; }

    void release() override
    {
        m_failed = false;
        if (!m_statement) return;
        m_statement->reset();
        giveStepped(m_data, m_text, std::move(m_statement));
        m_statement.reset();
    }

  private:
    // The statement from the connection's pool, its values bound.
    Result<void> take()
    {
        Result<std::shared_ptr<SqliteStatement>> taken = takeStepped(m_data, m_text);
        if (!taken) return taken.error();
        m_statement = std::move(taken).value();
        if (Result<void> bound = m_statement->bind(m_values); !bound) {
            m_statement.reset();
            return bound;
        }
        return {};
    }
    // Steps to the next row: false once every row is read (the statement given back, holding nothing of the
    // database any more); a failed step lets the statement go, to be run again at the next read.
    Result<bool> next()
    {
        const Result<bool> step = m_statement->step();
        if (!step) {
            m_statement.reset(); // not kept after a failure
            m_failed = true;
        } else if (!*step) {
            release();
        }
        return step;
    }

    const Tdata &m_data;
    QString m_text;
    QVariantList m_values;
    std::shared_ptr<SqliteStatement> m_statement;
    bool m_failed = false; // a step failed: the rows after those read are still to come
    int m_closing = 0;
};

// The columns of a list without a statement behind them: the record a query of the list gave, for the base model.
class ColumnsOnly final : public QSqlResult {
  public:
    ColumnsOnly(const QSqlDriver *driver, QSqlRecord record) : QSqlResult(driver), m_record(std::move(record))
    {
        setForwardOnly(true);
        setSelect(true);
        setActive(true);
    }
    QSqlRecord record() const override { return m_record; }

  protected:
    QVariant data(int) override { return {}; }
    bool isNull(int) override { return true; }
    bool reset(const QString &) override { return false; }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return 0; }
    int numRowsAffected() override { return 0; }

  private:
    QSqlRecord m_record;
};

// The driver of the base model's query: of no connection, so that the query outlives the one the list was read on
// (closed, or lost and made again); clearing the model makes an empty query of it.
class ColumnsDriver final : public QSqlDriver {
  public:
    bool hasFeature(DriverFeature) const override { return false; }
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override
    {
        return false;
    }
    void close() override {}
    QSqlResult *createResult() const override { return new ColumnsOnly(this, QSqlRecord()); }
};

// A query without rows naming `record`'s columns, of no connection.
QSqlQuery columnsQuery(const QSqlRecord &record)
{
    static ColumnsDriver driver;
    return QSqlQuery(new ColumnsOnly(&driver, record));
}

// The server: a page of rows per read (the statement with a limit and the rows already read as offset), the last
// read taking every row left, so that a large list opens with its first rows only. Each page's statement is kept
// prepared on the connection (one execution a page, no PREPARE and DEALLOCATE), its rows taken in one result past
// Qt's driver (through the driver while a query of it is still on its rows).
class ServerReader final : public SqlListModel::Reader {
  public:
    ServerReader(const Tdata &data, const QString &statement, QVariantList values)
        : m_data(data), m_values(std::move(values))
    {
        // a page's limit and offset go on the statement itself unless it chooses its rows with its own: a select
        // around an ordered statement costs the server a copy of every row it reads
        m_statement = trimmedStatement(statement);
        if (tailOf(m_statement).limited) m_statement = QStringLiteral("select * from (%1) as listed").arg(m_statement);
    }

    // The columns of the first page.
    const QSqlRecord &record() const { return m_record; }

    // A later page reads as many rows as were read before it (each page starts over at its offset: doubling keeps
    // the whole list's reading within twice one read). A page whose connection was found lost is read once more on
    // a new one (a page starts over at its offset, so nothing is read twice).
    Result<int> read(int count) override
    {
        return readAgainWhenLost(m_data, [&] { return readPage(count); });
    }

    bool more() const override { return !m_done; }
    void release() override { m_done = true; }

    int rows() const override { return m_rows; }
    QVariant value(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return {};
        const Page &page = pageOf(row);
        if (!page.kept) return cellValue(size_t(page.cellRow + row - page.first), column);
        const int r = row - page.first;
        switch (page.rows.kind(column)) {
        case ServerRows::Kind::Text:
            if (const std::optional<QByteArrayView> text = page.rows.textOrNull(r, column))
                return QVariant(utf8::decode(text->data(), text->size()));
            return m_nulls.value(column);
        case ServerRows::Kind::Double:
            // digits straight into the number; a null and the server's words (NaN…) as the driver reads them
            if (const std::optional<double> number = page.rows.number(r, column)) return QVariant(*number);
            break;
        default:
            break;
        }
        return kept(page.rows.value(r, column), column);
    }
    std::optional<double> number(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return std::nullopt;
        const Page &page = pageOf(row);
        if (!page.kept) return cellNumber(size_t(page.cellRow + row - page.first), column);
        const int r = row - page.first;
        switch (page.rows.kind(column)) {
        case ServerRows::Kind::Double:
            if (const std::optional<double> number = page.rows.number(r, column)) return number;
            [[fallthrough]];
        case ServerRows::Kind::Int:
        case ServerRows::Kind::LongLong:
        case ServerRows::Kind::Bool: {
            const QVariant v = kept(page.rows.value(r, column), column);
            return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        }
        default:
            return std::nullopt; // texts, dates and bytes
        }
    }

  private:
    Result<int> readPage(int count)
    {
        if (m_done) return 0;
        if (count >= 0) count = qMax(count, rows());
        QString sql = m_statement;
        QVariantList values = m_values;
        // the limit and offset written into the text: a plan made for them (a first screen read through an index)
        // can be kept for the statement, where a parameter for them has each run planned anew
        if (count >= 0) {
            // one row more than asked: whether the list goes on
            sql += QStringLiteral(" limit %1").arg(count + 1);
            if (rows() > 0) sql += QStringLiteral(" offset %1").arg(rows());
        } else if (rows() > 0) {
            sql += QStringLiteral(" offset %1").arg(rows());
        }
        Result<std::optional<ServerRows>> served = runOnServer(m_data, sql, values);
        if (!served) return served.error();
        if (std::optional<ServerRows> &whole = served.value()) return take(std::move(*whole), count);
        // the server runs a statement without values as it is
        const bool pooled = !values.isEmpty();
        Result<QSqlQuery> q = pooled ? execPooled(m_data, sql, values) : m_data.read(sql, values);
        if (!q) return q.error();
        QSqlQuery query = std::move(q).value();
        if (m_columns == 0) describe(query.record());
        const int cellRow = cellRows();
        int read = 0;
        bool more = false;
        while (query.next()) {
            if (count >= 0 && read == count) {
                more = true; // the extra row: more to come
                break;
            }
            for (int c = 0; c < m_columns; ++c)
                addValue(query.value(c));
            ++read;
        }
        if (pooled) givePrepared(m_data, sql, std::move(query));
        if (read > 0) m_pages.push_back({m_rows, ServerRows(), false, cellRow});
        m_rows += read;
        if (!more) m_done = true;
        return read;
    }
    // Rows from `first` on (up to the next page's): of a result the server sent (kept), or of the cells from
    // `cellRow` on (read through Qt's driver).
    struct Page {
        int first = 0;
        ServerRows rows;
        bool kept = true;
        int cellRow = 0;
    };
    void describe(QSqlRecord record)
    {
        m_record = std::move(record);
        m_columns = m_record.count();
        for (int c = 0; c < m_columns; ++c)
            m_nulls << QVariant(m_record.field(c).metaType());
    }
    // A page read whole past Qt's driver is kept as the server sent it, a cell read only when asked for (most of a
    // page is never shown); each value as a cell would give it back.
    int take(ServerRows &&page, int count)
    {
        if (m_columns == 0) describe(page.record());
        const int read = count >= 0 ? qMin(count, page.size()) : page.size();
        const bool last = read == page.size(); // no extra row: nothing more to come
        if (read > 0) m_pages.push_back({m_rows, std::move(page)});
        m_rows += read;
        if (last) m_done = true;
        return read;
    }
    // The page a row is on (pages are few: each reads as many rows as were read before it).
    const Page &pageOf(int row) const
    {
        auto page =
            std::upper_bound(m_pages.cbegin(), m_pages.cend(), row, [](int r, const Page &p) { return r < p.first; });
        return *std::prev(page);
    }
    // A value as a cell gives it back.
    QVariant kept(const QVariant &v, int column) const
    {
        switch (keptKind(v)) {
        case Cell::Null:
            return m_nulls.value(column);
        case Cell::Integer:
            return QVariant(v.toLongLong());
        case Cell::Real:
            return QVariant(v.toDouble());
        case Cell::Blob:
            return v;
        case Cell::Text:
            break;
        }
        return QVariant(v.toString());
    }

    const Tdata &m_data;
    QString m_statement;
    QVariantList m_values;
    QSqlRecord m_record;
    std::vector<Page> m_pages;
    int m_rows = 0;
    bool m_done = false;
};

} // namespace

SqlListModel::SqlListModel(QObject *parent) : QSqlQueryModel(parent) {}

SqlListModel::~SqlListModel() = default;

Result<void> SqlListModel::run(const Tdata &data, const QString &sql, const QVariantList &values,
                               const QString &statement)
{
    std::unique_ptr<Reader> reader;
    QSqlRecord fields;
    const bool stepped = sqliteHandle(data.database()) != nullptr;
    if (stepped) {
        const QString translated = m_dialect.translate(statement);
        auto sqlite = std::make_unique<SqliteReader>(data);
        if (Result<void> started = sqlite->start(statement, values); !started) return started;
        reader = std::move(sqlite);
        // the columns statement runs once per statement text on the connection
        QSqlQuery columns = data.keptColumns(translated);
        if (!columns.isActive()) {
            columns = QSqlQuery(data.database());
            columns.setForwardOnly(true);
            if (!columns.prepare(QStringLiteral("select * from (%1) as listed limit 0").arg(translated)))
                return statementError(statement, columns.lastError(), m_dialect.engine());
            for (const QVariant &v : values)
                columns.addBindValue(bindable(v));
            if (Result<void> done = execChecked(columns); !done) return done;
            data.keepColumns(translated, columns);
        }
        fields = columns.record();
    } else {
        reader = std::make_unique<ServerReader>(data, statement, values);
    }
    Result<int> first = reader->read(m_readsAll ? -1 : kBlock);
    if (!first) return first.error();
    if (!stepped) fields = static_cast<const ServerReader &>(*reader).record();
    beginResetModel();
    m_reader.reset();
    // the columns only, of no connection: a forward-only query gives the base model its record and no rows
    QSqlQueryModel::setQuery(columnsQuery(fields));
    setLastError(QSqlError());
    m_reader = std::move(reader);
    m_data = &data;
    m_sql = sql;
    m_values = values;
    m_kinds.clear();
    endResetModel();
    return {};
}

int SqlListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_reader ? 0 : m_reader->rows();
}

int SqlListModel::columnCount(const QModelIndex &parent) const
{
    return QSqlQueryModel::columnCount(parent);
}

bool SqlListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_reader && m_reader->more();
}

void SqlListModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent)) readMore(kBlock);
}

bool SqlListModel::readMore(int count)
{
    const int before = m_reader->rows();
    Result<int> read = m_reader->read(count);
    if (!read) {
        emit readFailed(read.error());
        return false;
    }
    if (*read == 0) return true;
    beginInsertRows(QModelIndex(), before, before + *read - 1);
    endInsertRows();
    return true;
}

void SqlListModel::setSortKey(const QString &column, const QString &keyColumn)
{
    m_sortKeys.insert(column, keyColumn);
}

QString SqlListModel::statement() const
{
    if (m_sortColumn.isEmpty()) return m_sql;
    const QString direction = m_sortOrder == Qt::DescendingOrder ? QStringLiteral("desc") : QStringLiteral("asc");
    const QString inner = withoutOwnOrder(trimmedStatement(m_sql));
    // the key column belongs to the statement's own table: its index serves the order
    if (const auto key = m_sortKeys.constFind(m_sortColumn); key != m_sortKeys.cend() && !tailOf(inner).limited)
        return QStringLiteral("%1 order by %2 %3").arg(inner, quoteIdentifier(*key), direction);
    // numbers by value: the server's GBK key is for text only
    const QString column = quoteIdentifier(m_sortColumn);
    const bool text = record().field(m_sortColumn).metaType().id() == QMetaType::QString;
    return QStringLiteral("select * from (%1) as listed order by %2 %3")
        .arg(inner, text || !m_dialect.isServer() ? gbkOrderTerm(column) : column, direction);
}

Result<void> SqlListModel::load(const Tdata &data, const QString &sql, const QVariantList &values)
{
    m_dialect = data.dialect();
    if (!m_sortColumn.isEmpty()) {
        const QString previous = m_sql;
        m_sql = sql;
        const QString ordered = statement();
        m_sql = previous;
        if (run(data, sql, values, ordered)) return {};
        m_sortColumn.clear(); // the new statement has no such column: its own order
    }
    return run(data, sql, values, sql);
}

Result<void> SqlListModel::reload(const Tdata &data)
{
    return load(data, m_sql, m_values);
}

Result<void> SqlListModel::sortBy(const QString &column, Qt::SortOrder order)
{
    if (!m_data) return makeError(QStringLiteral("列表尚未读取"));
    if (!column.isEmpty()) {
        QStringList columns; // the list's own columns are the fixed list a sort column is taken from
        const QSqlRecord fields = record();
        for (int c = 0; c < fields.count(); ++c)
            columns << fields.fieldName(c);
        Result<QString> checked = checkedColumnName(column, columns);
        if (!checked) return checked.error();
    }
    const QString previousColumn = m_sortColumn;
    const Qt::SortOrder previousOrder = m_sortOrder;
    m_sortColumn = column;
    m_sortOrder = order;
    Result<void> done = run(*m_data, m_sql, m_values, statement());
    if (!done) {
        m_sortColumn = previousColumn;
        m_sortOrder = previousOrder;
    }
    return done;
}

bool SqlListModel::fetchAll()
{
    return !canFetchMore() || readMore(-1);
}

Result<SqlListModel::Totals> SqlListModel::totals(const QStringList &columns) const
{
    Totals totals;
    QList<int> indexes;
    for (const QString &column : columns) {
        const int c = columnIndex(column);
        if (c < 0) return makeError(QStringLiteral("列表中没有列 %1").arg(column));
        indexes << c;
    }
    // footers asked for before the list has read anything: no rows and nothing to sum, and no statement to run
    if (!m_data) {
        totals.sums.fill(0, indexes.size());
        return totals;
    }
    if (!canFetchMore()) {
        totals.count = rowCount();
        for (int c : indexes) {
            double sum = 0;
            for (int r = 0; r < rowCount(); ++r)
                sum += rawValue(r, c).toDouble();
            totals.sums << sum;
        }
        return totals;
    }
    // counted without any order: the order does not change the count or the sums
    const QString statement = withoutOwnOrder(trimmedStatement(m_sql));
    QString select = QStringLiteral("select count(*)");
    for (const QString &column : columns)
        select += QStringLiteral(", total(%1)").arg(quoteIdentifier(column));
    // on the connection the data module holds now (made again after a loss), as its other reads are
    Result<QSqlQuery> counted = m_data->read(select + QStringLiteral(" from (%1) as listed").arg(statement), m_values);
    if (!counted) return counted.error();
    QSqlQuery query = std::move(counted).value();
    if (query.next()) {
        totals.count = query.value(0).toLongLong();
        for (int i = 0; i < columns.size(); ++i)
            totals.sums << query.value(i + 1).toDouble();
    }
    return totals;
}

int SqlListModel::columnIndex(const QString &name) const
{
    return record().indexOf(name);
}

QVariant SqlListModel::rawValue(int row, int column) const
{
    return m_reader ? m_reader->value(row, column) : QVariant();
}

QVariant SqlListModel::valueAt(int row, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : rawValue(row, c);
}

void SqlListModel::setMoneyColumns(const QStringList &columns, const QString &mask)
{
    m_moneyColumns = columns;
    m_mask = mask;
    m_decimals = decimalsOfMask(mask);
    m_kinds.clear();
}

void SqlListModel::setFlagColumns(const QStringList &columns)
{
    m_flagColumns = columns;
    m_kinds.clear();
}

SqlListModel::ColumnKind SqlListModel::columnKind(int column) const
{
    // record() builds a new QSqlRecord on every call: look the columns up once per statement
    if (m_kinds.isEmpty() && columnCount() > 0) {
        const QSqlRecord fields = record();
        for (int c = 0; c < fields.count(); ++c) {
            const QString name = fields.fieldName(c);
            m_kinds << (m_flagColumns.contains(name)    ? ColumnKind::Flag
                        : m_moneyColumns.contains(name) ? ColumnKind::Money
                                                        : ColumnKind::Plain);
        }
    }
    return m_kinds.value(column, ColumnKind::Plain);
}

void SqlListModel::queryChange()
{
    m_kinds.clear();
    QSqlQueryModel::queryChange();
}

void SqlListModel::clear()
{
    beginResetModel();
    m_reader.reset();
    m_kinds.clear();
    endResetModel();
    QSqlQueryModel::clear();
}

QVariant SqlListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_reader) return {};
    const ColumnKind kind = columnKind(index.column());
    if (role == Qt::TextAlignmentRole && kind == ColumnKind::Money) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (role == Qt::DisplayRole && kind == ColumnKind::Money)
        if (const std::optional<double> amount = m_reader->number(index.row(), index.column()))
            return QVariant(formatMoneyDecimals(*amount, m_decimals));
    QVariant raw = rawValue(index.row(), index.column());
    if (role == Qt::EditRole || kind == ColumnKind::Plain) return raw;
    if (kind == ColumnKind::Flag)
        return raw.toString() == QLatin1String("1") ? QStringLiteral("已审核") : QStringLiteral("未审核");
    return raw.isNull() ? raw : QVariant(formatMoney(raw.toDouble(), m_mask));
}
