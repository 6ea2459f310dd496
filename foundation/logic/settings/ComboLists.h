#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;

// The small lists that selection boxes offer.
// FillComboByKind kinds: 0 handlers, 1 bank and cash accounts, 2 other-income items, 3 other-expense items,
// 4 account subjects. Blank values are skipped, as a box cannot show them.
Result<QStringList> fillComboItems(const Tdata &data, int kind);
// AddComboItemsByKind kinds: 0 and 3 locations, 1 salesmen, 2 account subjects (stored order).
Result<QStringList> addComboItems(const Tdata &data, int kind);
// The sales sites followed by "所有站点".
Result<QStringList> siteComboItems(const Tdata &data);
