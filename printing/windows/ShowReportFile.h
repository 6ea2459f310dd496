#pragma once

#include <QString>
#include <QStringList>

class QSqlQueryModel;
class QWidget;
class Tdata;
class Report;
class ReportPreview;

// Loads the template ProgramFolder + relativePath ("qmfrf\\printreport_main.frf"; either slash) into the report
// and opens its preview, not modal. A missing or broken template, or a report that does not prepare (an unknown
// field or function), is shown to the user instead; then no preview opens and the result is nullptr.
// A page set-up calls the report's functions again: pass the printing window as parent, so the preview
// closes with the window whose functions it calls.
ReportPreview *ShowReportFile(Report &report, const QString &relativePath, QWidget *parent = nullptr);

// Prints a list through the generic list template with the company header, totals under the summable columns
// only (quantities, amounts); failures are shown as above.
ReportPreview *ShowListReport(const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QStringList &summableColumns, QWidget *parent = nullptr);
