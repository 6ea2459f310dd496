#pragma once

#include "foundation/logic/Result.h"

#include <QString>

#include <optional>

// The unit panel of the product editor: a large unit, optionally a second (C1 of them make one large unit)
// and a third (C2 of them make one second unit). "无单位" or an empty box means not chosen.
struct UnitPanel {
    QString large;
    QString second;
    QString third;
    QString c1 = QStringLiteral("1");
    QString c2;
};

// The five unit columns of 商品 that a panel gives.
struct UnitColumns {
    QString unitText;    // 单位: smallest unit, "*", its step
    QString unitNames;   // 换算数: the chosen units, largest first
    QString spec;        // 柜组: "1" + large [+ "*" + C1 + second [+ "*" + C2 + third]]
    QString largeUnit;   // 大包装
    double packSize = 1; // 小包装: smallest units in one large unit
};

inline QString noUnitText()
{
    return QStringLiteral("无单位");
}
bool isUnitChosen(const QString &unit);
// The size text (规格) of the panel, or nothing when no large unit is chosen (the editor keeps its text).
std::optional<QString> BuildUnitSpec(const UnitPanel &panel);
// The smallest unit the prices refer to (the last chosen unit), empty when none is chosen.
QString smallestUnitOf(const UnitPanel &panel);
// Checks the panel (a large unit, counts that are positive numbers) and computes the columns.
Result<UnitColumns> unitColumnsOf(const UnitPanel &panel);
// The panel that a product's stored 换算数 and 柜组 describe (the editor selects these units on opening).
UnitPanel unitPanelOf(const QString &unitNames, const QString &spec);
