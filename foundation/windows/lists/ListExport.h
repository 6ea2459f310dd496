#pragma once

#include <QString>

class DataGrid;
class Tdata;

// 导出 of the viewers: "当前无数据可导出!" for an empty list, otherwise the grid's Excel export.
void exportListToExcel(Tdata &data, DataGrid *grid, const QString &defaultName);
