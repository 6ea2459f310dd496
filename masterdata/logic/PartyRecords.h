#pragma once

#include "masterdata/logic/PartyTable.h"

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

namespace masterdata {

enum class PartySave { Insert, Update };

// Trims the box texts (in field order). Fails with the table's message when a required box is empty.
Result<QStringList> checkedPartyValues(const PartyTable &t, const QStringList &texts);
// Whether saving these values inserts a new row or updates the row they identify.
Result<PartySave> plannedPartySave(const Tdata &data, const PartyTable &t, const QStringList &values);

// The message that refuses saving these values (a name another row may not share), or an empty text.
Result<QString> partySaveRefusal(const Tdata &data, const PartyTable &t, const QStringList &values);

// One transaction each, with the table's 日志 row and its extra steps; nothing stays on failure. Refused
// unless the operator exists and holds the table's right, and refused with the save's refusal (its message).
Result<void> insertPartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QStringList &values);
// Updates the one row the values identify; fails when it no longer exists.
Result<void> updatePartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QStringList &values);
// The message that refuses deleting the row (code, name), or an empty text.
Result<QString> partyDeleteRefusal(const Tdata &data, const PartyTable &t, const QString &code, const QString &name);
// Deletes the row (code, name) unless refused (the refusal is the error's message).
Result<void> deletePartyRecord(Tdata &data, const OperatorContext &by, const PartyTable &t, const QString &code,
                               const QString &name);

} // namespace masterdata
