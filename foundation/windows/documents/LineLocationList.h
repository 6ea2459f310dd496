#pragma once

#include <QComboBox>

class DocumentLineGrid;

// A list of locations floating over one column of the line grid (`Panel10` over the location column, a kind's
// second list such as `Panel11`): shown on the current row while its column is current and the grid is being
// edited. It only reports what the user does; the entry window decides what goes into the cell.
class LineLocationList : public QComboBox {
    Q_OBJECT
  public:
    LineLocationList(const QString &name, DocumentLineGrid *grid, int column, QWidget *parent);

    int column() const { return m_column; }
    // The row the list was last placed on.
    int row() const { return m_row; }
    // Pixels from the cell's top (in the grid) plus the grid's top to the list's top, for a row drawn
    // `kDrawnRowHeight` pixels high (16: the list hangs right below the row).
    static constexpr int kDrawnRowHeight = 16;
    void setRowOffset(int pixels) { m_rowOffset = pixels; }
    // Leaving the list writes its choice (else only a click or Enter does).
    void setWritesOnLeaving(bool writes) { m_writesOnLeaving = writes; }
    bool writesOnLeaving() const { return m_writesOnLeaving; }
    // Enter writes the choice and goes on to the next column (else Enter does nothing).
    void setEnterGoesOn(bool goesOn) { m_enterGoesOn = goesOn; }
    bool enterGoesOn() const { return m_enterGoesOn; }

    // Places the list over its column on `row` and shows it.
    void showOn(int row);

    // A shown list moves with the grid (scrolled, resized or moved).
    bool eventFilter(QObject *watched, QEvent *event) override;

  signals:
    void picked();              // an item was clicked
    void left();                // the focus went elsewhere
    void enterPressed();        // Enter or Return
    void stepRequested(int by); // Left (-1) or Right (+1)

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void place();

    DocumentLineGrid *m_grid;
    int m_column;
    int m_row = 0;
    int m_rowOffset = 16;
    bool m_writesOnLeaving = false;
    bool m_enterGoesOn = true;
};
