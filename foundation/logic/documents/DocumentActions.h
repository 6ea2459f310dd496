#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QString>
#include <QStringList>

struct OperatorContext;

// How a save treats the number: New stores a new document (the next free number when the window's one was
// taken meanwhile); Change replaces the stored unapproved document of that number (one head, its old lines
// replaced).
enum class SaveMode { New, Change };

// The filters of a lookup window. Text filters match anywhere ("like %text%"), bound; dates "yyyy-mm-dd".
struct LookupFilter {
    QString dateFrom;
    QString dateTo;
    QString number;
    QString remark;
    QString partyCode;
    QString partyName;
    bool approvedOnly = false;
    QString sortColumn; // one of lookupSortColumns(); "" sorts by the kind's default (lookupDefaultSortOf)
};

// What the entry and lookup windows ask of a document kind. The windows hold a DocumentKindInfo and one of
// these; the document engine implements it once for every kind. Each writing action is one transaction with
// its 日志 row: on failure nothing of it stays and the error says why in words.
class DocumentActions {
  public:
    virtual ~DocumentActions() = default;

    // A fresh number for the kind (prefix + yyyymmdd + hhmmss, the next free second when taken).
    virtual QString newNumber(const DocumentKindInfo &kind) = 0;
    // Checks and stores the draft: lines whose product is missing or retired are dropped, units are converted
    // (an undefined unit or a conversion factor of 0 refuses the save), amounts and totals are computed.
    // Returns the number stored. Refused: no party, no valid line, a Change of an approved or missing document.
    virtual Result<QString> save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                                 const OperatorContext &by) = 0;
    // The stored head and its lines in 序号 order; NotFound when there is no such document.
    virtual Result<DocumentRecord> load(const DocumentKindInfo &kind, const QString &number) = 0;
    // Deletes an unapproved document with its lines; an approved one is refused.
    virtual Result<void> remove(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) = 0;
    // Needs the right 审核单据. Sets 审核标志 where it is still 0 (another program's approval changes nothing
    // and is reported), completes the linked order, posts every line's stock and books the money row.
    virtual Result<ApprovalOutcome> approve(const DocumentKindInfo &kind, const QString &number,
                                            const OperatorContext &by) = 0;
    // The refusal an approval of the document would meet from its stored head (a loan still marked 借出),
    // read without changing anything, so that the window refuses before it asks; approve() checks again.
    virtual Result<void> approveRefusal(const DocumentKindInfo &kind, const QString &number) = 0;
    // Needs the right 反审单据; refused while a payment names the document. Undoes all that approve did.
    virtual Result<void> reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by) = 0;
    // The refusal a reversal of the document would meet (a payment names it, the order is finished), read
    // without changing anything, so that the window refuses before it asks; reverse() checks again.
    virtual Result<void> reverseRefusal(const DocumentKindInfo &kind, const QString &number) = 0;
    // Copies a document under a new number of `target` (the same kind for a copy, the kind's wholeReturn for a
    // whole return), unapproved, dated now. Returns the new number.
    virtual Result<QString> copy(const DocumentKindInfo &source, const QString &number, const DocumentKindInfo &target,
                                 const OperatorContext &by) = 0;

    // The unapproved documents of the kind in the order the entry window pages through them.
    virtual Result<QStringList> unapprovedNumbers(const DocumentKindInfo &kind) = 0;
    // The columns a lookup may sort by (the sort box offers exactly these).
    virtual QStringList lookupSortColumns(const DocumentKindInfo &kind) const = 0;
    // The lookup's head list; a sort column outside lookupSortColumns() is refused.
    virtual Result<SqlStatement> lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const = 0;
    // The lines of one document as the lookup's second grid shows them.
    virtual SqlStatement linesStatement(const DocumentKindInfo &kind, const QString &number) const = 0;
};
