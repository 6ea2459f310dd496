#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The dialogs of the report preview, behind one seam so offscreen tests can answer them.
class ReportDialogs {
  public:
    virtual ~ReportDialogs() = default;
    // The PDF file to write; empty when the user cancels.
    virtual QString pdfFileName(QWidget *parent, const QString &proposed) = 0;
    // Page set-up on the printer's page layout; false when cancelled.
    virtual bool pageSetup(QWidget *parent, QPrinter &printer) = 0;
    // The print dialog (printer, page range, copies); false when cancelled.
    virtual bool print(QWidget *parent, QPrinter &printer, int pageCount) = 0;
};

// The current seam: Qt's dialogs unless a test installed its own.
ReportDialogs &reportDialogs();
void setReportDialogs(ReportDialogs *replacement); // nullptr restores Qt's dialogs
