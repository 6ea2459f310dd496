#include "till/logic/TillEntry.h"

#include "foundation/logic/text/GbkCodec.h"

#include <array>

namespace till {

Entry classifyEntry(const QString &entry)
{
    const QString t = entry.trimmed();
    static const struct {
        const char *text;
        EntryCommand command;
    } kCommands[] = {
        {"//", EntryCommand::Settle},      {"\\\\", EntryCommand::NewSale}, {"-", EntryCommand::OpenDrawer},
        {">>", EntryCommand::ProductList}, {"<<", EntryCommand::MemberOn},  {"/-", EntryCommand::ToggleReturn},
        {"[[", EntryCommand::MemberOff},   {"==", EntryCommand::Quit},      {"]]", EntryCommand::FocusQuantity},
    };
    for (const auto &c : kCommands)
        if (t == QLatin1String(c.text)) return {c.command, {}};
    if (t.startsWith(QLatin1String("[["))) return {EntryCommand::MemberCard, t.mid(2)};
    return {EntryCommand::Barcode, t};
}

namespace {
// Copy of `count` bytes from the 1-based byte `start`; a start below 1 counts from the first byte.
QString bytesAt(const QByteArray &bytes, int start, int count)
{
    if (count <= 0) return {};
    return gbk::decode(bytes.mid(qMax(start, 1) - 1, count));
}
bool onlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
} // namespace

QString scaleDigits(const QString &digits)
{
    if (digits.isEmpty()) return QStringLiteral("0");
    return digits.left(qMax(0, digits.size() - 2)) + QLatin1Char('.') + digits.right(2);
}

namespace {
// The eight positions of a layout in key order; the first that is not a whole number is the error.
Result<std::array<int, 8>> positionsOf(const TScaleBarcodeLayout &layout)
{
    const QString keys[8] = {posset::IdentifierStart, posset::IdentifierLength, posset::KeyFirst,   posset::KeyLast,
                             posset::AmountFirst,     posset::AmountLast,       posset::PriceFirst, posset::PriceLast};
    const QString values[8] = {layout.IdentifierStart, layout.IdentifierLength, layout.KeyFirst,   layout.KeyLast,
                               layout.AmountFirst,     layout.AmountLast,       layout.PriceFirst, layout.PriceLast};
    std::array<int, 8> p{};
    for (int i = 0; i < 8; ++i) {
        Result<int> v = scalePosition(keys[i], values[i]);
        if (!v) return v.error();
        p[size_t(i)] = *v;
    }
    return p;
}
} // namespace

Result<void> checkScaleLayout(TScaleBarcodeLayout &layout)
{
    if (!layout.active()) return {};
    Result<std::array<int, 8>> positions = positionsOf(layout);
    if (positions) return {};
    layout.Enabled = QStringLiteral("0");
    AppError e = positions.error();
    e.detail = QStringLiteral("电子秤条码已停用，普通条码照常使用。请按[F5]在设置中改正电子秤参数后重启前台。");
    return e;
}

Result<std::optional<ScaleReading>> readScaleBarcode(const TScaleBarcodeLayout &layout, const QString &entry)
{
    if (!layout.active()) return std::optional<ScaleReading>();
    Result<std::array<int, 8>> positions = positionsOf(layout);
    if (!positions) return positions.error();
    const std::array<int, 8> &p = *positions;
    const QByteArray bytes = gbk::encode(entry.trimmed());
    if (bytesAt(bytes, p[0], p[1]) != layout.IdentifierText) return std::optional<ScaleReading>();
    ScaleReading r;
    r.key = bytesAt(bytes, p[2], p[3] - p[2] + 1);
    const QString amount = bytesAt(bytes, p[4], p[5] - p[4] + 1);
    const QString price = (p[6] != 0 || p[7] != 0) ? bytesAt(bytes, p[6], p[7] - p[6] + 1) : QString();
    // a label whose amount or price is not all digits, or that is cut short before the end of its amount, is
    // refused: it would sell the goods for nothing or for a part of their price
    if (!onlyDigits(amount) || !onlyDigits(price))
        return makeError(QStringLiteral("电子秤条码[%1]的金额或单价不是数字，请重新称重!").arg(entry.trimmed()), {},
                         ErrorKind::Invalid);
    if (amount.isEmpty() || amount.size() < p[5] - p[4] + 1)
        return makeError(QStringLiteral("电子秤条码[%1]缺少金额数字，请重新称重!").arg(entry.trimmed()), {},
                         ErrorKind::Invalid);
    if (amount.count(QLatin1Char('0')) == amount.size()) // a label that weighs nothing sells nothing
        return makeError(QStringLiteral("电子秤条码[%1]的金额为零，请重新称重!").arg(entry.trimmed()), {},
                         ErrorKind::Invalid);
    r.amount = scaleDigits(amount);
    r.price = (p[6] != 0 || p[7] != 0) ? scaleDigits(price) : QStringLiteral("0");
    return std::optional<ScaleReading>(r);
}

} // namespace till
