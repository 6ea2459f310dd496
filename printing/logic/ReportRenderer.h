#pragma once

#include "printing/logic/ReportDocument.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;

// Paints one prepared page; `dotsPerMm` maps millimetres to the painter's device units, whose origin is the
// paper's top-left corner. Fonts are sized in points against the device's resolution.
void paintReportPage(QPainter &painter, const ReportPage &page, double dotsPerMm);
// Paints pages [fromPage, toPage] (1-based; 0 = the last) on a paged device already set to the report's
// paper with no margins (a PDF writer, or a printer in full-page mode). Fails when the device will not paint.
Result<void> paintReportPages(const ReportDocument &document, QPagedPaintDevice &device, int fromPage = 1,
                              int toPage = 0);
// Writes the report as a PDF file, whole or not at all (writeFileAtomically); fails with "报表导出失败: <file>" when
// the pages cannot be painted, and by its cause (a full disk …) when the file cannot be written.
Result<void> writeReportPdf(const ReportDocument &document, const QString &file, const QString &title = {});
// The height in millimetres a text cell needs to show all of its text in the given width (the painter's padding
// taken off), wrapped at words as painted, with a little space above and below; the lines of a text that does
// not wrap. Needs a GUI application.
double reportTextHeight(const QString &text, const ReportFontSpec &font, double widthMm, bool wrap);
// One page as a picture at the given resolution (white paper).
QImage renderReportPage(const ReportDocument &document, int pageIndex, double dpi);
