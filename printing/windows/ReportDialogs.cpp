/*
 * Supplies the preview's dialogs through a global that can be replaced. reportDialogs returns Qt's
 * page set-up, print and save-file dialogs unless setReportDialogs has installed another
 * implementation. That implementation is used until it is replaced or cleared with nullptr. The
 * installed object is not owned here.
 */
#include "printing/windows/ReportDialogs.h"

#include "foundation/windows/dialogs/FileDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtReportDialogs : public ReportDialogs {
  public:
    QString pdfFileName(QWidget *parent, const QString &proposed) override
    {
        return fileDialogs().getSaveFileName(parent, QStringLiteral("导出PDF文件"), proposed,
                                             QStringLiteral("PDF 文件 (*.pdf)"));
    }
    bool pageSetup(QWidget *parent, QPrinter &printer) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool print(QWidget *parent, QPrinter &printer, int pageCount) override
    {
        QPrintDialog dialog(&printer, parent);
        // The range offered runs from page 1 to the report's page count.
        dialog.setMinMax(1, pageCount);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

ReportDialogs *g_replacement = nullptr;

} // namespace

ReportDialogs &reportDialogs()
{
    // Qt's implementation is created on the first call and kept for the rest of the program.
    static QtReportDialogs standard;
    return g_replacement ? *g_replacement : standard;
}

void setReportDialogs(ReportDialogs *replacement)
{
    g_replacement = replacement;
}
