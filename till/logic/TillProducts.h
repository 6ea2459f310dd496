#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tdata;

namespace till {

// An active product as the till's lines need it.
struct TillProduct {
    QString code;      // 编码
    QString shortCode; // 条码
    QString name;      // 品名
    QString unitText;  // 单位: the base (smallest) unit, "*", its step
    QString spec;      // 柜组: the unit ladder
    QString unitNames; // 换算数: the unit names, biggest first
    double retailPrice = 0;
    double purchasePrice = 0;
    double wholesalePrice = 0; // 批价
    QString baseUnit() const;
};

// Active products whose 备注 (the scanned bar code) equals the code; at most two, which is enough to tell
// "exactly one" apart.
Result<QList<TillProduct>> productsByBarcode(const Tdata &data, const QString &barcode);
// The product a typed line text names: the active product whose 编码 is exactly the text when there is one,
// otherwise the first (by 条码) whose 条码 or 品名 contains the text or whose 备注 contains it.
Result<std::optional<TillProduct>> productForLine(const Tdata &data, const QString &text);
// The products a code confirmed in the grid finds: the exact 编码 among active products, else the product search,
// at most `limit` rows when it is above 0 (two tell "exactly one" apart).
Result<QList<TillProduct>> FindProductByCode(const Tdata &data, const QString &code, int limit = 2);
// The product search (条码, 品名 or 编码 containing the text, 备注 equal to it) among active products, by 条码;
// at most `limit` rows when it is above 0.
Result<QList<TillProduct>> searchTillProducts(const Tdata &data, const QString &text, int limit = 0);
// Every active product, for the product panel.
Result<QList<TillProduct>> activeProducts(const Tdata &data);

// The smallest units in one `unit`: the product of the counts of the steps of 柜组 after the unit's step (a count
// without its unit is not counted); 1 when none follows; nothing when 柜组 has no step of that unit. `units` are the
// units of 换算数, read with 柜组 (readUnitSpec).
std::optional<double> unitFactor(const QString &spec, const QString &unit, const QStringList &units = {});
// The units the digits 1, 2, 3 choose: the units of 换算数.
QStringList unitChoices(const QString &unitNames);
// The hint "单位转换:按1为 ..." for the units of 换算数; empty when it names none.
QString unitChoicesHint(const QString &unitNames);

} // namespace till
