#pragma once

#include "foundation/logic/Result.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace till {

// The printer seam of the receipt: coordinates are dots of a 203-dpi roll printer, which an implementation
// scales to its own resolution.
class ReceiptPrinter {
  public:
    virtual ~ReceiptPrinter() = default;
    // Starts one job with the font; fails when there is no usable printer.
    virtual Result<void> begin(const QFont &font) = 0;
    // Draws one line with its top at (x, y).
    virtual void drawLine(int xDots, int yDots, const QString &text) = 0;
    virtual Result<void> end() = 0;
};

inline constexpr int kReceiptDotsPerInch = 203;
inline constexpr int kReceiptBoxWidth = 481; // pixels of the box the lines are wrapped in
inline constexpr int kReceiptLineStep = 36;  // dots from one line to the next
inline constexpr int kReceiptTopMargin = 3;

// "宋体", or the CJK serif font the system has in its place.
QFont receiptFont();
// The lines of a GBK text file (CR LF or LF ends); fails when the file cannot be read.
Result<QStringList> readReceiptFile(const QString &file);
// Each line broken where it passes the 481-pixel box in a 12-pixel receipt font; an empty line stays one line.
QStringList wrapReceiptLines(const QStringList &lines);
// Prints the body's lines and then the tail's on one page: 8-point receipt font, x 0, y 3 + 36 * i.
Result<void> PrintReceiptFiles(const QString &bodyFile, const QString &tailFile, ReceiptPrinter &printer);

} // namespace till
