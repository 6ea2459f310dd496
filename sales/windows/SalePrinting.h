#pragma once

#include "foundation/logic/documents/DocumentActions.h"

#include <QString>

class Report;
class Tdata;
class QWidget;

// The sale's print: rows, company header and report functions in the template "打印报表" names (inside qmfrf/).
void printSale(Tdata &data, const QString &number, const QString &customerName, QWidget *parent);
// The lookup's detail print of one sale (printreport3_new.frf) and its statement (printreport_main.frf); their
// previews offer zoom, print and close, no page set-up.
void printSaleDetail(Tdata &data, const QString &number, const QString &customerName, QWidget *parent);
void printSaleStatement(Tdata &data, const LookupFilter &filter, QWidget *parent);
// Fills a report with one sale's rows, the header and the functions; false (error shown) when a query fails.
bool prepareSaleReport(Tdata &data, Report &report, const QString &number, const QString &customerName);
// 导出当前数据: the sale's lines to an .xls file ("销售明细").
void exportSale(Tdata &data, const QString &number);
