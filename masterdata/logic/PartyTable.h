#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Tdata;

namespace masterdata {

// One edit box of a master-data window and the column it writes.
struct PartyField {
    QString column;
    QString label;       // the box's caption
    QString title;       // the list's title of the column
    QStringList choices; // not empty: a drop-down list instead of an edit box
    QString hint{};      // the box's tool tip
};

// What differs between the master-data tables kept through the one edit-boxes-over-a-list pattern
// (customers, suppliers, locations, salesmen).
struct PartyTable {
    QString table;
    QString caption;
    QString right; // what the window's entry checks, checked again by every write ("" = none: only the operator)
    QList<PartyField> fields; // box order; fields[0] is the code
    int nameField = 1;
    QStringList listColumns;        // the list's columns, in grid order
    QString startCondition;         // where-condition of the first list ("" = every row)
    QString startOrder;             // order by of the first list
    QString reloadOrder;            // order by of the list after a save or delete (empty: rerun the last list)
    bool searchOnCodeOnly = false;  // search mode: only a change of the code box reloads
    bool rowByCodeAndName = false;  // the typed code and name together identify a row (else the code alone)
    bool showInsertedAlone = false; // after an insert the list shows the new row alone
    // What the boxes do after a save: emptied for the next entry, disabled, or kept as saved.
    enum class AfterSave { Empty, Disable, Keep };
    AfterSave afterInsert = AfterSave::Empty;
    AfterSave afterUpdate = AfterSave::Empty;
    QList<int> saveOnEnter; // the boxes in which Enter acts as 保存

    QString requiredMessage;
    QString insertQuestion;
    QString updateQuestion;                  // empty: an existing row is updated without asking
    QString deleteQuestion;                  // empty: the window decides
    QString insertLog, updateLog, deleteLog; // texts of the 日志 rows, followed by the name; empty: no row
    QString insertedText, updatedText, deletedText;
    QString saveFailedText;
    QString exportName;

    QString updateFailedText = QStringLiteral("修改失败！");

    // Extra steps inside the action's transaction, before the row is written (so a failing row write
    // takes them back too).
    std::function<Result<void>(Tdata &, const QString &name)> beforeInsert;
    std::function<Result<void>(Tdata &, const QString &name)> beforeDelete;
    // After an update that changed the name of the row (code) from `from` to `to`, inside its transaction.
    std::function<Result<void>(Tdata &, const QString &code, const QString &from, const QString &to)> afterRename;
    // A non-empty text refuses the delete of the row (code, name) with that message.
    std::function<Result<QString>(const Tdata &, const QString &code, const QString &name)> deleteRefusal;
    // A non-empty text refuses saving the row (code) under the name, new or changed, with that message.
    std::function<Result<QString>(const Tdata &, const QString &code, const QString &name)> saveRefusal;

    QString codeColumn() const { return fields.at(0).column; }
    QString nameColumn() const { return fields.at(nameField).column; }
    QStringList fieldColumns() const;
    QString titleOf(const QString &column) const;
};

// The list: every row matching the start condition, in the start order.
SqlStatement partyListStatement(const PartyTable &t);
// The list ordered by the reload order.
SqlStatement partyReloadStatement(const PartyTable &t);
// The where-condition of search mode: each box's trimmed text matched literally anywhere in its column.
SqlStatement partySearchCondition(const PartyTable &t, const QStringList &texts);
// Search mode: each box's trimmed text matched literally anywhere in its column ("%" and quotes included).
SqlStatement partySearchStatement(const PartyTable &t, const QStringList &texts);
// The list showing the one row of this name.
SqlStatement partyByNameStatement(const PartyTable &t, const QString &name);

} // namespace masterdata
