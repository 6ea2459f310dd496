#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;

// The list grid every window uses: rows from a model (usually a SqlListModel), titles that sort the rows
// already fetched, multi-row selection and footers. Rows are addressed by their row in the source model.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    enum class FooterKind { Sum, Count, Text };

    explicit DataGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const;
    QTableView *view() const { return m_view; }

    int rowCount() const;
    int currentRow() const;          // -1 when none
    QList<int> selectedRows() const; // ascending
    void selectRow(int sourceRow);
    void selectAll();
    // The value of a column, found by its title in the source model.
    QVariant value(int sourceRow, const QString &columnTitle) const;
    int columnOf(const QString &columnTitle) const;

    // A footer under a column: its sum, the row count, or a fixed text.
    void setFooter(const QString &columnTitle, FooterKind kind, const QString &text = {});
    QString footerText(const QString &columnTitle) const;
    void refreshFooters();

signals:
    void currentRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow);

private:
    QTableView *m_view;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_footer;
    struct Footer {
        QString column;
        FooterKind kind;
        QString text;
    };
    QList<Footer> m_footers;
};
