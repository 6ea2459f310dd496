/*
 * Lists the gifts of 积分兑换表 through the base model's load, titling three columns; autoid is
 * selected last and orders the rows.
 */
#include "masterdata/logic/PointsGiftListModel.h"

#include "foundation/logic/database/Tdata.h"

namespace masterdata {

PointsGiftListModel::PointsGiftListModel(QObject *parent) : MemberTitledListModel(parent)
{
    setTitles({{QStringLiteral("spname"), QStringLiteral("兑现商品")},
               {QStringLiteral("jf_cou"), QStringLiteral("消耗积分")},
               {QStringLiteral("C_memo"), QStringLiteral("备注")}});
}

Result<void> PointsGiftListModel::loadAll(const Tdata &data)
{
    // C_memo is quoted to keep its mixed case.
    return load(data, QStringLiteral("select spname,jf_cou,\"C_memo\",autoid from 积分兑换表 order by autoid"));
}

} // namespace masterdata
