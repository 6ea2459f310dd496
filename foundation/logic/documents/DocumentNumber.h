#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"

#include <QString>

class Tdata;

// Prefix + yyyymmdd + hhmmss of now. When that number is already taken for its kind, the next free second
// is used, so two documents made in one second never share a number. Made inside the saving transaction, the
// number stays the caller's until it commits, also against other programs on the set.
QString MakeDocumentNumber(Tdata &data, const QString &prefix);
QString MakeDocumentNumber(Tdata &data, TDocumentKind kind);
// The number a new document is saved under: the draft's own while no document of the kind has it, otherwise
// (or when empty) the next free one as above. Decided under the number lock inside the saving transaction, so
// two programs saving the same draft number at once both succeed, under different numbers.
Result<QString> TakeDocumentNumber(Tdata &data, TDocumentKind kind, const QString &draft);
// Whether `number` has the form of a number of `kind`'s table: the prefix of a kind writing that table followed
// by a real date and time as yyyymmddhhmmss.
bool IsDocumentNumberOf(const DocumentKindInfo &kind, const QString &number);
// A draft's number as a save takes it: one of the kind's form (a new draft may leave it empty for the save to
// choose); refused in words otherwise.
Result<void> CheckDraftNumber(const DocumentKindInfo &kind, const QString &draft, bool isNew);
// Holds the number lock of `table` to the end of the open transaction, so a number or code chosen for its new
// row stays the caller's until it commits, also against other programs (on the server; SQLite's write transaction
// already is such a lock).
Result<void> holdNumberLock(const Tdata &data, const QString &table);
