/*
 * Loads rows of 积分兑换明细 into a titled list model. Both loads share one column list and order the
 * rows by autoid. The constructor gives titles to the first seven columns, while autoid is
 * selected last and has no title.
 */
#include "masterdata/logic/PointsHistoryModel.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"

namespace masterdata {

namespace {
// The column order here must match the order of setTitles. autoid stays last so the titled columns
// keep their positions.
const QString kSelect =
    QStringLiteral("select spname,jf_cou,rh_date,rh_hyname,rh_hycard,rh_option,sys_option,autoid from 积分兑换明细");
} // namespace

PointsHistoryModel::PointsHistoryModel(QObject *parent) : MemberTitledListModel(parent)
{
    setTitles({{QStringLiteral("spname"), QStringLiteral("兑换的商品")},
               {QStringLiteral("jf_cou"), QStringLiteral("使用(调整)的积分")},
               {QStringLiteral("rh_date"), QStringLiteral("兑换(调整)日期")},
               {QStringLiteral("rh_hyname"), QStringLiteral("会员名")},
               {QStringLiteral("rh_hycard"), QStringLiteral("会员卡号")},
               {QStringLiteral("rh_option"), QStringLiteral("调整方式")},
               {QStringLiteral("sys_option"), QStringLiteral("操作员")}});
}

Result<void> PointsHistoryModel::loadAll(const Tdata &data)
{
    return load(data, kSelect + QStringLiteral(" order by autoid"));
}

Result<void> PointsHistoryModel::search(const Tdata &data, const QDate &from, const QDate &to, const QString &filter)
{
    // the date range holds for name and card matches alike
    const QString pattern = containsPattern(filter.trimmed());
    // The parentheses keep the date range applied to both the name match and the card match. The
    // same pattern is bound twice, and backslash is declared as the LIKE escape character.
    return load(data,
                kSelect + QStringLiteral(" where rh_date>=? and rh_date<=? and (rh_hyname like ? escape '\\' or "
                                         "rh_hycard like ? escape '\\') order by autoid"),
                {dateText(from), dateText(to), pattern, pattern});
}

} // namespace masterdata
