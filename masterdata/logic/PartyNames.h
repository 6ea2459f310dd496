#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>

class Tdata;

namespace masterdata {

// A column that names a customer or supplier by its name: beside its code, or alone. Rows of the name alone
// that belong to a document (document) stay with the party whose document it is.
struct PartyNameColumn {
    QString table, name;
    QString code = {};
    QString document = {};
};

// Where a customer's or supplier's name is stored outside its own row.
struct PartyNames {
    QString partyTable; // 客户 / 供应商
    QList<PartyNameColumn> columns;
    QList<PartyNameColumn> ledgerHeads; // the heads of the documents its money rows belong to
    QString debtTable, debtName, debtDocument, owedColumn;
};

const PartyNames &customerNames();
const PartyNames &supplierNames();

// Inside the caller's transaction: every row naming the party (code) as `from` names it `to`. A name another
// party also carries moves only on the rows of this party's documents.
Result<void> carryPartyName(Tdata &data, const PartyNames &names, const QString &code, const QString &from,
                            const QString &to);
// The refusal of giving the party (code) a name that another party of its side carries (names compared trimmed),
// naming that party's code; or "". The debt rows find a party by its name alone, so two would merge there.
// Inside a writer's transaction the answer holds until it commits: the check takes the side's name lock (on the
// server; SQLite's write transaction already is one), so every writer of the side's names must check here.
Result<QString> takenNameRefusal(const Tdata &data, const PartyNames &names, const QString &code, const QString &name);
// The refusal of deleting a party that still has rows whose outstanding amount is not 0, with their sum; or "".
Result<QString> openDebtRefusal(const Tdata &data, const PartyNames &names, const QString &code, const QString &name);

} // namespace masterdata
