#include "foundation/windows/lists/DataGrid.h"

#include "foundation/logic/database/ModelRoles.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/text/Money.h"
#include "foundation/logic/text/VariantNumbers.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/GridFooter.h"
#include "foundation/windows/lists/GridSortProxy.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_view(new QTableView), m_proxy(new GridSortProxy(this))
{
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(false); // title clicks go through toggleSort()
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    // fixed row heights: the view never measures rows, so long lists open and scroll fast
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView *titles = m_view->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    connect(titles, &QHeaderView::sectionClicked, this, &DataGrid::toggleSort);
    // Only the user's own drag (or double-click on a title's edge) is remembered: a column the program hides or
    // sizes is resized too, and would otherwise narrow the next column of that title.
    connect(titles, &QHeaderView::sectionResized, this, [this, titles](int column, int, int width) {
        if (m_userSizing && !m_fitting && sourceModel() && width > 0 && !titles->isSectionHidden(column))
            draggedWidths().insert(widthKey(column), width);
    });
    titles->viewport()->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->verticalScrollBar()->installEventFilter(this);
    m_footer = new GridFooter(m_view, this);
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { emit rowDoubleClicked(m_proxy->mapToSource(i).row()); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? m_proxy->mapToSource(current).row() : -1);
            });
}

void DataGrid::setModel(QAbstractItemModel *source)
{
    for (const QMetaObject::Connection &c : m_sourceConnections)
        disconnect(c);
    m_sourceConnections.clear();
    m_proxy->setSourceModel(source);
    if (source) {
        m_sourceConnections << connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::applySort)
                            << connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::refreshFooters)
                            << connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
        // a statement's totals do not change when more of its rows are fetched; other models' may
        if (auto *list = qobject_cast<SqlListModel *>(source)) {
            m_sourceConnections << connect(list, &SqlListModel::readFailed, this, &DataGrid::showReadFailure);
        } else {
            m_sourceConnections << connect(source, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshFooters)
                                << connect(source, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshFooters)
                                << connect(source, &QAbstractItemModel::dataChanged, this, &DataGrid::refreshFooters);
        }
    }
    if (m_sortColumn >= 0) applySort();
    refreshFooters();
    m_measuredTitles.clear();
    fitColumns();
}

QHash<QString, int> &DataGrid::draggedWidths()
{
    static QHash<QString, int> widths; // for the rest of the run
    return widths;
}

namespace {

// What a grid's dragged widths are kept under, before the column's title.
QString widthKeyPrefix(const QWidget &grid)
{
    const QWidget *top = grid.window();
    return (top ? top->objectName() : QString()) + QLatin1Char('/') + grid.objectName() + QLatin1Char('/');
}

} // namespace

QString DataGrid::widthKey(int column) const
{
    return widthKeyPrefix(*this) + sourceModel()->headerData(column, Qt::Horizontal).toString();
}

void DataGrid::measureColumns()
{
    // titles and the first rows' texts, measured once per set of columns (not at every reload)
    constexpr int kRowsMeasured = 50;
    const QAbstractItemModel *source = sourceModel();
    const QFontMetrics cells(m_view->font());
    const QFontMetrics titles(m_view->horizontalHeader()->font());
    const int rows = std::min(source->rowCount(), kRowsMeasured);
    m_contentWidths.clear();
    m_textColumns.clear();
    for (int c = 0; c < source->columnCount(); ++c) {
        int width = titles.horizontalAdvance(source->headerData(c, Qt::Horizontal).toString()) + 28; // arrow
        bool text = false;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex i = source->index(r, c);
            width = std::max(width, cells.horizontalAdvance(source->data(i, Qt::DisplayRole).toString()) + 12);
            const QVariant raw = source->data(i, Qt::EditRole);
            text = text || (!isNumericVariant(raw) && !raw.toString().isEmpty());
        }
        m_contentWidths << width;
        m_textColumns << text;
    }
    m_measuredTitles = columnTitles();
    m_measuredRows = rows;
}

void DataGrid::fitColumns()
{
    constexpr int kMinWidth = 40, kMaxWidth = 320;
    // measured once shown, in the font the grid shows its texts in
    if (!sourceModel() || !m_view->isVisible()) return;
    if (m_measuredTitles != columnTitles() || m_measuredRows == 0) measureColumns();
    // the keys of dragged widths from the titles just compared (widthKey() asks the model for each title again)
    const QString keyPrefix = widthKeyPrefix(*this);
    QHeaderView *header = m_view->horizontalHeader();
    const QHash<QString, int> &dragged = draggedWidths();
    m_fitting = true;
    int total = 0, filler = -1;
    for (int c = 0; c < int(m_contentWidths.size()) && c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        int width = dragged.value(keyPrefix + m_measuredTitles.value(c), -1);
        if (width < 0) {
            // a column is never narrower than its total
            width = std::max(std::clamp(m_contentWidths[c], kMinWidth, kMaxWidth), m_footer->textWidth(c));
            // the widest text column (a name, an address, a log text) takes what the others leave
            if (m_textColumns[c] && (filler < 0 || m_contentWidths[c] > m_contentWidths[filler])) filler = c;
        }
        header->resizeSection(c, width);
        total += width;
    }
    const int spare = m_view->viewport()->width() - total;
    if (filler >= 0 && spare > 0) header->resizeSection(filler, header->sectionSize(filler) + spare);
    m_fitting = false;
}

namespace {

// The user's input by which a list may scroll: a key into the view, the wheel or a press on its rows or scroll bar.
bool mayScroll(const QObject *watched, const QTableView *view, const QEvent *event)
{
    if (watched == view) return event->type() == QEvent::KeyPress;
    if (watched != view->viewport() && watched != view->verticalScrollBar()) return false;
    return event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress;
}

// Of those, a key or wheel turn towards the list's end.
bool scrollsOn(const QEvent *event)
{
    if (event->type() == QEvent::Wheel) return static_cast<const QWheelEvent *>(event)->angleDelta().y() < 0;
    if (event->type() != QEvent::KeyPress) return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown ||
           (key->key() == Qt::Key_End && key->modifiers().testFlag(Qt::ControlModifier));
}

} // namespace

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (mayScroll(watched, m_view, event)) {
        m_proxy->holdFetches(false); // the user's own scroll reads again what could not be read
        if (scrollsOn(event)) fetchAtTheEnd();
    }
    // the width left over follows the grid's own width
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (watched == m_view->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_userSizing = true;
        if (event->type() == QEvent::MouseButtonRelease) m_userSizing = false;
    }
    return QWidget::eventFilter(watched, event);
}

QAbstractItemModel *DataGrid::sourceModel() const
{
    return m_proxy->sourceModel();
}

int DataGrid::rowCount() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

bool DataGrid::fetchAll()
{
    if (!sourceModel()) return true;
    while (sourceModel()->canFetchMore(QModelIndex())) {
        const int before = rowCount();
        sourceModel()->fetchMore(QModelIndex());
        if (rowCount() == before) return false; // the rows could not be read: the list has said why
    }
    return true;
}

void DataGrid::showReadFailure(const AppError &error)
{
    // the view asks for the rows again as it moves on (twice for one key), and while the box is up: once is said
    m_proxy->holdFetches(true);
    showError(error);
}

void DataGrid::fetchAtTheEnd()
{
    // the view reads on only when its scroll bar moves: at the end of the rows read (after a page that could not be
    // read) a scroll further reads that page again
    const QScrollBar *bar = m_view->verticalScrollBar();
    if (sourceModel() && sourceModel()->canFetchMore(QModelIndex()) && bar->value() == bar->maximum())
        sourceModel()->fetchMore(QModelIndex());
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << m_proxy->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectRow(int sourceRow)
{
    if (!sourceModel()) return;
    const QModelIndex i = m_proxy->mapFromSource(sourceModel()->index(sourceRow, 0));
    if (!i.isValid()) return;
    m_view->setCurrentIndex(i);
    m_view->selectRow(i.row());
}

void DataGrid::selectAll()
{
    m_view->selectAll();
}

int DataGrid::rowAtPosition(int position) const
{
    if (position < 0 || position >= m_proxy->rowCount()) return -1;
    return m_proxy->mapToSource(m_proxy->index(position, 0)).row();
}

int DataGrid::columnOf(const QString &columnTitle) const
{
    if (!sourceModel()) return -1;
    for (int c = 0; c < sourceModel()->columnCount(); ++c)
        if (sourceModel()->headerData(c, Qt::Horizontal).toString() == columnTitle) return c;
    return -1;
}

QStringList DataGrid::columnTitles() const
{
    QStringList titles;
    if (!sourceModel()) return titles;
    for (int c = 0; c < sourceModel()->columnCount(); ++c)
        titles << sourceModel()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

QList<int> DataGrid::shownColumns() const
{
    QList<int> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column)) columns << column;
    }
    return columns;
}

QVariant DataGrid::value(int sourceRow, const QString &columnTitle) const
{
    const int c = columnOf(columnTitle);
    if (c < 0 || sourceRow < 0) return {};
    return sourceModel()->data(sourceModel()->index(sourceRow, c), Qt::EditRole);
}

QString DataGrid::displayText(int sourceRow, int column) const
{
    if (!sourceModel()) return {};
    return sourceModel()->data(sourceModel()->index(sourceRow, column), Qt::DisplayRole).toString();
}

void DataGrid::toggleSort(int column)
{
    const Qt::SortOrder order =
        column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByColumn(column, order);
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    if (!sourceModel() || column < 0 || column >= sourceModel()->columnCount()) return;
    m_sortColumn = column;
    m_sortOrder = order;
    applySort();
    // Qt draws the down arrow for ascending order
    m_view->horizontalHeader()->setSortIndicator(column, order);
}

void DataGrid::applySort()
{
    if (m_sortColumn < 0 || !sourceModel() || m_sortColumn >= sourceModel()->columnCount()) return;
    // A list still fetching its rows is read again in the chosen order (the whole list, not the rows fetched
    // so far); a list already whole is sorted here, without a new statement.
    if (auto *list = qobject_cast<SqlListModel *>(sourceModel())) {
        const QString column = list->record().fieldName(m_sortColumn);
        if (list->sortColumn() == column && list->sortOrder() == m_sortOrder) return m_proxy->sort(-1);
        if (list->canFetchMore()) {
            if (list->sortBy(column, m_sortOrder)) return m_proxy->sort(-1);
            fetchAll(); // the statement cannot be re-read in order: sort the whole list here
        }
    }
    m_proxy->sort(m_sortColumn, m_sortOrder);
}

void DataGrid::clearSort()
{
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_proxy->sort(-1);
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

DataGrid::SortMarker DataGrid::sortMarker(int column) const
{
    if (column != m_sortColumn || column < 0) return SortMarker::None;
    return m_sortOrder == Qt::AscendingOrder ? SortMarker::Down : SortMarker::Up;
}

void DataGrid::setFooter(const QString &columnTitle, FooterKind kind, const QString &text)
{
    m_footers.append(Footer{columnTitle, kind, text});
    refreshFooters();
}

QString DataGrid::footerText(const QString &columnTitle) const
{
    return m_footer->text(columnOf(columnTitle));
}

QRect DataGrid::footerRect(const QString &columnTitle) const
{
    const QRect cell = m_footer->cellRect(columnOf(columnTitle));
    return cell.isEmpty() ? QRect() : cell.translated(m_footer->pos());
}

void DataGrid::refreshFooters()
{
    m_footer->clearCells();
    m_footer->setVisible(!m_footers.isEmpty());
    if (m_footers.isEmpty() || !sourceModel()) return;
    auto *list = qobject_cast<SqlListModel *>(sourceModel());
    QStringList summed;
    for (const Footer &f : m_footers)
        if (f.kind == FooterKind::Sum && columnOf(f.column) >= 0) summed << f.column;
    SqlListModel::Totals totals;
    if (list) {
        Result<SqlListModel::Totals> counted = list->totals(summed);
        if (!counted) return; // footers stay empty rather than show wrong totals
        totals = *counted;
    } else {
        totals.count = rowCount();
        for (const QString &column : summed) {
            const int c = columnOf(column);
            // a model that sums its columns while reading answers at once
            const QVariant kept = sourceModel()->headerData(c, Qt::Horizontal, kColumnTotalRole);
            if (kept.isValid()) {
                totals.sums << kept.toDouble();
                continue;
            }
            double sum = 0;
            for (int r = 0; r < rowCount(); ++r)
                sum += sourceModel()->data(sourceModel()->index(r, c), Qt::EditRole).toDouble();
            totals.sums << sum;
        }
    }
    const QString mask = list ? list->moneyMask() : QStringLiteral("0.00");
    for (const Footer &f : m_footers) {
        const int c = columnOf(f.column);
        if (c < 0) continue;
        if (f.kind == FooterKind::Text) m_footer->setCell(c, f.text, Qt::AlignLeft);
        if (f.kind == FooterKind::Count) m_footer->setCell(c, QString::number(totals.count), Qt::AlignRight);
        if (f.kind == FooterKind::Sum)
            m_footer->setCell(c, formatMoney(totals.sums.value(summed.indexOf(f.column)), mask), Qt::AlignRight);
    }
    fitColumns(); // the totals may need wider columns
}
