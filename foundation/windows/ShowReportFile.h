#pragma once

#include <QString>

class QWidget;
class Report;
class ReportPreview;

// Loads the template ProgramFolder + relativePath ("qmfrf\\printreport_main.frf"; either slash) into the report
// and opens its preview, not modal. A missing or broken template, or a report that does not prepare (an unknown
// field or function), is shown to the user instead; then no preview opens and the result is nullptr.
ReportPreview *ShowReportFile(Report &report, const QString &relativePath, QWidget *parent = nullptr);
