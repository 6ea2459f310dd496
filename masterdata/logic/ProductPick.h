#pragma once

#include <QString>
#include <QStringList>

// One product the product picker hands back: a new document line of quantity 1 and no discount.
struct ProductChoice {
    QString code;     // 编码, as stored
    QString unit;     // the smallest unit: the first two bytes of 单位
    QString location; // the line's location, trimmed
    QString price;    // the trimmed 售价 as the number's text: the price per smallest unit
    QString name;     // the trimmed 品名
    // The pick-list text of the entry windows: "$11#" code "$22#" unit "$33#1$55#" location "$66#$77#1$88#" price
    // "$99#" name "$00#".
    QString entry() const;
    bool operator==(const ProductChoice &) const = default;
};
ProductChoice makeProductChoice(const QString &code, const QString &unitText, const QString &location,
                                double retailPrice, const QString &name);

// One pick-list entry, as ProductChoice::entry().
QString makePickListEntry(const QString &code, const QString &unitText, const QString &location, double retailPrice,
                          const QString &name);
// The text of one field of an entry (the text between `marker`, e.g. "$11#", and the next marker).
QString pickListField(const QString &entry, const QString &marker);
