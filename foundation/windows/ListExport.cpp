#include "foundation/windows/ListExport.h"

#include "foundation/windows/GridExport.h"

void exportListToExcel(Tdata &data, DataGrid *grid, const QString &defaultName)
{
    // Nothing is exported when gridHasRowsToExport returns false.
    if (!gridHasRowsToExport(grid)) return;
    ExportGridToExcel(data, defaultName, grid);
}
