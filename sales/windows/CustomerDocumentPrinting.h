#pragma once

#include "foundation/logic/documents/DocumentActions.h"

#include <QString>

class QWidget;
class Tdata;

// The print of one customer order or return through `templatePath` (relative to the program folder), titled
// `title`, with the company header and the sale's report functions (getchm() from `customerName`).
void printCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                           const QString &customerName, const QString &title, const QString &templatePath,
                           QWidget *parent);
// 设计打印报表: the report designer on the template, bound to the document's rows and the company header.
void designCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                            const QString &customerName, const QString &templatePath, QWidget *parent);
// 打印对账单 of a lookup's list through `templatePath`, with getqsrq and getzzrq.
void printCustomerStatement(Tdata &data, const DocumentKindInfo &kind, const LookupFilter &filter, const QString &title,
                            const QString &templatePath, QWidget *parent);
