#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

struct AppError;
class QAbstractItemModel;
class GridFooter;
class GridSortProxy;
class QTableView;

// The list grid every window uses: rows from a model (usually a SqlListModel), fetched as they scroll (a page that
// cannot be read is said in words, and read again at the next scroll);
// title clicks that sort the whole list (a list still fetching is read again in that order, a whole one is
// sorted in the grid); columns sized to their titles and texts, the widest text column taking the rest and
// widths the user dragged kept for the run; multi-row selection; footers with sums and counts.
// Rows are addressed by their row in the source model.
class DataGrid : public QWidget {
    Q_OBJECT
  public:
    enum class FooterKind { Sum, Count, Text };
    // The marker in a column title: Down for ascending order, Up for descending.
    enum class SortMarker { None, Down, Up };

    explicit DataGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const;
    QTableView *view() const { return m_view; }

    // Rows fetched so far (0 means an empty list).
    int rowCount() const;
    // Fetches the rows not yet fetched (before a full export); false when some could not be read (said in words).
    bool fetchAll();
    int currentRow() const;          // -1 when none
    QList<int> selectedRows() const; // ascending
    void selectRow(int sourceRow);
    // Selects every fetched row.
    void selectAll();
    // The source row shown at a position of the grid, in the current sort order; -1 outside.
    int rowAtPosition(int position) const;
    // The value of a column, found by its title in the source model.
    QVariant value(int sourceRow, const QString &columnTitle) const;
    // The text the grid shows in a cell.
    QString displayText(int sourceRow, int column) const;
    int columnOf(const QString &columnTitle) const;
    QStringList columnTitles() const;
    // The source columns the grid shows, left to right (hidden columns left out, moved ones where they stand).
    QList<int> shownColumns() const;

    // A title click: the first click on a column sorts ascending (down marker), the next one toggles.
    void toggleSort(int column);
    void sortByColumn(int column, Qt::SortOrder order);
    // Back to the model's own row order, no title marked (a new run lists its rows as they came).
    void clearSort();
    int sortColumn() const { return m_sortColumn; }
    SortMarker sortMarker(int column) const;

    // A footer under a column: its sum (money formatted), the row count, or a fixed text. Sums and counts
    // cover every row of the list, fetched or not.
    void setFooter(const QString &columnTitle, FooterKind kind, const QString &text = {});
    QString footerText(const QString &columnTitle) const;
    // Where a column's footer cell is drawn, in the grid's coordinates.
    QRect footerRect(const QString &columnTitle) const;
    void refreshFooters();

  signals:
    void currentRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void applySort();
    // A page of a list that could not be read, in words.
    void showReadFailure(const AppError &error);
    // Reads the next page when the grid shows the last row read.
    void fetchAtTheEnd();
    // Columns as wide as their title and first rows' texts, within bounds; a width the user dragged is kept for
    // the rest of the run (per window, grid and title); the widest text column takes the width left over.
    void fitColumns();
    void measureColumns();
    QString widthKey(int column) const;
    static QHash<QString, int> &draggedWidths();

    QTableView *m_view;
    GridSortProxy *m_proxy;
    GridFooter *m_footer;
    struct Footer {
        QString column;
        FooterKind kind;
        QString text;
    };
    QList<Footer> m_footers;
    QList<QMetaObject::Connection> m_sourceConnections;
    QStringList m_measuredTitles;
    int m_measuredRows = 0;
    QList<int> m_contentWidths; // by column, before bounds
    QList<bool> m_textColumns;
    bool m_fitting = false;
    bool m_userSizing = false; // a mouse button is down on the titles
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
