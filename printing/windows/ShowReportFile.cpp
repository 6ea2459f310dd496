/*
 * Loads a report template from the program folder, prepares it and opens a non-modal preview. A
 * load or prepare error is shown to the user, and the function then returns nullptr.
 * ShowListReport builds a list report first, goes through the same path, and lets the preview
 * offer the designer on the list template.
 */
#include "printing/windows/ShowReportFile.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "printing/logic/ListReport.h"
#include "printing/logic/Report.h"
#include "printing/windows/ReportPreview.h"

ReportPreview *ShowReportFile(Report &report, const QString &relativePath, QWidget *parent, PreviewPageSetup pageSetup)
{
    // Sound behaviour: a template or report failure is reported, never passed over.
    QString path = relativePath;
    // Backslashes are turned into forward slashes, so a path written with either separator
    // resolves the same way once ProgramFolder() is prepended.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const Result<void> loaded = report.loadFromFile(ProgramFolder() + path);
    if (!loaded) {
        showError(loaded.error());
        return nullptr;
    }
    Result<ReportDocument> prepared = report.prepare();
    if (!prepared) {
        showError(prepared.error());
        return nullptr;
    }
    // The preview copies the report into its own member and takes ownership of the prepared
    // document, which is moved out of the Result.
    auto *preview = new ReportPreview(report, std::move(prepared).value(), parent);
    preview->setPageSetupOffered(pageSetup == PreviewPageSetup::Offered);
    preview->show();
    return preview;
}

ReportPreview *ShowListReport(const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QStringList &summableColumns, QWidget *parent)
{
    Result<Report> report = makeListReport(data, list, title, summableColumns);
    if (!report) {
        showError(report.error());
        return nullptr;
    }
    // ShowReportFile gets the relative path because it prepends ProgramFolder itself.
    // setTemplateFile is given the full path, and only when a preview opened.
    ReportPreview *preview = ShowReportFile(report.value(), listReportTemplate(), parent);
    if (preview) preview->setTemplateFile(ProgramFolder() + listReportTemplate());
    return preview;
}
