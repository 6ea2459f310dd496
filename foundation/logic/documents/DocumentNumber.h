#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"

#include <QString>

class Tdata;

// Prefix + yyyymmdd + hhmmss of now. When that number is already taken for its kind, the next free second
// is used, so two documents made in one second never share a number. Made inside the saving transaction, the
// number stays the caller's until it commits, also against other programs on the set. Fails as the lock's or the
// read's failure (another program holding the number lock: ErrorKind::Busy); the caller's transaction cannot go on.
Result<QString> MakeDocumentNumber(Tdata &data, const QString &prefix);
Result<QString> MakeDocumentNumber(Tdata &data, TDocumentKind kind);
// The number a new document's screen shows before its save takes one (TakeDocumentNumber): MakeDocumentNumber's, or
// now's when that cannot be had. Never an action's number.
QString DraftDocumentNumber(Tdata &data, TDocumentKind kind);
struct TakenNumber {
    QString number;
    // an earlier save of this draft, whose answer was lost with the connection, is stored under `number`: the caller
    // saves over that document instead of storing a second one
    bool stored = false;
};
// The number a new document is saved under: the draft's own while no document of the kind has it, otherwise
// (or when empty) the next free one as above. Decided under the number lock inside the saving transaction, so
// two programs saving the same draft number at once both succeed, under different numbers. A draft whose earlier
// save failed as a lost connection is first asked about (Tdata::lostSave): stored, its number comes back with
// `stored`; still undecided on the server, refused (ErrorKind::Busy); voided by a void whose answer was lost,
// refused "此单据已经作废!" (ErrorKind::NotFound), the draft then a new one. The save is noted under the draft's
// number (Tdata::noteSave), so a lost answer to this one is asked about the same way.
Result<TakenNumber> TakeDocumentNumber(Tdata &data, TDocumentKind kind, const QString &draft);
// The number of a new document made from something else than a draft shown on a screen (a copy of a stored
// document), known between its tries by `key`: an earlier try whose answer was lost with the connection and whose
// document is on the server gives its number back with `stored`; otherwise the next free number. Noted as
// TakeDocumentNumber notes a save.
Result<TakenNumber> TakeNumberFor(Tdata &data, TDocumentKind kind, const QString &key);
// The number under which an earlier save of the new draft `draft` of `kind`, whose answer was lost with the
// connection, is stored on the server: none when nothing of it is there, a void of it whose answer was lost done
// included. Refused (ErrorKind::Busy) while the server cannot tell yet. What a void of the draft deletes, so a sale
// voided on screen is not left stored.
Result<std::optional<QString>> LostSaveOf(Tdata &data, TDocumentKind kind, const QString &draft);
// Inside the transaction (of kind TransactionScope::Action::Void) that deletes the document a lost save of `draft`
// stored under `number`: its commit settles that lost save, so a later draft of the same number is a new document;
// a lost answer to it is asked about by its mark: done, the draft counts as voided (TakeDocumentNumber refuses it,
// LostSaveOf finds nothing stored).
void NoteLostSaveVoided(Tdata &data, TDocumentKind kind, const QString &draft, const QString &number);
// The number a save stores its document under, `stored` when it saves over a stored document: a change's own
// number, else TakeDocumentNumber's for the new draft.
Result<TakenNumber> numberToSaveUnder(Tdata &data, TDocumentKind kind, const QString &draft, bool change);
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
