/*
 * Turns the product editor's unit panel into the five unit columns of 商品 and back. The panel is
 * read as a chain of large, second and third unit, where a unit counts only if the one before it
 * is chosen. chosenColumns multiplies the chain's counts into 小包装, and unitColumnsOf adds name
 * checks on top. unitPanelOf rebuilds a panel from stored 换算数 and 柜组.
 */
#include "masterdata/logic/ProductUnitSpec.h"

#include "foundation/logic/stock/UnitNames.h"

bool isUnitChosen(const QString &unit)
{
    const QString t = unit.trimmed();
    return !t.isEmpty() && t != noUnitText();
}

std::optional<QString> BuildUnitSpec(const UnitPanel &panel)
{
    if (!isUnitChosen(panel.large)) return std::nullopt;
    QList<UnitStep> steps = {{QStringLiteral("1"), panel.large}};
    // The third unit is added only with a second unit and a non-empty C2; otherwise the spec ends
    // at the second.
    if (isUnitChosen(panel.second)) {
        steps << UnitStep{panel.c1, panel.second};
        if (isUnitChosen(panel.third) && !panel.c2.trimmed().isEmpty()) steps << UnitStep{panel.c2, panel.third};
    }
    return writeUnitSpec(steps);
}

QString smallestUnitOf(const UnitPanel &panel)
{
    if (!isUnitChosen(panel.large)) return {};
    if (!isUnitChosen(panel.second)) return panel.large.trimmed();
    if (!isUnitChosen(panel.third)) return panel.second.trimmed();
    return panel.third.trimmed();
}

namespace {

// Rejects text that is not a number, zero and negatives.
std::optional<double> positiveCount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return value;
}

Result<UnitColumns> chosenColumns(const UnitPanel &panel)
{
    if (!isUnitChosen(panel.large)) return makeError(QStringLiteral("请您正确输入带 [*] 号的商品资料!"));
    UnitColumns c;
    c.largeUnit = panel.large.trimmed();
    // 换算数 is the chosen names concatenated with no separator, largest first.
    c.unitNames = c.largeUnit;
    c.spec = *BuildUnitSpec(panel);
    if (!isUnitChosen(panel.second)) {
        c.unitText = unitTextOf(c.largeUnit, QStringLiteral("1"));
        c.packSize = 1;
        return c;
    }
    const std::optional<double> c1 = positiveCount(panel.c1);
    if (!c1) return makeError(QStringLiteral("单位换算数必须是大于0的数字,请重新输入!"));
    c.unitNames += panel.second.trimmed();
    if (!isUnitChosen(panel.third)) {
        c.unitText = unitTextOf(panel.second, panel.c1);
        c.packSize = *c1;
        return c;
    }
    const std::optional<double> c2 = positiveCount(panel.c2);
    if (!c2) return makeError(QStringLiteral("单位换算数必须是大于0的数字,请重新输入!"));
    c.unitNames += panel.third.trimmed();
    c.unitText = unitTextOf(panel.third, panel.c2);
    // Example: 箱, then 12 盒, then 10 支 gives 换算数 箱盒支, 小包装 12 × 10 = 120, and 单位 built from 支 with
    // count 10.
    c.packSize = *c1 * *c2;
    return c;
}

} // namespace

Result<UnitColumns> unitColumnsOf(const UnitPanel &panel)
{
    Result<UnitColumns> c = chosenColumns(panel);
    if (!c) return c;
    QStringList chosen = {panel.large.trimmed()};
    if (isUnitChosen(panel.second)) chosen << panel.second.trimmed();
    if (isUnitChosen(panel.second) && isUnitChosen(panel.third)) chosen << panel.third.trimmed();
    for (const QString &unit : chosen) // a name kept in the unit list before names were checked
        if (Result<void> storable = checkUnitName(unit); !storable) return storable.error();
    if (Result<void> distinct = checkDistinctUnits(chosen); !distinct) return distinct.error();
    // 换算数 must read back as the chosen units: two one-letter units side by side would read as one
    if (joinUnitNames(chosen) != c->unitNames)
        return makeError(QStringLiteral("单位[%1]连在一起无法区分,请换一个单位!").arg(chosen.join(QLatin1Char(','))));
    return c;
}

UnitPanel unitPanelOf(const QString &unitNames, const QString &spec)
{
    UnitPanel panel;
    const QStringList names = productUnitNames(unitNames);
    panel.large = names.value(0);
    panel.second = names.value(1);
    panel.third = names.value(2);
    // the counts of 柜组's steps after the leading "1" are C1 and C2
    const QList<UnitStep> steps = readUnitSpec(spec, names);
    panel.c1 = steps.value(1).count;
    // A missing second step gives C1 the panel default 1; C2 stays empty.
    if (panel.c1.isEmpty()) panel.c1 = QStringLiteral("1");
    panel.c2 = steps.value(2).count;
    return panel;
}
