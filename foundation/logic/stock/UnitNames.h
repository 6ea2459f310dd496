#pragma once

#include <QString>
#include <QStringList>

// The one reading of the unit texts of 商品. A unit is what the unit list 单位 holds: one double-byte character
// or one or two letters ("箱", "kg", "g").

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
