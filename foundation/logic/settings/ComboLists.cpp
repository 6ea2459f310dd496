/*
 * Loads the plain text lists that selection boxes offer, choosing a fixed query by the list enum's
 * value. Fill lists skip blank names, and the site list gets the "所有站点" choice appended.
 */
#include "foundation/logic/settings/ComboLists.h"

#include "foundation/logic/database/Tdata.h"

Result<QStringList> fillComboItems(const Tdata &data, MoneyList list)
{
    // The rows must stay in the order of the MoneyList values, because the enum's integer value is
    // the index. Names are sorted with the GBK collation.
    static const char *const statements[] = {
        "select 经手人 from 经手人 order by 经手人 collate GBK",
        "select 账户名称 from 银行帐户表 order by 账户名称 collate GBK",
        "select 账户名称 from 其它收入 order by 账户名称 collate GBK",
        "select 账户名称 from 其它支出 order by 账户名称 collate GBK",
        "select 科目名称 from 银行账户 order by 科目名称 collate GBK",
    };
    const int at = int(list);
    // A value outside the table is reported as an error instead of being read out of bounds.
    if (at < 0 || at >= int(std::size(statements))) return makeError(QStringLiteral("无效的列表种类 %1").arg(at));
    Result<QSqlQuery> q = data.read(QString::fromUtf8(statements[at]));
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    QStringList items;
    while (query.next()) {
        // Only the trimmed value is tested; a kept name is added as stored, untrimmed.
        if (query.value(0).toString().trimmed().isEmpty()) continue; // a blank row names nothing to pick
        items << query.value(0).toString();
    }
    return items;
}

Result<QStringList> addComboItems(const Tdata &data, AddedList list)
{
    // Indexed by AddedList. Account subjects have no order by, so they come in whatever order the
    // database returns.
    static const char *const statements[] = {
        "select 货位名称 from 货位 order by 货位名称 collate GBK",
        "select 业务员姓名 from 业务员 order by 业务员姓名 collate GBK",
        "select 科目名称 from 银行账户",
    };
    const int at = int(list);
    if (at < 0 || at >= int(std::size(statements))) return makeError(QStringLiteral("无效的列表种类 %1").arg(at));
    return data.column(QString::fromUtf8(statements[at]));
}

Result<QStringList> siteComboItems(const Tdata &data)
{
    Result<QStringList> sites = data.column(QStringLiteral("select 站点名称 from 站点 order by 站点名称 collate GBK"));
    if (!sites) return sites;
    QStringList items = *sites;
    // The all-sites choice always comes last, after the sorted site names.
    items << QStringLiteral("所有站点");
    return items;
}
