/*
 * Gives a document kind its next number by passing the kind's code to MakeDocumentNumber over the
 * engine's Tdata.
 */
#include "inventory/logic/DocumentEngine.h"

#include "foundation/logic/documents/DocumentNumber.h"

namespace inventory {
namespace {
AppError notYet()
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
} // namespace

// The number comes from the same Tdata the engine was built with, so it reflects whatever that
// database already holds for the kind.
QString DocumentEngine::newNumber(const DocumentKindInfo &kind)
{
    return MakeDocumentNumber(m_data, kind.kind);
}
Result<QString> DocumentEngine::save(const DocumentKindInfo &, const DocumentRecord &, SaveMode,
                                     const OperatorContext &)
{
    return notYet();
}
Result<DocumentRecord> DocumentEngine::load(const DocumentKindInfo &, const QString &)
{
    return notYet();
}
Result<void> DocumentEngine::remove(const DocumentKindInfo &, const QString &, const OperatorContext &)
{
    return notYet();
}
Result<ApprovalOutcome> DocumentEngine::approve(const DocumentKindInfo &, const QString &, const OperatorContext &)
{
    return notYet();
}
Result<void> DocumentEngine::reverse(const DocumentKindInfo &, const QString &, const OperatorContext &)
{
    return notYet();
}
Result<QString> DocumentEngine::copy(const DocumentKindInfo &, const QString &, const DocumentKindInfo &,
                                     const OperatorContext &)
{
    return notYet();
}
Result<QStringList> DocumentEngine::unapprovedNumbers(const DocumentKindInfo &)
{
    return notYet();
}
QStringList DocumentEngine::lookupSortColumns(const DocumentKindInfo &) const
{
    return {};
}
Result<SqlStatement> DocumentEngine::lookupStatement(const DocumentKindInfo &, const LookupFilter &) const
{
    return notYet();
}
SqlStatement DocumentEngine::linesStatement(const DocumentKindInfo &, const QString &) const
{
    return {};
}
} // namespace inventory
