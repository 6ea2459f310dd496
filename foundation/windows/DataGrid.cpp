/*
 * Wraps a QTableView over a QSortFilterProxyModel, so clicking a title sorts the fetched rows
 * while every public method speaks in source-model rows, mapping through the proxy both ways. A
 * second table under it, with no headers and one row, shows the footers. setModel, each modelReset
 * of the source and each setFooter rebuild that row. Double-clicks and current-row changes are
 * emitted again as source rows.
 */
#include "foundation/windows/DataGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_view(new QTableView), m_proxy(new QSortFilterProxyModel(this))
{
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_footer = new QTableView;
    // The footer model starts with one row and no columns; refreshFooters sizes it to the source's
    // columns so footer column c sits under grid column c.
    m_footer->setModel(new QStandardItemModel(1, 0, this));
    m_footer->horizontalHeader()->hide();
    m_footer->verticalHeader()->hide();
    m_footer->setFixedHeight(24);
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The footer stays hidden until refreshFooters finds at least one footer.
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // The proxy row is mapped back, so a double-click on a row of a sorted grid reports that row's
    // index in the source model.
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { emit rowDoubleClicked(m_proxy->mapToSource(i).row()); });
}

void DataGrid::setModel(QAbstractItemModel *source)
{
    m_proxy->setSourceModel(source);
    // Current-row changes arrive in proxy rows; they are mapped to source rows, and -1 is sent
    // when the current index is cleared.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? m_proxy->mapToSource(current).row() : -1); },
            Qt::UniqueConnection);
    connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::refreshFooters, Qt::UniqueConnection);
    refreshFooters();
}

QAbstractItemModel *DataGrid::sourceModel() const { return m_proxy->sourceModel(); }

int DataGrid::rowCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    // The selection is mapped to source rows and then sorted, so in a grid sorted descending the
    // source rows {5, 2} come back as {2, 5}.
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows()) rows << m_proxy->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectRow(int sourceRow)
{
    if (!sourceModel()) return;
    const QModelIndex i = m_proxy->mapFromSource(sourceModel()->index(sourceRow, 0));
    // A row the source lacks gives an invalid index, and the selection is then left alone.
    if (!i.isValid()) return;
    m_view->setCurrentIndex(i);
    m_view->selectRow(i.row());
}

void DataGrid::selectAll() { m_view->selectAll(); }

int DataGrid::columnOf(const QString &columnTitle) const
{
    if (!sourceModel()) return -1;
    // Titles are matched exactly against the source's horizontal headers, and the first match
    // wins, so duplicate titles resolve to the leftmost column.
    for (int c = 0; c < sourceModel()->columnCount(); ++c)
        if (sourceModel()->headerData(c, Qt::Horizontal).toString() == columnTitle) return c;
    return -1;
}

QVariant DataGrid::value(int sourceRow, const QString &columnTitle) const
{
    const int c = columnOf(columnTitle);
    if (c < 0 || sourceRow < 0) return {};
    // EditRole is read, so the result is the model's raw value rather than its display text.
    return sourceModel()->data(sourceModel()->index(sourceRow, c), Qt::EditRole);
}

void DataGrid::setFooter(const QString &columnTitle, FooterKind kind, const QString &text)
{
    m_footers.append(Footer{columnTitle, kind, text});
    refreshFooters();
}

QString DataGrid::footerText(const QString &columnTitle) const
{
    auto *model = static_cast<QStandardItemModel *>(m_footer->model());
    const int c = columnOf(columnTitle);
    // The result is empty when the title is unknown or when no footer row is built because there
    // are no footers or no model.
    if (c < 0 || c >= model->columnCount()) return {};
    return model->data(model->index(0, c)).toString();
}

void DataGrid::refreshFooters()
{
    auto *model = static_cast<QStandardItemModel *>(m_footer->model());
    // Every rebuild starts from an empty footer model; with no footers or no source model it stays
    // empty.
    model->clear();
    m_footer->setVisible(!m_footers.isEmpty());
    if (m_footers.isEmpty() || !sourceModel()) return;
    model->setColumnCount(sourceModel()->columnCount());
    model->setRowCount(1);
    for (const Footer &f : m_footers) {
        const int c = columnOf(f.column);
        if (c < 0) continue;
        QString text = f.text;
        // Count and Sum both use all source rows, not only the ones the proxy shows.
        if (f.kind == FooterKind::Count) text = QString::number(rowCount());
        if (f.kind == FooterKind::Sum) {
            double sum = 0;
            for (int r = 0; r < rowCount(); ++r) sum += sourceModel()->data(sourceModel()->index(r, c), Qt::EditRole).toDouble();
            // Values are read as doubles, where a non-number counts as 0, and shown with two
            // decimals: 1.5 and 2 give "3.50".
            text = QString::number(sum, 'f', 2);
        }
        model->setData(model->index(0, c), text);
    }
}
