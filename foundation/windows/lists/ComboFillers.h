#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/settings/ComboLists.h"

class QComboBox;
class Tdata;

// Selection boxes filled from the small lists of ComboLists.h. Each fails with the statement's error and
// leaves the box as it was.

// Clears the box, then adds the list.
Result<void> FillComboByKind(const Tdata &data, MoneyList list, QComboBox *combo);
// Adds the list after the box's items.
Result<void> AddComboItemsByKind(const Tdata &data, AddedList list, QComboBox *combo);
// Adds the sales sites and then "所有站点" after the box's items.
Result<void> FillSiteCombo(const Tdata &data, QComboBox *combo);
// Shows a stored `text` in a box of listed items: the item with that text, added to the list first when the
// list lacks it (a value the list no longer holds is kept, never replaced); "" leaves no item chosen. Such an
// added item stays only while its record is shown: the next call takes it out of the list again.
void showComboText(QComboBox *combo, const QString &text);
