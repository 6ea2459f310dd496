/*
 * Converts between the till's printer settings file and the struct the settings window edits.
 * loadPrinterSet reads each key through TTillSettings, turns "1"/"0" texts into switches, matches
 * the stored port against the fixed LPT and COM lists, and clamps the scale positions, recording
 * any key whose text is not a whole number. savePrinterSet refuses when the shown list has no
 * port, then builds every key and value and hands them to one write. positionFields ties the eight
 * position keys to their integer members, so loading and saving walk the same list in the same
 * order.
 */
#include "till/logic/PrinterSetValues.h"

#include "foundation/logic/devices/TillSettings.h"

#include <algorithm>
#include <utility>

namespace till {

namespace {

QString flag(bool on)
{
    // Gives the "1"/"0" texts that loadPrinterSet reads back as ticked or unticked.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Returns the list's own spelling, so " com2 " in the file comes back as "COM2". An unmatched text
// such as "COM9" gives empty, which leaves that list unchosen.
QString entryOf(const QStringList &list, const QString &value)
{
    for (const QString &entry : list)
        if (entry.compare(value.trimmed(), Qt::CaseInsensitive) == 0) return entry;
    return {};
}

} // namespace

// Pointers to members let one loop read all eight positions on load and write them on save, in
// this order.
const QList<std::pair<QString, int PrinterSetValues::*>> &positionFields()
{
    static const QList<std::pair<QString, int PrinterSetValues::*>> fields = {
        {posset::KeyFirst, &PrinterSetValues::keyFirst},
        {posset::KeyLast, &PrinterSetValues::keyLast},
        {posset::AmountFirst, &PrinterSetValues::amountFirst},
        {posset::AmountLast, &PrinterSetValues::amountLast},
        {posset::PriceFirst, &PrinterSetValues::priceFirst},
        {posset::PriceLast, &PrinterSetValues::priceLast},
        {posset::IdentifierStart, &PrinterSetValues::identifierStart},
        {posset::IdentifierLength, &PrinterSetValues::identifierLength},
    };
    return fields;
}

bool portChosen(const PrinterSetValues &v)
{
    // Only the list the window shows counts: with kind Serial, a filled lptPort alone is not a
    // choice.
    return !(showsComList(v) ? v.comPort : v.lptPort).trimmed().isEmpty();
}

QStringList lptPorts()
{
    return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4")};
}

QStringList comPorts()
{
    return {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
}

QString PrinterSetValues::unreadableMessage() const
{
    if (unreadablePositions.isEmpty()) return {};
    return QStringLiteral("电子秤参数%1不是整数，已显示为0，请重新设置!")
        .arg(unreadablePositions.join(QStringLiteral("、")));
}

PrinterSetValues loadPrinterSet(const QString &folder)
{
    const TTillSettings file(folder);
    PrinterSetValues v;
    v.printReceipt = file.read(posset::PrintReceipt, QStringLiteral("0")) == QLatin1String("1");
    v.openDrawer = file.read(posset::OpenDrawer, QStringLiteral("0")) == QLatin1String("1");
    v.display = file.DisplaySwitch() == QLatin1String("1");
    v.blankForStamp = file.read(posset::BlankForStamp, QStringLiteral("0")) == QLatin1String("1");
    // Any other text, a missing key included, leaves the hidden 76 mm choice.
    v.width58 = file.read(posset::ReceiptWidth) == QLatin1String("58");
    v.title1 = file.read(posset::SaleTitle1);
    v.title2 = file.read(posset::SaleTitle2);
    v.footer1 = file.read(posset::SaleFooter1);
    v.footer2 = file.read(posset::SaleFooter2);
    const QString kind = file.read(posset::PrinterKind);
    v.kind = kind == QLatin1String("1")   ? PortKind::Parallel
             : kind == QLatin1String("0") ? PortKind::Serial
                                          : PortKind::None;
    const QString port = file.read(posset::PrinterPort);
    // The same text is tried against both lists. The names differ, so at most one matches: "LPT2"
    // fills lptPort and leaves comPort empty.
    v.lptPort = entryOf(lptPorts(), port);
    v.comPort = entryOf(comPorts(), port);
    for (const auto &[key, field] : positionFields()) {
        Result<int> position = scalePosition(key, file.read(key, QStringLiteral("0")));
        // The field keeps its 0 default, and the key is listed so unreadableMessage can name it.
        if (!position) {
            v.unreadablePositions << key;
            continue;
        }
        // Out-of-range whole numbers are pulled into range, never refused: 250 becomes 100 and -3
        // becomes 0.
        v.*field = std::clamp(*position, 0, kMaxPosition);
    }
    v.identifierText = file.read(posset::IdentifierText, QStringLiteral("A"));
    v.scaleOn = file.read(posset::ScaleEnabled, QStringLiteral("0")) != QLatin1String("0");
    return v;
}

Result<void> savePrinterSet(const QString &folder, const PrinterSetValues &v, const QStringList &keep)
{
    // Refused before any value is built, so the file stays untouched.
    if (!portChosen(v)) return makeError(QStringLiteral("请选择打印机端口!"));
    const bool serial = showsComList(v);
    const QString port = (serial ? v.comPort : v.lptPort).trimmed();

    QList<std::pair<QString, QString>> values = {
        {posset::SaleTitle1, v.title1},
        {posset::SaleTitle2, v.title2},
        {posset::SaleFooter1, v.footer1},
        {posset::SaleFooter2, v.footer2},
        {posset::PrintReceipt, flag(v.printReceipt)},
        {posset::DisplaySwitch, flag(v.display)},
        {posset::OpenDrawer, flag(v.openDrawer)},
        {posset::BlankForStamp, flag(v.blankForStamp)},
        {posset::ReceiptWidth, v.width58 ? QStringLiteral("58") : QStringLiteral("76")},
        {posset::PrinterKind, flag(!serial)},
        {posset::PrinterPort, port},
    };
    for (const auto &[key, field] : positionFields())
        if (!keep.contains(key)) values.append({key, QString::number(v.*field)});
    values.append({posset::IdentifierText, v.identifierText.trimmed()});
    values.append({posset::ScaleEnabled, flag(v.scaleOn)});

    TTillSettings file(folder);
    // Every key goes in this one write call, not one call per key.
    return file.write(values);
}

} // namespace till
