#pragma once

#include <QString>
#include <QStringList>

// One PickList entry: "$11#" code "$22#" smallest unit "$33#1$55#" location "$66#$77#1$88#" price "$99#" name "$00#".
QString makePickListEntry(const QString &code, const QString &unitText, const QString &location, double retailPrice,
                          const QString &name);
// One click on a row of the picker: with exactly one row selected the list starts afresh; a selected row adds
// its entry, a row the click left unselected removes its first equal entry.
void applyPickClick(QStringList &pickList, const QString &entry, int selectedRowCount, bool rowSelected);
// The text of one field of an entry (the text between `marker`, e.g. "$11#", and the next marker).
QString pickListField(const QString &entry, const QString &marker);
