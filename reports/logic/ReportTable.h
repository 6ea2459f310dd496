#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <vector>

class QSqlQuery;

namespace reports {

// One column of a report: the statement's column (by position), the grid's title, how it is held and shown.
struct ReportColumn {
    enum class Kind { Text, Number };
    enum class Look { Plain, RedText, InfoBackground };
    QString field;
    QString title; // empty: the field
    Kind kind = Kind::Text;
    bool summed = false; // Σ in the footer, summed while the rows are read
    bool hidden = false; // read (grouped by) but not shown
    int decimals = -1;   // -1: the general number text; else fixed decimals
    Look look = Look::Plain;
    QString shownTitle() const { return title.isEmpty() ? field : title; }
};

inline ReportColumn textColumn(const QString &field, const QString &title = {}, bool hidden = false)
{
    ReportColumn c;
    c.field = field;
    c.title = title;
    c.hidden = hidden;
    return c;
}
inline ReportColumn numberColumn(const QString &field, const QString &title = {}, bool summed = false,
                                 int decimals = -1)
{
    ReportColumn c;
    c.field = field;
    c.title = title;
    c.kind = ReportColumn::Kind::Number;
    c.summed = summed;
    c.decimals = decimals;
    return c;
}

// Values appended in fixed chunks: growing never moves (and so never copies into fresh memory) what is held.
template <typename T> class ChunkedValues {
  public:
    void push_back(T value)
    {
        if ((m_size & kMask) == 0) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kChunk);
        }
        m_chunks.back().push_back(value);
        ++m_size;
    }
    T operator[](size_t i) const { return m_chunks[i >> kShift][i & kMask]; }
    size_t size() const { return m_size; }

  private:
    static constexpr size_t kShift = 13;
    static constexpr size_t kChunk = size_t(1) << kShift;
    static constexpr size_t kMask = kChunk - 1;
    std::vector<std::vector<T>> m_chunks;
    size_t m_size = 0;
};

// The rows of one run, held compactly: numbers as doubles (NaN for an empty value), texts as indexes into a
// per-column pool of distinct texts kept as UTF-8 (a value is decoded when asked for). Column sums are kept while
// rows are appended.
class ReportRows {
  public:
    ReportRows() = default;
    explicit ReportRows(QList<ReportColumn> columns);

    const QList<ReportColumn> &columns() const { return m_columns; }
    qint64 rowCount() const { return m_rows; }
    // Appends the current row of a query whose columns stand in the order of columns().
    void append(const QSqlQuery &query);
    void appendValues(const QVariantList &values);
    // Cell by cell, in column order, then endRow(): a value as a driver gives it, a number, or UTF-8 text.
    void put(int column, const QVariant &value);
    void putNumber(int column, double value);
    void putText(int column, const char *utf8, int size);
    void endRow() { ++m_rows; }
    // The raw value: a double, a QString, or an invalid QVariant for an empty value.
    QVariant value(qint64 row, int column) const;
    bool isEmpty(qint64 row, int column) const;
    double number(qint64 row, int column) const; // NaN when empty
    double sum(int column) const { return m_sums.value(column); }
    int columnOf(const QString &field) const;

  private:
    // A column's cells. Texts are pooled by their UTF-8 bytes: a text seen before costs one lookup, no decoding.
    struct Store {
        ChunkedValues<double> numbers;
        ChunkedValues<std::uint32_t> texts; // per row: an index into the pool
        QByteArray bytes;                   // the distinct texts' UTF-8, end to end
        std::vector<std::uint32_t> ends;    // where each one ends in bytes
        std::vector<std::uint32_t> buckets; // open addressing over the pool: index + 1, 0 when free
        std::uint32_t lastIndex = std::numeric_limits<std::uint32_t>::max();
    };
    std::uint32_t intern(Store &store, const char *utf8, int size);
    QList<ReportColumn> m_columns;
    std::vector<Store> m_stores;
    QList<double> m_sums;
    qint64 m_rows = 0;
};

// The read-only model of a report grid over ReportRows. headerData answers kColumnTotalRole with the kept sums.
class ReportTable : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ReportTable(QObject *parent = nullptr);

    // The columns before any run (titles in the grid, no rows).
    void setColumns(const QList<ReportColumn> &columns);
    // Replaces every row at once (a finished run).
    void replace(ReportRows rows);
    const ReportRows &rows() const { return m_rows; }
    int columnOf(const QString &field) const { return m_rows.columnOf(field); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    ReportRows m_rows;
};

// A number as the report shows it: fixed decimals, or the general text without trailing zeros.
QString reportNumberText(double value, int decimals);

} // namespace reports
