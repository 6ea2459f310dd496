#pragma once

#include "till/logic/TillEntry.h"
#include "till/logic/TillProducts.h"
#include "till/logic/TillSale.h"

#include <QList>

namespace till {

// The lines of the sale being entered, the selected line and the total: what the till screen shows.
class TillSaleEditor {
  public:
    TillSaleEditor() { clear(); }

    const QList<TillLine> &lines() const { return m_lines; }
    QList<TillLine> &lines() { return m_lines; }
    int row() const { return m_row; } // 0-based selected line
    void select(int row);
    Money total() const { return m_total; }
    // Empties the sale to one blank line, selected.
    void clear();
    void setLines(QList<TillLine> lines);
    // Recomputes amounts (while editing) and the total.
    void recalc(bool editing);

    // Fills the selected line from the product: code, name, base unit; the price 售价 unless it is a scale
    // line; the member discount when `memberDiscount` is given, else "1.00" for an empty or non-positive one.
    // A blank member discount (no member read) is none: it never makes the line free.
    void fillLine(const TillProduct &product, const std::optional<QString> &memberDiscount);
    // Appends a blank line when the selected line is the last, and selects the next line.
    void advance();
    // Selects the line a product entered anew goes on and returns it: the selected line while it holds no
    // product, otherwise the blank line at the end (appended when the last line holds one). Never another
    // product's line.
    int selectFreeLine();

    // A scanned product: merged into its first line in the base unit (never in return mode, never into a
    // scale line), otherwise put on a free line (selectFreeLine) with the quantity (negative in return mode)
    // and completed. Returns the line it changed.
    int addScanned(const TillProduct &product, const QString &quantity, bool returnMode,
                   const std::optional<QString> &memberDiscount);
    // A scale label's line, on a free line: quantity 1 (-1 in return mode), the label's amount and price, "散装".
    int addScale(const TillProduct &product, const ScaleReading &reading, bool returnMode,
                 const std::optional<QString> &memberDiscount);
    // Delete in column 1: columns 3, 5, 6 and 8 "0.00", columns 1, 2 and 7 empty; the discount stays.
    void blankLine(int row);

  private:
    QList<TillLine> m_lines;
    int m_row = 0;
    Money m_total;
};

} // namespace till
