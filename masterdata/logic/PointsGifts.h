#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

namespace masterdata {

// One gift of 积分兑换表.
struct TPointsGift {
    qint64 autoid = 0;
    QString name;      // spname
    double points = 0; // jf_cou, per item
    QString memo;      // C_memo
};

// A gift as the gift editor's boxes hold it.
struct PointsGiftEntry {
    QString name;
    QString pointsText;
    QString memo;
};

QString duplicateGiftMessage(); // "已经有此兑现商品名称 ,请重新输入!"

// Every gift name, in the GBK order of the names.
Result<QStringList> pointsGiftNames(const Tdata &data);
// The gift of that (trimmed) name; fails with "没有此兑现商品!".
Result<TPointsGift> findPointsGift(const Tdata &data, const QString &name);
// The gift list opens without a right; its writes refuse an operator that does not exist.
// Adds a gift after checking name, points (a number above 0) and that no gift has the name.
Result<void> addPointsGift(Tdata &data, const OperatorContext &by, const PointsGiftEntry &entry);
// Changes the gift `autoid`; its name may stay, but may not become another gift's. A gift that is gone (another
// user deleted it) is "没有此兑现商品!", for the change and the delete alike.
Result<void> changePointsGift(Tdata &data, const OperatorContext &by, qint64 autoid, const PointsGiftEntry &entry);
// Deletes the gift; history rows naming it stay.
Result<void> deletePointsGift(Tdata &data, const OperatorContext &by, qint64 autoid);

} // namespace masterdata
