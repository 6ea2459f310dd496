#pragma once

#include "printing/logic/designer/ReportDesignBinding.h"

class QWidget;
class ReportDesigner;

// The one way a window opens the report designer ("设计打印报表"): shows the advice to back the template up
// first, then opens `templatePath` (relative to the program folder, either slash, or absolute) bound to the
// window's rows (`dataSets`, the master set first) and functions. A missing or broken template shows its open
// error (file, line, reason) and no designer opens (nullptr). The designer is modal to `parent`'s window.
ReportDesigner *openReportDesigner(QWidget *parent, const QString &templatePath, const QList<ReportDataSet> &dataSets,
                                   const ReportFunctions &functions);
