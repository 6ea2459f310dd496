#pragma once

#include "foundation/logic/products/ProductSearch.h"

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
    bool keyOnCodeBox;      // which caller box's "$" handler follows a choice: code box or name box
    QString newRight;       // the right 新增 needs
    QString newWindowClass; // the window 新增 opens
};
const PartyPicker &customerPicker();
const PartyPicker &supplierPicker();

// The first list: every row.
SqlStatement pickerListStatement(const PartyPicker &p);
// The boxes' texts matched literally anywhere in their columns; with an option index (0-based), rows whose
// 性质 contains that option's word (the last option: every 性质).
SqlStatement pickerSearchStatement(const PartyPicker &p, const QStringList &texts, int option = -1);

// What the caller of a customer or supplier picker takes: the name only, or code and name (the document
// windows, whose name box is "Edit3").
enum class PartyWants { Name, CodeAndName };

// What choosing a row does.
enum class PickAction {
    Stay,      // nothing is chosen, the picker stays open
    SayNoRows, // "对不起当前无客户资料!", the picker stays open
    Choose,    // the row is handed back; the picker closes
};
// A caller that takes the code gets only a row whose trimmed code is not empty, and is told when the list is
// empty; an empty list chooses nothing.
PickAction pickAction(PartyWants wants, bool listEmpty, const QString &rowCode);
// The key the document windows' handler receives after a choice was written into their boxes.
inline QChar pickKey()
{
    return QLatin1Char('$');
}

// The locations and salesmen offered by their pickers: a list of code and name.
struct NamePicker {
    QString caption;
    SqlStatement list;
    QString codeColumn;
    QString nameColumn;
    QStringList listTitles; // one per list column
};
const NamePicker &locationPicker();
const NamePicker &salesmanPicker();

} // namespace masterdata
