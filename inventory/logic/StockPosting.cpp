#include "inventory/logic/StockPosting.h"

Result<void> PostStockLine(const Tdata &, const StockLineMove &, int)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<void> postDocumentStock(const Tdata &, const DocumentKindInfo &, const QString &, const QString &, bool)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<void> CompleteLinkedOrder(const Tdata &, const DocumentKindInfo &, const QString &, bool)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
