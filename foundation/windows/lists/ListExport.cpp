/*
 * Exports nothing when the grid has no rows to export; otherwise the grid's own Excel export takes
 * over.
 */
#include "foundation/windows/lists/ListExport.h"

#include "foundation/windows/lists/GridExport.h"

void exportListToExcel(Tdata &data, DataGrid *grid, const QString &defaultName)
{
    if (!gridHasRowsToExport(grid)) return;
    ExportGridToExcel(data, defaultName, grid);
}
