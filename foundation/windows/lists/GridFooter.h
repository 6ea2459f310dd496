#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QTableView;

// The footer line under a grid: one cell under each column, placed from the view's header on every paint,
// so it follows resized, moved and scrolled columns.
class GridFooter : public QWidget {
    Q_OBJECT
  public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    void setCell(int column, const QString &text, Qt::Alignment alignment);
    void clearCells();
    QString text(int column) const { return m_cells.value(column).text; }
    // The width a column needs to show its footer text whole (0 without one).
    int textWidth(int column) const;
    // The cell's rectangle in the footer, under the column's header section (in the view's coordinates
    // along x); empty when the column is hidden or scrolled out of sight.
    QRect cellRect(int column) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Cell {
        QString text;
        Qt::Alignment alignment;
    };
    QTableView *m_view;
    QHash<int, Cell> m_cells;
};
