/*
 * Turns a laid-out ReportDocument into output. paintReportPage draws one page's lines, rectangles
 * and framed text, scaling millimetres by dotsPerMm. paintReportPages runs it over a page range on
 * a paged device, and writeReportPdf runs that on a 600 dpi PDF writer that writes through an
 * atomic file. renderReportPage paints onto a white image. reportTextHeight measures text with the
 * same wrap mode at the same 600 dpi, so the heights the layout grows bands to match what the PDF
 * paints.
 */
#include "printing/logic/ReportRenderer.h"

#include "foundation/logic/text/AtomicFile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr double kMmPerInch = 25.4;
// Applied left and right when painting, and above and below in reportTextHeight.
constexpr double kTextPadding = 0.5; // mm between a memo's frame and its text

QFont fontOf(const ReportFontSpec &spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

QRectF scaled(const QRectF &mm, double dotsPerMm)
{
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

// Bits follow ReportFrameSide; a frame of 0 draws nothing.
void paintFrame(QPainter &painter, const QRectF &r, int frame)
{
    if (frame & FrameLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame & FrameTop) painter.drawLine(r.topLeft(), r.topRight());
    if (frame & FrameRight) painter.drawLine(r.topRight(), r.bottomRight());
    if (frame & FrameBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// The document's size is already oriented, so a landscape size is turned back to portrait for
// QPageSize. Example: 297x210 becomes 210x297 plus Landscape. Margins are zero because item
// positions are measured from the paper's corner.
QPageLayout pageLayoutOf(const ReportDocument &document)
{
    const QSizeF portrait = document.landscape ? document.paperSize.transposed() : document.paperSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page, double dotsPerMm)
{
    // Save and restore leave the caller's painter state as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportItem &item : page.items) {
        const QRectF r = scaled(item.rect, dotsPerMm);
        QPen pen(Qt::black);
        // At least one device unit, so thin lines stay visible at low resolution. Example: 0.2 mm
        // at 96 dpi is about 0.76, raised to 1.
        pen.setWidthF(std::max(item.lineWidth * dotsPerMm, 1.0));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case ReportItem::Kind::Line:
            // A line runs from the rect's top-left to its bottom-right, so a horizontal rule is a
            // rect of height 0.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportItem::Kind::Rect:
            painter.drawRect(r);
            break;
        case ReportItem::Kind::Text: {
            paintFrame(painter, r, item.frame);
            painter.setFont(fontOf(item.font));
            const double pad = kTextPadding * dotsPerMm;
            // a word longer than the cell (a document number, an e-mail address) wraps too, never cut
            QTextOption option(item.alignment);
            option.setWrapMode(item.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            // Padding is taken off the sides only; vertical placement comes from the alignment.
            painter.drawText(r.adjusted(pad, 0, -pad, 0), item.text, option);
            break;
        }
        }
    }
    painter.restore();
}

Result<void> paintReportPages(const ReportDocument &document, QPagedPaintDevice &device, int fromPage, int toPage)
{
    // toPage of 0 or less means the last page, and fromPage below 1 means 1. Example: five pages
    // with (2, 0) paints 2 to 5. If first exceeds last, nothing is painted, but the painter still
    // begins and ends.
    const int last = toPage <= 0 ? document.pageCount() : std::min(toPage, document.pageCount());
    const int first = std::max(fromPage, 1);
    QPainter painter;
    if (!painter.begin(&device)) return makeError(QStringLiteral("打印设备无法使用"));
    // Only the horizontal resolution is read; both axes are scaled with it.
    const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
    for (int p = first; p <= last; ++p) {
        // A new page is asked for only between pages, so the device's first page holds the first
        // page painted.
        if (p > first && !device.newPage()) return makeError(QStringLiteral("打印设备无法换页"));
        paintReportPage(painter, document.pages[size_t(p - 1)], dotsPerMm);
    }
    if (!painter.end()) return makeError(QStringLiteral("打印设备无法完成输出"));
    return {};
}

Result<void> writeReportPdf(const ReportDocument &document, const QString &file, const QString &title)
{
    // the PDF engine takes no notice of a write that fails: the file is written whole by our own writer, which does
    std::optional<AppError> unpainted;
    // The lambda's result tells the atomic writer whether to keep the file. The painting error is
    // captured separately so it can be reported in place of a write failure.
    Result<void> written = writeFileAtomically(file, [&](QIODevice &device) {
        QPdfWriter writer(&device);
        // Matches reportTextHeight's kDpi, so measured and painted text wrap alike.
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("storeledger"));
        writer.setPageLayout(pageLayoutOf(document));
        Result<void> painted = paintReportPages(document, writer);
        if (!painted) unpainted = painted.error();
        return painted.ok();
    });
    if (unpainted)
        return makeLoggedError(QStringLiteral("报表导出失败: %1").arg(file), unpainted->message, unpainted->logged);
    return written;
}

double reportTextHeight(const QString &text, const ReportFontSpec &font, double widthMm, bool wrap)
{
    constexpr double kDpi = 600; // as the PDF writer paints
    constexpr double dotsPerMm = kDpi / kMmPerInch;
    // A 1x1 image set to 600 dpi serves as the metrics device; it is made once and kept.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return image;
    }();
    // One metrics object per family, size and style, built on first use and kept.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> metrics; // by font
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.family)
                            .arg(font.size)
                            .arg(int(font.bold))
                            .arg(int(font.italic))
                            .arg(int(font.underline));
    std::shared_ptr<QFontMetricsF> &m = metrics[key];
    if (!m) m = std::make_shared<QFontMetricsF>(fontOf(font), &device);
    // Device width for the text with the padding taken off, at least one dot. Example: 30 mm gives
    // 29 mm, about 685 dots.
    const double width = std::max(1.0, (widthMm - 2 * kTextPadding) * dotsPerMm);
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // a text narrower than its cell takes its lines and no more
    // with the padding above and below that keeps the text off the cell's frame
    if (!wrap || (lines == 1 && m->horizontalAdvance(text) <= width))
        return lines * m->lineSpacing() / dotsPerMm + 2 * kTextPadding;
    // the lines as the painter breaks them: at word boundaries, inside a word only when it is wider than a line
    QString laidOut = text;
    // QTextLayout breaks lines at the Unicode line separator, so explicit newlines still start new
    // lines.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, fontOf(font), &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int wrapped = 0;
    layout.beginLayout();
    // Each line takes the full width; counting them gives the wrapped line count.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++wrapped;
    }
    layout.endLayout();
    // An empty text still counts as one line.
    return std::max(wrapped, 1) * m->lineSpacing() / dotsPerMm + 2 * kTextPadding;
}

// An index outside the document gives a blank white page rather than a failure.
QImage renderReportPage(const ReportDocument &document, int pageIndex, double dpi)
{
    const double dotsPerMm = dpi / kMmPerInch;
    QImage image(qRound(document.paperSize.width() * dotsPerMm), qRound(document.paperSize.height() * dotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    if (pageIndex < 0 || pageIndex >= document.pageCount()) return image;
    QPainter painter(&image);
    paintReportPage(painter, document.pages[size_t(pageIndex)], dotsPerMm);
    return image;
}
