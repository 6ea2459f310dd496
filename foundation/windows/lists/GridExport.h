#pragma once

#include <QString>

class DataGrid;
class Tdata;
struct SqlStatement;

// The name an export writes to: the chosen name, with ".xls" appended unless its last three characters
// are "xls" in any letter case.
QString xlsExportFileName(const QString &chosen);
// The callers' check before ExportGridToExcel: false, after "当前无数据可导出!", when the grid has no row.
bool gridHasRowsToExport(DataGrid *grid);
// Exports every row of the grid (fetching the rest first, in the order shown) in the columns it shows, with
// their titles as the first row, after the right "导出数据到excel" and a save dialog; reports success or the failure.
void ExportGridToExcel(Tdata &data, const QString &defaultFileName, DataGrid *grid);
// The rows of a statement exported as a grid of them is ("当前无数据可导出!" when there are none); a failed
// read is shown.
void exportStatementRows(Tdata &data, const SqlStatement &rows, const QString &defaultFileName);
