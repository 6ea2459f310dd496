/*
 * Lays out a saved sale's receipt as text and encodes it in GBK for the printer file. Widths are
 * counted in GBK bytes, so a double-byte character takes two columns. receiptLineRecord builds
 * each fixed-width line record. receiptBodyBytes then stacks the centred footer, the titles, the
 * cashier, number and date lines, the records between dashed rules, and the total line.
 */
#include "till/logic/TillReceiptBody.h"

#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/text/Money.h"

namespace till {

namespace {
const QString kRule = QString(31, QLatin1Char('-'));

QString rightAligned(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

// A cell that does not read as a number is printed trimmed as typed, not formatted.
QString formatted(const QString &text, const QString &mask)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? formatMoney(v, mask) : text.trimmed();
}

QString padBytes(const QString &text, int bytes)
{
    // Text already wider than `bytes` is left as it is, since the pad count never goes below 0.
    return text + QString(qMax(0, bytes - gbk::byteLength(text)), QLatin1Char(' '));
}
} // namespace

QString receiptLineRecord(const TillLine &line)
{
    // a double-byte character is never split, so every name takes the same 12 bytes
    const QString name = padBytes(gbk::leftBytes(line.name.trimmed(), 12), 12);
    // The blank keeps the numbers in the same columns as a one-character unit would.
    const QString unit = line.unit.isEmpty() ? QStringLiteral(" ") : line.unit;
    // rightJustified never truncates, so a value longer than 5 characters, such as "123.45",
    // pushes the later columns right.
    return name + unit + rightAligned(formatted(line.quantity, QStringLiteral("0.0")), 5) +
           rightAligned(formatted(line.price, QStringLiteral("0.00")), 5) +
           // the amount to the cent, as the set's money is: the printed lines add up to the printed total
           rightAligned(formatted(line.amount, QStringLiteral("0.00")), 5);
}

QByteArray receiptBodyBytes(const ReceiptBodyHeader &h, const QList<TillLine> &lines)
{
    QStringList out;
    const int footerBytes = gbk::byteLength(h.footer2);
    // Worked example: a 20-byte footer gets (32−20)/2 = 6 leading blanks, and one of 32 bytes or
    // more gets none.
    out << QString(footerBytes < 32 ? (32 - footerBytes) / 2 : 0, QLatin1Char(' ')) + h.footer2;
    out << h.title1 << h.title2 << kRule;
    out << QStringLiteral("收银员:") + h.cashierNo.leftJustified(10, QLatin1Char(' '));
    // Dropping five characters from a 17-character "POS…" number leaves its last 12 characters.
    out << QStringLiteral("单号:") + h.number.mid(5);
    out << QStringLiteral("日期:") + h.printedAt.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  时间:") +
               h.printedAt.toString(QStringLiteral("hh:mm:ss"));
    out << kRule << QStringLiteral("商品名称    单位  数量 单价 金额");
    for (const TillLine &line : lines)
        out << receiptLineRecord(line);
    out << kRule;
    out << QStringLiteral("合计金额:") + rightAligned(h.total, 4) + QStringLiteral("    折扣:") +
               rightAligned(h.discount.trimmed(), 4);
    QByteArray bytes;
    for (const QString &line : out)
        bytes += gbk::encode(line) + "\r\n";
    return bytes;
}

} // namespace till
