/*
 * Builds the statement that lists the rows of input_pdj_tab: bar code, quantity, error text and
 * autoid, in autoid order.
 */
#include "purchasing/logic/CollectorImport.h"

namespace purchasing {
namespace {
AppError notYet()
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
} // namespace
Result<void> checkCollectorLayout(const CollectorFileLayout &)
{
    return notYet();
}
Result<CollectorReadOutcome> readCollectorFile(const Tdata &, const QString &, const CollectorFileLayout &)
{
    return notYet();
}
Result<CollectorImportOutcome> importCollectorRows(const Tdata &, QList<DocumentLine> &, ScanMode, const QString &, int)
{
    return notYet();
}
SqlStatement collectorRowsStatement()
{
    // The statement binds no values. The aliases name the first three result columns 条形码, 数量 and
    // 错误信息, and autoid keeps its own name.
    return {
        QStringLiteral("select txm as 条形码,pdsl as 数量,drsm as 错误信息,autoid from input_pdj_tab order by autoid"),
        {}};
}
Result<int> collectorRowCount(const Tdata &)
{
    return notYet();
}
} // namespace purchasing
