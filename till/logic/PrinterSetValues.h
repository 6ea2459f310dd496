#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace till {

enum class PortKind { None, Parallel, Serial };

// What the settings window shows of posset.ini, and what its "确定" stores.
struct PrinterSetValues {
    bool printReceipt = false; // 是否打印小票
    bool openDrawer = false;   // 开钱箱
    bool display = true;       // 顾客显示屏开启: a missing key shows the till's default, on
    bool blankForStamp = false;
    bool width58 = false; // else the hidden 76 mm choice
    PortKind kind = PortKind::None;
    QString lptPort; // the entry of "LPT1"…"LPT4" chosen, or empty
    QString comPort; // the entry of "COM1"…"COM4" chosen, or empty
    QString title1, title2, footer1, footer2;
    bool scaleOn = false;
    int identifierStart = 0, identifierLength = 0;
    int keyFirst = 0, keyLast = 0, amountFirst = 0, amountLast = 0, priceFirst = 0, priceLast = 0;
    QString identifierText = QStringLiteral("A");
    // Keys whose stored position is not a whole number: the window names them and a save keeps their text
    // unless the position was changed.
    QStringList unreadablePositions;
    QString unreadableMessage() const;
};

QStringList lptPorts();
QStringList comPorts();
inline constexpr int kMaxPosition = 100;

// Reads the folder's posset.ini by the window's rules: switches ticked for "1", 58 mm only for "58", 并口 for
// type "1" and 串口 for "0", the port chosen in both lists when it equals an entry (case ignored), positions
// clamped to 0–100, the scale box ticked for anything but "0".
PrinterSetValues loadPrinterSet(const QString &folder);
// The port list the window shows: the COM list while 串口 is chosen, else the LPT list.
inline bool showsComList(const PrinterSetValues &v)
{
    return v.kind == PortKind::Serial;
}
// The port the shown list holds is chosen.
bool portChosen(const PrinterSetValues &v);
// The eight positions with their keys, in the order a save writes them.
const QList<std::pair<QString, int PrinterSetValues::*>> &positionFields();

// Writes the keys in the window's order, in one write of posset.ini (all or, on failure, none): titles and footers,
// switches, width, type and port (the shown LPT list counts as 并口 when neither kind is chosen), positions,
// identifier, scale switch. Fails with
// "请选择打印机端口!" before writing anything when the shown list has no choice. `keep` names positions left as
// they stand in the file.
Result<void> savePrinterSet(const QString &folder, const PrinterSetValues &values, const QStringList &keep = {});

} // namespace till
