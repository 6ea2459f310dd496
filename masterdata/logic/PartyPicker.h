#pragma once

#include "foundation/logic/documents/ProductSearch.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

// The customer and supplier pickers: one design, configured per table.
struct PartyPicker {
    QString table;
    QString caption;
    QStringList listColumns;
    QStringList listTitles; // one per list column
    QStringList boxColumns; // the search boxes' columns, in box order
    QStringList boxLabels;
    QStringList options;    // the 性质 options; the last one lists every row
    bool keyOnCodeBox;      // which caller box's key handler the choice fires: code box or name box
    QString newRight;       // the right 新增 needs
    QString newWindowClass; // the window 新增 opens
    QString emptyCodeName;  // the caller's name box that also wants the code ("Edit3")
};
const PartyPicker &customerPicker();
const PartyPicker &supplierPicker();

// The first list: every row.
SqlStatement pickerListStatement(const PartyPicker &p);
// The boxes' texts matched literally anywhere in their columns; with an option index (0-based), rows whose
// 性质 contains that option's word (the last option: every 性质).
SqlStatement pickerSearchStatement(const PartyPicker &p, const QStringList &texts, int option = -1);

// What choosing a row hands to the caller.
enum class PickAction {
    Stay,             // nothing is written, the picker stays open
    WriteName,        // the name box gets the name; the picker closes
    WriteCodeAndName, // code box, then name box, then the caller's key handler with "$"; the picker closes
};
// A caller whose name box is "Edit3" and that gave a code box gets the code too, and only for a row whose
// trimmed code is not empty; an empty list chooses nothing.
PickAction pickAction(const PartyPicker &p, const QString &nameBoxName, bool hasCodeBox, bool listEmpty,
                      const QString &rowCode);
// The key the picker hands to the caller's key handler after writing code and name.
inline QChar pickKey()
{
    return QLatin1Char('$');
}

} // namespace masterdata
