#pragma once

#include "foundation/logic/documents/DocumentActions.h"
#include "printing/windows/ShowReportFile.h"

#include <QString>

class QWidget;
class Tdata;

// The detail print of a return or an order, as its entry window and its lookup print it: the document's rows
// and the company header through `templatePath` (relative to the program folder), titled `title`.
void printPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &title,
                           const QString &templatePath, PreviewPageSetup pageSetup, QWidget *parent);
// ▲ 设计打印报表: the report designer (after its backup advice) on the template with the document's rows.
void designPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &partyName,
                            const QString &templatePath, QWidget *parent);
// 导出表格数据: the stored lines of a receipt or return (purchaseExportStatement) to a workbook named
// `defaultName`; "当前无数据可导出!" when there are none.
void exportPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                            const QString &defaultName);
// A statement of the lookup's list (打印对账单, purchaseStatementDataSet) through `templatePath`, titled `title`,
// with getqsrq/getzzrq (the filter's dates).
void printPurchaseStatement(Tdata &data, const DocumentKindInfo &kind, const LookupFilter &filter, const QString &title,
                            const QString &templatePath, QWidget *parent);
