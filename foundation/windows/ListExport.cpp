#include "foundation/windows/ListExport.h"

#include "foundation/windows/DataGrid.h"
#include "foundation/windows/Prompts.h"

void exportListToExcel(QWidget *, Tdata &, DataGrid *grid, const QString &)
{
    if (grid->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前无数据可导出!"));
    prompts().information(promptTitle(), QStringLiteral("导出到Excel的功能暂不可用!"));
}
