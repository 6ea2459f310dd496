/*
 * Registers a dialog factory for each document report kind, for each analysis kind and for the
 * salesman performance window. Each kind factory captures its kind by reference and passes it to
 * the dialog it builds. Every dialog runs modally and is destroyed when exec() returns.
 */
#include "reports/windows/ReportWindows.h"

#include "foundation/windows/main/WindowRegistry.h"
#include "reports/windows/AnalysisForm.h"
#include "reports/windows/DocumentReportForm.h"
#include "reports/windows/SalesmanPerformanceForm.h"

void registerReportsWindows()
{
    for (const reports::DocumentReportKind &kind : reports::documentReportKinds())
        registerWindow(kind.windowClass, [&kind](QWidget *parent, Tdata &data, const QString &) {
            reports::TDocumentReportForm window(data, kind, parent);
            window.exec();
        });
    for (const reports::AnalysisKindInfo &kind : reports::analysisKinds())
        registerWindow(kind.windowClass, [&kind](QWidget *parent, Tdata &data, const QString &) {
            reports::TAnalysisForm window(data, kind, parent);
            // Analysis windows open maximized.
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
            window.exec();
        });
    registerWindow(QStringLiteral("Tfrm_ywy_yj"), [](QWidget *parent, Tdata &data, const QString &) {
        reports::SalesmanPerformanceForm window(data, parent);
        window.exec();
    });
}
