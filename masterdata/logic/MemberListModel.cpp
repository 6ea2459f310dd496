/*
 * A member list that selects the fixed columns() list from 会员 by one of three queries: all
 * members, members of one exact holder name, or a per-column search. Each query ends in the
 * dialect's insertion order and goes through the base class's load, which also gets the column
 * titles and money formats set in the constructor.
 */
#include "masterdata/logic/MemberListModel.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"

namespace masterdata {

namespace {
QString selectMembers()
{
    return QStringLiteral("select ") + MemberListModel::columns().join(QLatin1Char(',')) + QStringLiteral(" from 会员");
}
} // namespace

MemberListModel::MemberListModel(QObject *parent) : MemberTitledListModel(parent)
{
    // Each pair gives a column and the heading shown for it.
    setTitles({{QStringLiteral("持卡人姓名"), QStringLiteral("会员姓名")},
               {QStringLiteral("手提电话"), QStringLiteral("会员生日")},
               {QStringLiteral("邮编"), QStringLiteral("积分")},
               {QStringLiteral("购物目的"), QStringLiteral("会员卡账上余额")}});
    // 邮编 holds the points and 购物目的 holds the card balance, and both are shown with "0.00".
    setMoneyColumns({QStringLiteral("邮编"), QStringLiteral("购物目的")}, QStringLiteral("0.00"));
}

const QStringList &MemberListModel::columns()
{
    // This order sets both the select list and the position of each search term in search().
    static const QStringList names{
        QStringLiteral("快捷码"),         QStringLiteral("持卡人姓名"), QStringLiteral("身份证号"),
        QStringLiteral("电话"),           QStringLiteral("手提电话"),   QStringLiteral("卡号"),
        QStringLiteral("持卡人通信地址"), QStringLiteral("邮编"),       QStringLiteral("会员等级"),
        QStringLiteral("购物目的"),       QStringLiteral("会员售价"),   QStringLiteral("性别")};
    return names;
}

Result<void> MemberListModel::loadAll(const Tdata &data)
{
    return load(data, selectMembers() + QStringLiteral(" order by ") + data.dialect().insertionOrder());
}

Result<void> MemberListModel::loadByName(const Tdata &data, const QString &name)
{
    return load(data,
                selectMembers() + QStringLiteral(" where 持卡人姓名=? order by ") + data.dialect().insertionOrder(),
                {name.trimmed()});
}

Result<void> MemberListModel::search(const Tdata &data, const QStringList &terms)
{
    QStringList conditions;
    QVariantList values;
    static const QStringList numberColumns{QStringLiteral("邮编"), QStringLiteral("购物目的")};
    // Only the first 11 columns take a term, so 性别 is never searched. Term i goes to column i, and
    // a missing term is an empty string.
    for (int i = 0; i < 11; ++i) {
        const QString column = columns().at(i);
        const QString term = terms.value(i).trimmed();
        bool isNumber = false;
        const double number = term.toDouble(&isNumber);
        // Numbers compare as numbers: the box shows "560.00" where the column holds 560.
        if (isNumber && numberColumns.contains(column)) {
            // A numeric term on a number column matches an equal value or any value whose text
            // contains it, so "560" finds 560 and 1560.
            conditions << QStringLiteral("(%1=? or cast(%1 as text) like ? escape '\\')").arg(column);
            values << number << containsPattern(term);
            continue;
        }
        const QString text = numberColumns.contains(column) ? QStringLiteral("cast(%1 as text)").arg(column) : column;
        conditions << text + QStringLiteral(" like ? escape '\\'");
        values << containsPattern(term);
    }
    // All conditions are joined with "and", so a row must match every column's term.
    return load(data,
                selectMembers() + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")) +
                    QStringLiteral(" order by ") + data.dialect().insertionOrder(),
                values);
}

} // namespace masterdata
