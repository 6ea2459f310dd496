#pragma once

#include "foundation/logic/documents/DocumentActions.h"
#include "printing/windows/ShowReportFile.h"

#include <QString>

class QWidget;
class Report;
class Tdata;

// The print of one customer order or return through `templatePath` (relative to the program folder), titled
// `title`, with the company header and the sale's report functions (getchm() from `customerName`).
void printCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                           const QString &customerName, const QString &title, const QString &templatePath,
                           PreviewPageSetup pageSetup, QWidget *parent);
// Fills a report with the document's rows, the company header and the functions; false (error shown) on failure.
bool prepareCustomerDocumentReport(Tdata &data, Report &report, const DocumentKindInfo &kind, const QString &number,
                                   const QString &customerName, const QString &title);
// The same for a lookup's statement.
bool prepareCustomerStatement(Tdata &data, Report &report, const DocumentKindInfo &kind, const LookupFilter &filter,
                              const QString &title);
// 设计打印报表: the report designer on the template, bound to the document's rows and the company header.
void designCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                            const QString &customerName, const QString &templatePath, QWidget *parent);
// 打印对账单 of a lookup's list through `templatePath`, with getqsrq and getzzrq; its preview offers no page set-up.
void printCustomerStatement(Tdata &data, const DocumentKindInfo &kind, const LookupFilter &filter, const QString &title,
                            const QString &templatePath, QWidget *parent);
// 导出表格数据 of a return: its lines to an .xls file ("销售退货明细"); "当前无数据可导出!" without lines.
void exportCustomerReturn(Tdata &data, const QString &number);
