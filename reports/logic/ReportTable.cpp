/*
 * Holds a report's rows column by column and shows them as a read-only Qt table model. ReportRows
 * takes cells through put, putNumber or putText, or a whole row through append or appendValues. It
 * keeps numbers as doubles, with NaN for an empty cell, and keeps texts as indexes into a
 * per-column pool of distinct UTF-8 strings, found through an open-addressing hash table. Summed
 * columns add up as the cells arrive. ReportTable owns one ReportRows and swaps it in whole
 * through replace. It decodes a cell only when data() asks for it and formats numbers with
 * reportNumberText.
 */
#include "reports/logic/ReportTable.h"

#include "foundation/logic/database/ModelRoles.h"

#include <QColor>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPalette>
#include <QSqlQuery>

#include <cmath>
#include <cstring>
#include <limits>

namespace reports {

namespace {
// The per-row entry for an empty text cell, kept apart from pool indexes, which count up from 0.
constexpr std::uint32_t kNoText = std::numeric_limits<std::uint32_t>::max();
// The stored number for an empty or unconvertible cell; isEmpty and the sums test for it with
// std::isnan.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

QString reportNumberText(double value, int decimals)
{
    if (decimals >= 0) return QString::number(value, 'f', decimals);
    // With no fixed decimals, the number is formatted with six decimals, then zeros and a trailing
    // point are stripped while a point remains: 2.500000 becomes 2.5 and 3.000000 becomes 3, while
    // -0.0000001 becomes -0.000000, then -0, which is shown as 0.
    QString text = QString::number(value, 'f', 6);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

ReportRows::ReportRows(QList<ReportColumn> columns) : m_columns(std::move(columns))
{
    // Each column gets one store and one zero sum, so any column index valid for m_columns is also
    // valid in m_stores and m_sums.
    m_stores.resize(size_t(m_columns.size()));
    for (int c = 0; c < m_columns.size(); ++c)
        m_sums << 0.0;
}

int ReportRows::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field) return c;
    return -1;
}

void ReportRows::put(int column, const QVariant &value)
{
    Store &store = m_stores[size_t(column)];
    if (m_columns[column].kind == ReportColumn::Kind::Number) {
        bool ok = false;
        const double number = value.isNull() ? kNoNumber : value.toDouble(&ok);
        const double kept = value.isNull() || !ok ? kNoNumber : number;
        store.numbers.push_back(kept);
        if (m_columns[column].summed && !std::isnan(kept)) m_sums[column] += kept;
        return;
    }
    // A null text is stored as kNoText; any other value is pooled by its UTF-8 bytes.
    if (value.isNull()) {
        store.texts.push_back(kNoText);
        return;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    store.texts.push_back(intern(store, utf8.constData(), int(utf8.size())));
}

namespace {
bool sameBytes(const QByteArray &bytes, const std::vector<std::uint32_t> &ends, std::uint32_t index, const char *utf8,
               int size)
{
    // Text i spans from the end of text i-1 (or 0) to ends[i]; with ends {3,7}, text 1 is bytes 3
    // to 6. The length is compared first, so memcmp never reads past either text.
    const std::uint32_t begin = index == 0 ? 0 : ends[index - 1];
    return ends[index] - begin == std::uint32_t(size) &&
           std::memcmp(bytes.constData() + begin, utf8, size_t(size)) == 0;
}

size_t slotOf(const char *utf8, int size, size_t mask)
{
    // The bucket count stays a power of two (64, then doubled), so masking with count minus one
    // always gives a valid slot.
    return size_t(qHashBits(utf8, size_t(size))) & mask;
}
} // namespace

std::uint32_t ReportRows::intern(Store &store, const char *utf8, int size)
{
    // rows come grouped, so a text often repeats the one before
    if (store.lastIndex != kNoText && sameBytes(store.bytes, store.ends, store.lastIndex, utf8, size))
        return store.lastIndex;
    // Buckets are made on the first non-null text, so a column that only ever sees empty cells
    // allocates none.
    if (store.buckets.empty()) store.buckets.assign(64, 0);
    size_t mask = store.buckets.size() - 1;
    size_t slot = slotOf(utf8, size, mask);
    // Linear probing runs from the hashed slot until it meets a free slot (0); a match on the way
    // returns the existing index. Growth keeps the table at most half full, so a free slot is
    // always met.
    for (; store.buckets[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t index = store.buckets[slot] - 1;
        if (sameBytes(store.bytes, store.ends, index, utf8, size)) return store.lastIndex = index;
    }
    // A new text takes the next index and has its bytes appended. The free slot found above gets
    // index + 1, so 0 keeps meaning free.
    const auto index = std::uint32_t(store.ends.size());
    store.bytes.append(utf8, size);
    store.ends.push_back(std::uint32_t(store.bytes.size()));
    store.buckets[slot] = index + 1;
    if (store.ends.size() * 2 > store.buckets.size()) {
        // at most half full: grow and place every text again
        store.buckets.assign(store.buckets.size() * 2, 0);
        mask = store.buckets.size() - 1;
        // Slots depend on the mask, so every text is hashed again from its bytes. The 33rd
        // distinct text makes 66 > 64, and the table grows to 128 slots.
        for (std::uint32_t i = 0; i <= index; ++i) {
            const std::uint32_t begin = i == 0 ? 0 : store.ends[i - 1];
            slot = slotOf(store.bytes.constData() + begin, int(store.ends[i] - begin), mask);
            while (store.buckets[slot] != 0)
                slot = (slot + 1) & mask;
            store.buckets[slot] = i + 1;
        }
    }
    // Recording the result lets an identical next text skip hashing.
    return store.lastIndex = index;
}

void ReportRows::putNumber(int column, double value)
{
    // A text column stores the double's string form through put. A Number column stores it
    // unchanged, NaN included, and adds it to the sum unless it is NaN.
    if (m_columns[column].kind != ReportColumn::Kind::Number) {
        put(column, value);
        return;
    }
    m_stores[size_t(column)].numbers.push_back(value);
    if (m_columns[column].summed && !std::isnan(value)) m_sums[column] += value;
}

void ReportRows::putText(int column, const char *utf8, int size)
{
    Store &store = m_stores[size_t(column)];
    // For a Number column the text goes through put and is parsed there, so non-numeric text
    // becomes an empty cell.
    if (m_columns[column].kind == ReportColumn::Kind::Number) {
        put(column, QString::fromUtf8(utf8, size));
        return;
    }
    store.texts.push_back(intern(store, utf8, size));
}

void ReportRows::append(const QSqlQuery &query)
{
    // Values are taken by position, so the select's columns must stand in the order of m_columns.
    // The row is counted only after every column has been filled.
    for (int c = 0; c < m_columns.size(); ++c)
        put(c, query.value(c));
    ++m_rows;
}

void ReportRows::appendValues(const QVariantList &values)
{
    // values.value(c) gives an invalid QVariant past the list's end, so a short list leaves its
    // remaining cells empty.
    for (int c = 0; c < m_columns.size(); ++c)
        put(c, values.value(c));
    ++m_rows;
}

bool ReportRows::isEmpty(qint64 row, int column) const
{
    const Store &store = m_stores[size_t(column)];
    // isEmpty and number do no bounds checking; value() checks row and column before it calls
    // isEmpty.
    if (m_columns[column].kind == ReportColumn::Kind::Number) return std::isnan(store.numbers[size_t(row)]);
    return store.texts[size_t(row)] == kNoText;
}

double ReportRows::number(qint64 row, int column) const
{
    return m_stores[size_t(column)].numbers[size_t(row)];
}

QVariant ReportRows::value(qint64 row, int column) const
{
    // Out-of-range coordinates and empty cells both give an invalid QVariant.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size() || isEmpty(row, column)) return {};
    const Store &store = m_stores[size_t(column)];
    if (m_columns[column].kind == ReportColumn::Kind::Number) return store.numbers[size_t(row)];
    const std::uint32_t index = store.texts[size_t(row)];
    const std::uint32_t begin = index == 0 ? 0 : store.ends[index - 1];
    return QString::fromUtf8(store.bytes.constData() + begin, qsizetype(store.ends[index] - begin));
}

ReportTable::ReportTable(QObject *parent) : QAbstractTableModel(parent) {}

void ReportTable::setColumns(const QList<ReportColumn> &columns)
{
    // Holds the columns with zero rows, so the grid shows its headers before any run.
    replace(ReportRows(columns));
}

void ReportTable::replace(ReportRows rows)
{
    // The reset signals bracket the swap, so views drop their indexes and read the counts again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReportTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.rowCount());
}

int ReportTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.columns().size());
}

QVariant ReportTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const ReportColumn &column = m_rows.columns()[index.column()];
    switch (role) {
    case Qt::EditRole:
        return m_rows.value(index.row(), index.column());
    case Qt::DisplayRole: {
        const QVariant raw = m_rows.value(index.row(), index.column());
        // For display an empty cell becomes an empty string, while EditRole keeps the invalid
        // QVariant.
        if (!raw.isValid()) return QString();
        // With decimals 2, 1234.5 shows as 1234.50.
        if (column.kind == ReportColumn::Kind::Number) return reportNumberText(raw.toDouble(), column.decimals);
        return raw;
    }
    case Qt::TextAlignmentRole:
        return column.kind == ReportColumn::Kind::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ForegroundRole:
        return column.look == ReportColumn::Look::RedText ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::BackgroundRole:
        return column.look == ReportColumn::Look::InfoBackground
                   ? QVariant(QGuiApplication::palette().color(QPalette::ToolTipBase))
                   : QVariant();
    default:
        return {};
    }
}

QVariant ReportTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_rows.columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReportColumn &column = m_rows.columns()[section];
    if (role == Qt::DisplayRole) return column.shownTitle();
    // Only summed columns answer the total role; any other column gives an invalid QVariant.
    if (role == kColumnTotalRole) return column.summed ? QVariant(m_rows.sum(section)) : QVariant();
    return {};
}

} // namespace reports
