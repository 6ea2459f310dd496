#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace till {

// The enabled state of the hidden toolbar's buttons that carry the till screen's state.
struct TillToolbar {
    bool TBO5B = true;   // 新增单据
    bool TBO18C = false; // 修改单据
    bool SBO1BC = false; // save: on while the sale is being edited
    bool editing() const { return SBO1BC; }
};
// In mode 1 every button whose name begins with the letter gets the state and every other the opposite; in
// mode 2 the same by the name's last letter.
void SetToolbarState(TillToolbar &toolbar, QChar letter, int mode, bool state);

// A key pressed on the line grid while editing.
enum class GridKey { Character, Backspace, Delete, Enter };
// Whether the grid takes the key in the column (1..8): digits 1-9 in column 2; digits, ".", Backspace, Delete
// in 3 to 5, in 4 and 5 only with the right "业务员销售明细" (Delete never in 4); nothing but Enter in 6 and 7;
// no Delete in 8. Enter is always taken.
bool gridKeyAccepted(int column, GridKey key, QChar character, bool priceRight);

// Whether a cell may hold the text as typed: in the number columns 3 to 5 only digits with at most one point, so
// a cell always holds one number; any text elsewhere.
bool cellTextAccepted(int column, const QString &text);

// Settling the unit when the cashier moves into the quantity column.
struct UnitSettled {
    enum Kind { Kept, Changed, Refused, RefusedBack } kind = Kept; // RefusedBack: return to the unit column
    QString unit;
    QString price; // the new price when the unit was chosen with a digit; empty otherwise
};
// "1".."3" choose a unit of `choices`, an empty cell the first; a unit that differs from the remembered one
// must occur in 柜组 (`spec`) and must not begin with a digit.
UnitSettled settleUnit(const QString &cell, const QStringList &choices, const QString &remembered, const QString &spec,
                       bool chosenByDigit, double basePrice, bool hasCode);

} // namespace till
