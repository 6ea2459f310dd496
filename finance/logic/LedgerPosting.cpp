#include "finance/logic/LedgerPosting.h"

Result<bool> BookPayable(const Tdata &, const LedgerEntry &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<bool> bookDocumentLedger(const Tdata &, const DocumentKindInfo &, const LedgerEntry &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<void> removeDocumentLedger(const Tdata &, const DocumentKindInfo &, const QString &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<bool> documentHasSettlements(const Tdata &, const DocumentKindInfo &, const QString &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
