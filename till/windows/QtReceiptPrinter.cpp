/*
 * Prints a receipt with a QPainter, either on the system's default printer or, when a PDF path is
 * given, onto an 80×200 mm PDF page with 2 mm margins. begin must come before drawLine and end. It
 * makes the printer, opens the painter on it, sets the font and works out the factor from receipt
 * dots to device units. The destructor ends a painter still active.
 */
#include "till/windows/QtReceiptPrinter.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

QtReceiptPrinter::QtReceiptPrinter(QString pdfFile) : m_pdfFile(std::move(pdfFile)) {}

QtReceiptPrinter::~QtReceiptPrinter()
{
    // Ends a job left open after begin without end, so the painter does not outlive its printer
    // while active.
    if (m_painter.isActive()) m_painter.end();
}

Result<void> QtReceiptPrinter::begin(const QFont &font)
{
    if (m_pdfFile.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return makeError(QStringLiteral("没有可用的打印机，小票没有打印!"));
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdfFile);
        m_printer->setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("receipt")));
        m_printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    }
    m_printer->setDocName(QStringLiteral("小票"));
    if (!m_painter.begin(m_printer.get())) return makeError(QStringLiteral("打印机不能开始打印，小票没有打印!"));
    m_painter.setFont(font);
    // Receipt dots are scaled by the printer's resolution over kReceiptDotsPerInch. When the
    // resolution is twice that constant, x = 100 dots is drawn at 200 device units.
    m_scale = double(m_printer->resolution()) / till::kReceiptDotsPerInch;
    return {};
}

void QtReceiptPrinter::drawLine(int xDots, int yDots, const QString &text)
{
    // drawText at a point places the baseline there, so adding the ascent makes yDots the top of
    // the text. The metrics are taken for the printer, so the ascent is in its units.
    const double ascent = QFontMetricsF(m_painter.font(), m_printer.get()).ascent();
    m_painter.drawText(QPointF(xDots * m_scale, yDots * m_scale + ascent), text);
}

Result<void> QtReceiptPrinter::end()
{
    if (!m_painter.end()) return makeError(QStringLiteral("打印机没有完成打印!"));
    return {};
}
