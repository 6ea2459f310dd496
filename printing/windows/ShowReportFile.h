#pragma once

#include <QString>
#include <QStringList>

class QSqlQueryModel;
class QWidget;
class Tdata;
class Report;
class ReportPreview;

// Whether a print's preview offers 页面设置 beside zoom, paging, print, PDF export and close, which every preview
// offers; some windows' prints offer only zoom, print and close.
enum class PreviewPageSetup { Offered, NotOffered };

// Loads the template ProgramFolder + relativePath ("qmfrf\\printreport_main.frf"; either slash) into the report
// and opens its preview, not modal; the preview offers no 设计报表 (a window designs its templates from its own
// design menu). A missing or broken template, or a report that does not prepare (an unknown field or function),
// is shown to the user instead; then no preview opens and the result is nullptr.
// A page set-up calls the report's functions again: pass the printing window as parent, so the preview
// closes with the window whose functions it calls.
ReportPreview *ShowReportFile(Report &report, const QString &relativePath, QWidget *parent = nullptr,
                              PreviewPageSetup pageSetup = PreviewPageSetup::Offered);

// Prints a list through the generic list template with the company header, totals under the summable columns
// only (quantities, amounts); its preview offers 设计报表 on that template. Failures are shown as above.
ReportPreview *ShowListReport(const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QStringList &summableColumns, QWidget *parent = nullptr);
