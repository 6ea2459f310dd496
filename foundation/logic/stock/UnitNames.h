#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The one reading and writing of the unit texts of 商品 (单位, 柜组, 换算数). A unit is what the unit list 单位
// holds: one double-byte character or one or two letters ("箱", "kg", "g"), never a digit, "*" or ".".

// Refuses, in words, a unit name the stored forms cannot hold unambiguously: an empty name, or one with a digit,
// "*" or "." (the characters that stand between names and counts in 单位 and 柜组).
Result<void> checkUnitName(const QString &name);
// Refuses, in words, a unit named twice among one product's units (瓶 as the large and as the second unit would
// make 1 瓶 count as many 瓶).
Result<void> checkDistinctUnits(const QStringList &units);

// The unit names of 换算数, largest first: a double-byte character is a unit, letters go in
// pairs ("箱kg" is 箱 and kg) and a letter left over is a unit of its own ("箱g" is 箱 and g).
QStringList productUnitNames(const QString &unitNames);
// The last (smallest) unit of 换算数, empty when it names none.
QString smallestUnitName(const QString &unitNames);
// 换算数 of the units, largest first; empty when the text would not read back as the same units.
QString joinUnitNames(const QStringList &units);
// The smallest unit of 单位 ("瓶*24", "kg*1"): the text before its "*".
QString unitTextUnit(const QString &unitText);
// The step of 单位: the text after its first "*", trimmed.
QString unitTextStep(const QString &unitText);
// 单位 of the smallest unit and its step: "瓶*24".
QString unitTextOf(const QString &unit, const QString &step);

// One step of 柜组: a count and the unit it counts ("12袋"); the first step is the "1" of the largest unit.
struct UnitStep {
    QString count;
    QString unit;
    bool operator==(const UnitStep &) const = default;
};
// 柜组 read as its steps, largest unit first: "1件*12袋*24包" is 1 件, 12 袋, 24 包. Given the units of 换算数
// (largest first), a step that ends with its unit's name counts what stands before that name, so a name holding a
// digit (written before names were checked: "1箱*65L" of 箱 and 5L is 6 5L) still reads back; otherwise the count
// is the step's leading digits and points and the unit the rest.
QList<UnitStep> readUnitSpec(const QString &spec, const QStringList &units = {});
// 柜组 of the steps: each count followed by its unit, the steps joined by "*".
QString writeUnitSpec(const QList<UnitStep> &steps);
