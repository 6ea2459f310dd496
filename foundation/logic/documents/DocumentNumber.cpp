#include "foundation/logic/documents/DocumentNumber.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QRegularExpression>

// Two programs choosing a number at once would otherwise both find the same one free: on the server the
// choice is made under a lock held to the end of the transaction (SQLite's write transaction already is one).
Result<void> holdNumberLock(const Tdata &data, const QString &table)
{
    const QString lock = data.dialect().keyChoiceLock();
    if (lock.isEmpty()) return {};
    // a query: kept prepared on the server like the other reads
    Result<QVariant> held = data.scalar(lock, {table});
    if (!held) return held.error();
    return {};
}

namespace {

QString numberAt(const QString &prefix, const QDateTime &moment)
{
    return prefix + moment.toString(QStringLiteral("yyyyMMddhhmmss"));
}

Result<void> holdNumberLock(Tdata &data, const DocumentKindInfo &kind)
{
    return holdNumberLock(data, kind.numberTable.toString());
}

Result<bool> numberTaken(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    Result<QVariant> taken = data.scalar(
        QStringLiteral("select 1 from %1 where %2=? limit 1")
            .arg(quoteIdentifier(kind.numberTable.toString()), quoteIdentifier(kind.numberColumn.toString())),
        {number});
    if (!taken) return taken.error();
    return taken->isValid();
}

// The first free number from now on; the lock must be held.
Result<QString> firstFreeNumber(const Tdata &data, const DocumentKindInfo &kind)
{
    QDateTime moment = clock_seam::now();
    for (int attempt = 0; attempt < 86400; ++attempt, moment = moment.addSecs(1)) {
        const QString number = numberAt(kind.prefix.toString(), moment);
        Result<bool> taken = numberTaken(data, kind, number);
        if (!taken) return taken.error();
        if (!*taken) return number;
    }
    return makeError(QStringLiteral("今天的单据号已经用完,不能保存!"), {}, ErrorKind::Refused);
}

} // namespace

Result<QString> MakeDocumentNumber(Tdata &data, const QString &prefix)
{
    const DocumentKindInfo *kind = documentKindByPrefix(prefix);
    if (!kind) return numberAt(prefix, clock_seam::now());
    // another program's lock is said as busy: the caller's transaction cannot go on after it
    if (Result<void> held = holdNumberLock(data, *kind); !held) return held.error();
    return firstFreeNumber(data, *kind);
}

Result<QString> MakeDocumentNumber(Tdata &data, TDocumentKind kind)
{
    return MakeDocumentNumber(data, documentKind(kind).prefix.toString());
}

QString DraftDocumentNumber(Tdata &data, TDocumentKind kind)
{
    return MakeDocumentNumber(data, kind).valueOr(numberAt(documentKind(kind).prefix.toString(), clock_seam::now()));
}

namespace {
// A draft is known by its table and number; one without a number cannot be told from another.
QString draftKey(const DocumentKindInfo &kind, const QString &number)
{
    return number.isEmpty() ? QString() : kind.numberTable.toString() + QLatin1Char(' ') + number;
}

// What the earlier tries noted under `key`, whose answers were lost, left on the server: the number a save of it is
// stored under, or that a void of it was done.
Result<Tdata::LostSaveFound> lostSaveUnder(Tdata &data, const DocumentKindInfo &kind, const QString &key)
{
    if (key.isEmpty()) return Tdata::LostSaveFound{};
    return data.lostSave(key, [&](const QString &stored) { return numberTaken(data, kind, stored); });
}

// The number a new document known by `key` is stored under: a lost try's when its document is stored, else `wanted`
// while it is free, else the next free one. Noted under `key` for the transaction's commit.
Result<TakenNumber> takeNumber(Tdata &data, const DocumentKindInfo &kind, const QString &key, const QString &wanted)
{
    TakenNumber taken;
    // asked before the lock: a transaction still in progress on the server may hold it
    Result<Tdata::LostSaveFound> lost = lostSaveUnder(data, kind, key);
    if (!lost) return lost.error();
    // a void of the draft was done (its answer lost): the draft is not stored again
    if (lost->voided) return makeError(QStringLiteral("此单据已经作废!"), {}, ErrorKind::NotFound);
    if (lost->stored) taken = {*lost->stored, true};
    if (!taken.stored) {
        if (Result<void> held = holdNumberLock(data, kind); !held) return held.error();
        Result<bool> used = wanted.isEmpty() ? Result<bool>(true) : numberTaken(data, kind, wanted);
        if (!used) return used.error();
        Result<QString> free = *used ? firstFreeNumber(data, kind) : Result<QString>(wanted);
        if (!free) return free.error();
        taken.number = *free;
    }
    data.noteSave(key, taken.number);
    return taken;
}
} // namespace

Result<std::optional<QString>> LostSaveOf(Tdata &data, TDocumentKind kind, const QString &draft)
{
    const DocumentKindInfo &info = documentKind(kind);
    Result<Tdata::LostSaveFound> lost = lostSaveUnder(data, info, draftKey(info, draft.trimmed()));
    if (!lost) return lost.error();
    return lost->stored; // voided: nothing of it is stored
}

Result<TakenNumber> TakeNumberFor(Tdata &data, TDocumentKind kind, const QString &key)
{
    const DocumentKindInfo &info = documentKind(kind);
    return takeNumber(data, info, info.numberTable.toString() + QStringLiteral(" <- ") + key, QString());
}

void NoteLostSaveVoided(Tdata &data, TDocumentKind kind, const QString &draft, const QString &number)
{
    data.noteSave(draftKey(documentKind(kind), draft.trimmed()), number);
}

Result<TakenNumber> TakeDocumentNumber(Tdata &data, TDocumentKind kind, const QString &draft)
{
    const DocumentKindInfo &info = documentKind(kind);
    const QString number = draft.trimmed();
    return takeNumber(data, info, draftKey(info, number), number);
}

Result<TakenNumber> numberToSaveUnder(Tdata &data, TDocumentKind kind, const QString &draft, bool change)
{
    if (change) return TakenNumber{draft.trimmed(), true};
    return TakeDocumentNumber(data, kind, draft);
}

bool IsDocumentNumberOf(const DocumentKindInfo &kind, const QString &number)
{
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        if (k.numberTable != kind.numberTable || !number.startsWith(k.prefix)) continue;
        const QString moment = number.mid(k.prefix.size());
        static const QRegularExpression digits(QStringLiteral("^[0-9]{14}$"));
        if (digits.match(moment).hasMatch() &&
            QDateTime::fromString(moment, QStringLiteral("yyyyMMddhhmmss")).isValid())
            return true;
    }
    return false;
}

Result<void> CheckDraftNumber(const DocumentKindInfo &kind, const QString &draft, bool isNew)
{
    const QString number = draft.trimmed();
    if (number.isEmpty() && isNew) return {};
    if (IsDocumentNumberOf(kind, number)) return {};
    const QString shown = number.size() > 24 ? number.left(24) + QStringLiteral("…") : number;
    return makeError(QStringLiteral("单据号[%1]不是有效的单据号!").arg(shown), {}, ErrorKind::Invalid);
}
