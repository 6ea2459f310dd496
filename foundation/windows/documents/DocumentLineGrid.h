#pragma once

#include <QHash>
#include <QStringList>
#include <QTableWidget>

// The line grid `grid1` of the entry windows: column 0 numbers the rows, columns 1 to 10 hold a line (code,
// unit, quantity, location, discount, price, amount, name and two free columns). Typing is checked per column
// (numbers only where numbers belong); Enter walks the columns and appends a row after the last one.
class DocumentLineGrid : public QTableWidget {
    Q_OBJECT
  public:
    enum Column { Code = 1, Unit, Quantity, Location, Discount, Price, Amount, Name, Free9, Free10 };
    static constexpr int kColumns = 11;

    // `titles`: the ten titles of columns 1 to 10; `dateColumn`: the free column that holds a date (9 or 10; 0 for
    // none).
    DocumentLineGrid(const QStringList &titles, int dateColumn, QWidget *parent = nullptr);

    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    void setPriceEditable(bool editable) { m_priceEditable = editable; }
    // Columns no key types into (a kind's read-only figures).
    void setReadOnlyColumns(const QList<int> &columns) { m_readOnly = columns; }
    // Columns the entry window's location lists fill; no key types into them (the Location column by default).
    void setLocationColumns(const QList<int> &columns) { m_locationColumns = columns; }
    // Enter in this column goes on to the next row's code (besides the price, amount and last columns).
    void setRowEndColumn(int column) { m_rowEnds << column; }
    // The only columns whose Enter goes on to the next row's code (a new row after the last).
    void setRowEndColumns(const QList<int> &columns) { m_rowEnds = columns; }
    // Columns whose Enter on the last row appends a row; on any other row it moves on as in other columns.
    void setLastRowEndColumns(const QList<int> &columns) { m_lastRowEnds = columns; }
    // The column End selects (0: End does nothing).
    void setEndColumn(int column) { m_endColumn = column; }
    // What clearing a row leaves: the `kept` columns as they were, the date column holding `dateText`.
    void setClearedLine(const QList<int> &kept, const QString &dateText)
    {
        m_keptOnClear = kept;
        m_clearedDate = dateText;
    }

    // What clearing a row leaves in `column` instead ("0.00" in the number columns, else empty); a kind's own
    // columns beyond the ten are cleared only when named here.
    void setClearedText(int column, const QString &text) { m_clearedTexts.insert(column, text); }

    QString cell(int row, int column) const; // row counted from 0 (the first data row)
    void setCell(int row, int column, const QString &text);
    int lineCount() const { return rowCount(); }
    int currentLine() const { return qMax(0, currentRow()); }
    // One empty numbered row.
    void clearLines();
    // Appends a numbered row and moves to its code column.
    void appendLine();
    // Empties a row (quantity, discount, price and amount "0.00"), but for the kept columns; the save drops it,
    // having no code.
    void clearLine(int row);
    // Commits the cell being typed in (the line follows it as after Enter) without moving on; false when no cell
    // was being typed in.
    bool commitOpenCell();
    // What the unit cell held before the digit last typed into it.
    QString unitBefore() const { return m_unitBefore; }
    // The digit typed in the unit cell of `row` was refused: the cell shows `shown` and keeps the cursor.
    void refuseUnit(int row, const QString &shown);
    // Renumbers column 0.
    void renumber();
    // Selects the previous (-1) or next (+1) shown column of the current row, in the order shown; nothing happens
    // past the code column or the last column.
    void stepColumn(int by);

  signals:
    // Enter in the code column with text in it.
    void codeEntered(int row, const QString &text);
    // A code cell whose text was changed was left by any other way than Enter (Tab, a click, a toolbar action);
    // `text` is the new code, empty when it was erased.
    void codeLeft(int row, const QString &text);
    // A digit 1 to 9 typed in the unit column.
    void unitKeyTyped(int row, int digit);
    // A quantity, discount or price was changed by typing.
    void amountsEdited(int row);
    // A typed quantity, discount or price was refused (out of bounds, alone or in the amount it makes); the
    // cell keeps its value.
    void valueRefused(const QString &message);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A key let go in the unit column completes the unit and moves on to the quantity.
    void keyReleaseEvent(QKeyEvent *event) override;

  private:
    friend class LineCellDelegate;
    void enterPressed(int row, int column);
    void unitKeyReleased();
    int lastShownColumn() const;
    void moveTo(int row, int column);
    bool typingAllowed(int column) const;

    int m_dateColumn;
    bool m_editing = false;
    bool m_priceEditable = true;
    QList<int> m_readOnly;
    QList<int> m_locationColumns{Location};
    QList<int> m_rowEnds{Price, Amount, Free10};
    QList<int> m_lastRowEnds;
    int m_endColumn = Free10;
    QList<int> m_keptOnClear;
    QString m_clearedDate;
    QHash<int, QString> m_clearedTexts;
    QString m_unitBefore;
    bool m_unitRefused = false;
};
