#pragma once

#include "foundation/logic/devices/TillSettings.h"

#include <QString>

#include <optional>

namespace till {

// What an entry of the bar-code box asks for.
enum class EntryCommand {
    Barcode,       // a scale or ordinary bar code
    Settle,        // "//"
    NewSale,       // two backslashes
    OpenDrawer,    // "-"
    ProductList,   // ">>"
    MemberOn,      // "<<"
    ToggleReturn,  // "/-"
    MemberOff,     // "[["
    MemberCard,    // "[[" + card number
    Quit,          // "=="
    FocusQuantity, // "]]"
};

struct Entry {
    EntryCommand command = EntryCommand::Barcode;
    QString text; // the bar code, or the card number after "[["
};

// Tells the trimmed entry apart: a command only as the whole trimmed text.
Entry classifyEntry(const QString &entry);

// What a scale label carries: the product key and the amount and price texts with their points.
struct ScaleReading {
    QString key;
    QString amount; // "012.50"
    QString price;  // the same, or "0" when the layout names no price
};
// Checks an active layout's positions once, at the till's start: one that is not a whole number switches the
// layout off (Enabled "0", so ordinary bar codes go on working) and is named in the error, once.
Result<void> checkScaleLayout(TScaleBarcodeLayout &layout);
// The scale reading of an entry, or nothing when scale codes are off or the identifier does not match.
// Positions count GBK bytes from 1; a position that is not a whole number is an error, and so is a label whose
// amount or price is not all digits or whose amount digits are missing, cut short or all zero.
Result<std::optional<ScaleReading>> readScaleBarcode(const TScaleBarcodeLayout &layout, const QString &entry);
// Digits with a point before the last two ("01250" -> "012.50"); no digits give "0".
QString scaleDigits(const QString &digits);

} // namespace till
