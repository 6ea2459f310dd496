#pragma once

#include "foundation/logic/Result.h"

class QComboBox;
class Tdata;

// Selection boxes filled from the small lists (the kinds as in ComboLists.h). Each fails with the
// statement's error and leaves the box as it was.

// Clears the box, then adds list `kind` (0 handlers, 1 accounts, 2 income items, 3 expense items, 4 subjects).
Result<void> FillComboByKind(const Tdata &data, int kind, QComboBox *combo);
// Adds list `kind` (0 and 3 locations, 1 salesmen, 2 subjects) after the box's items.
Result<void> AddComboItemsByKind(const Tdata &data, int kind, QComboBox *combo);
// Adds the sales sites and then "所有站点" after the box's items.
Result<void> FillSiteCombo(const Tdata &data, QComboBox *combo);
// Shows a stored `text` in a box of listed items: the item with that text, added to the list first when the
// list lacks it (a value the list no longer holds is kept, never replaced); "" leaves no item chosen.
void showComboText(QComboBox *combo, const QString &text);
