/*
 * A sort proxy for the grid that compares cells by cached keys. Numbers compare by value and come
 * before texts, which compare as GBK-encoded bytes; cells with neither keep a default Key. Keys
 * are cached per source row for a single column. They are dropped on a new source, on any source
 * change and on a switch of column. While unsorted, data reads a flat table source directly.
 * fetchMore is passed on only while m_fetchesHeld is false, and a new source or a source reset
 * clears that flag.
 */
#include "foundation/windows/lists/GridSortProxy.h"

#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/text/VariantNumbers.h"

namespace {

bool isNumber(const QVariant &value)
{
    return isNumericVariant(value);
}

} // namespace

GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void GridSortProxy::setSourceModel(QAbstractItemModel *source)
{
    // Old connections are removed so that an earlier source can no longer clear this proxy's keys.
    for (const QMetaObject::Connection &c : m_sourceConnections)
        disconnect(c);
    m_sourceConnections.clear();
    forgetKeys();
    if (source) {
        // any change to the source can move rows or values under the cached keys
        const auto forget = [this] { forgetKeys(); };
        m_sourceConnections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget)
                            << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, forget)
                            << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget)
                            << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget)
                            << connect(source, &QAbstractItemModel::dataChanged, this, forget)
                            << connect(source, &QAbstractItemModel::modelReset, this,
                                       [this] { m_fetchesHeld = false; });
    }
    m_fetchesHeld = false;
    // The pointer is null for a source that is not a QAbstractTableModel, and data then always
    // maps through the proxy.
    m_flatSource = qobject_cast<QAbstractTableModel *>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

QVariant GridSortProxy::data(const QModelIndex &index, int role) const
{
    // unsorted (the source's own order; nothing is filtered out): a table's row stands at the same place in the
    // source, so the cell is read there without the proxy's mapping
    if (index.isValid() && index.model() == this && sortColumn() < 0)
        if (QAbstractItemModel *source = m_flatSource.data())
            return source->data(source->index(index.row(), index.column()), role);
    return QSortFilterProxyModel::data(index, role);
}

void GridSortProxy::fetchMore(const QModelIndex &parent)
{
    if (!m_fetchesHeld) QSortFilterProxyModel::fetchMore(parent);
}

void GridSortProxy::sort(int column, Qt::SortOrder order)
{
    // Re-sorting the same column in the other order reuses the cached keys.
    if (column != m_keyColumn) forgetKeys();
    m_keyColumn = column;
    QSortFilterProxyModel::sort(column, order);
}

void GridSortProxy::forgetKeys()
{
    m_keys.clear();
}

const GridSortProxy::Key &GridSortProxy::keyOf(const QModelIndex &sourceIndex) const
{
    const size_t row = size_t(sourceIndex.row());
    if (sourceIndex.column() != m_keyColumn) {
        m_keys.clear();
        m_keyColumn = sourceIndex.column();
    }
    if (m_keys.size() <= row)
        m_keys.resize(size_t(sourceModel()->rowCount()) > row ? size_t(sourceModel()->rowCount()) : row + 1);
    std::optional<Key> &slot = m_keys[row];
    if (!slot) {
        const QVariant value = sourceModel()->data(sourceIndex, Qt::EditRole);
        Key key;
        if (isNumber(value)) {
            key.kind = 1;
            key.number = value.toDouble();
        } else if (!value.isNull() && !value.toString().isEmpty()) {
            key.kind = 2;
            // Text keys are GBK bytes, so Chinese text compares in that encoding's byte order
            // rather than in Unicode order.
            key.text = gbk::encode(value.toString());
        }
        slot = std::move(key);
    }
    return *slot;
}

bool GridSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const Key &a = keyOf(left);
    const Key b = keyOf(right); // a copy: looking up the right key may grow the cache under the left one
    // Keys of different kinds are ordered by kind, so in ascending order 5 comes before "abc" (1 <
    // 2).
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.kind == 1) return a.number < b.number;
    // Keys of the same non-number kind compare by their text bytes.
    return a.text < b.text;
}
