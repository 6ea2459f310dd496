#pragma once

#include "printing/windows/ShowReportFile.h"

#include <QString>

class DataGrid;
class QWidget;
class Tdata;
struct SqlStatement;

namespace masterdata {

// Exports a list to an .xls file; an empty list is refused with "当前无数据可导出!".
void exportPartyGrid(Tdata &data, DataGrid *grid, const QString &defaultName);
// Previews a printout template (under qmfrf/) over the rows of a statement.
void showPartyReport(QWidget *parent, Tdata &data, const QString &templateFile, const QString &title,
                     const SqlStatement &rows, PreviewPageSetup pageSetup);

} // namespace masterdata
