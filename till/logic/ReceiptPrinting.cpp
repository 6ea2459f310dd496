/*
 * Reads a body and a tail receipt file, wraps their lines to the receipt box and draws them one
 * below another on a ReceiptPrinter. Both files are decoded from GBK and split into lines before
 * the printer is touched, so a read failure on either file returns before begin is called.
 * Wrapping is measured in a 12-pixel font, while drawing uses the same font family at 8 points.
 * Each wrapped line goes to drawLine at a fixed dot step, and end's result is returned.
 */
#include "till/logic/ReceiptPrinting.h"

#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace till {

QFont receiptFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::Serif);
    return font;
}

Result<QStringList> readReceiptFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法读取小票文件 %1").arg(file), {}, f.errorString());
    QString text = gbk::decode(f.readAll());
    // CR LF is replaced before splitting on LF, so no line keeps a trailing CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b", "" and ends as "a", "b"; an empty file splits into one empty
    // string and ends as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the end of the last line
    return lines;
}

QStringList wrapReceiptLines(const QStringList &lines)
{
    QFont font = receiptFont();
    font.setPixelSize(12);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList wrapped;
    for (const QString &line : lines) {
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int pieces = 0;
        // createLine returns an invalid line once the text is used up; each piece takes the box
        // width before its text range is read.
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(kReceiptBoxWidth);
            wrapped << line.mid(piece.textStart(), piece.textLength());
            ++pieces;
        }
        layout.endLayout();
        // A line that produced no piece is kept as one empty string, so it still takes a row when
        // printed.
        if (pieces == 0) wrapped << QString();
    }
    return wrapped;
}

Result<void> PrintReceiptFiles(const QString &bodyFile, const QString &tailFile, ReceiptPrinter &printer)
{
    Result<QStringList> body = readReceiptFile(bodyFile);
    if (!body) return body.error();
    Result<QStringList> tail = readReceiptFile(tailFile);
    if (!tail) return tail.error();
    const QStringList lines = wrapReceiptLines(*body + *tail);

    QFont font = receiptFont();
    font.setPointSize(8);
    // When begin fails, nothing is drawn and end is not called.
    if (Result<void> started = printer.begin(font); !started) return started;
    // The y position grows by the line step from the top margin; the third line (i = 2) lands at 3
    // + 36 * 2 = 75 dots.
    for (int i = 0; i < lines.size(); ++i)
        printer.drawLine(0, kReceiptTopMargin + kReceiptLineStep * i, lines.at(i));
    return printer.end();
}

} // namespace till
