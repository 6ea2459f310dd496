#pragma once

#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

#include <optional>

namespace till {

// One line of the till's sale as the grid shows it: every cell is text, as the cashier typed it.
struct TillLine {
    QString code;     // 1 速记码: the product's 编码
    QString unit;     // 2 单位: one unit character
    QString quantity; // 3 数量, in that unit
    QString discount; // 4 折扣, "1.00" = none
    QString price;    // 5 售价 per unit of column 2
    QString amount;   // 6 实收金额
    QString name;     // 7 品名规格
    QString remark;   // 8: "散装" marks a scale line, whose amount is never recomputed

    bool isBulk() const;
    bool isBlank() const;
    // The cell of grid column 1..8.
    QString cell(int column) const;
    void setCell(int column, const QString &text);
    bool operator==(const TillLine &) const = default;
};

inline const QString &bulkRemark()
{
    static const QString text = QStringLiteral("散装");
    return text;
}

// quantity × price × discount with "0.00", or nothing when a cell is not a number.
std::optional<QString> lineAmount(const TillLine &line);
// Normalises every line's cells, recomputes the amounts (while editing, never on a scale line) and returns the
// total of the amounts; a line whose cells are not numbers adds nothing.
Money RecalcTotals(QList<TillLine> &lines, bool editing);
// RecalcTotals for one line: empty or "0" price and discount become "0.00", both are written with "0.00", an
// empty quantity becomes "0", and the amount is recomputed (while editing, never on a scale line).
void normaliseLine(TillLine &line, bool editing);
// The sum of the amounts of the lines whose price and discount are numbers.
Money sumOfAmounts(const QList<TillLine> &lines);
// The total as the big label shows it: a plain number, no fixed decimals ("12.5").
QString totalText(Money total);
// The line that a scanned product merges into: the first line with the product's code in its base unit that is
// not a scale line; -1 when there is none or in return mode.
int mergeTarget(const QList<TillLine> &lines, const QString &code, const QString &baseUnit, bool returnMode);
// The sum of two quantity texts in the general number format; nothing when either is not a number.
std::optional<QString> addQuantities(const QString &a, const QString &b);
// A number in the general format: "1", "1.5", "-2".
QString plainNumber(double value);

} // namespace till
