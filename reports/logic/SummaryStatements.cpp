/*
 * Builds the SQL for the customer summary (sales lines less customer returns) and the supplier
 * summary (purchase receipts less returns to suppliers). Each row gives party, product name, unit,
 * summed quantity and amount, returned quantity and amount, and gift quantity. sideOf picks the
 * tables, and summaryParts assembles the conditions and one of two query shapes with their bound
 * values. summarySelect and summaryFill then wrap those parts into a plain select or an insert
 * into a scratch table. In both shapes, values are appended in the same order as their question
 * marks appear in the text.
 */
#include "reports/logic/SummaryStatements.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/products/ProductSearch.h"

namespace reports {

namespace {

// The tables of one side: sales with customer returns, or purchase receipts with returns to suppliers.
struct Side {
    // party is the head's name column that rows are grouped and returns matched on; from is the
    // join clause the main select appends after its column list.
    QString head, lines, returnHead, returnLines, party, from;
};

// Any kind other than CustomerSummary gets the purchase tables; only the customer side joins 客户,
// which the street and area conditions need.
Side sideOf(AnalysisKind kind)
{
    if (kind == AnalysisKind::CustomerSummary)
        return {QStringLiteral("销售主"),
                QStringLiteral("销售子"),
                QStringLiteral("销售退货主"),
                QStringLiteral("销售退货子"),
                QStringLiteral("客户名称"),
                QStringLiteral(" from 销售主 join 销售子 on 销售子.单号=销售主.单号 join 商品 on 商品.编码=销售子.编码 "
                               "join 客户 on 销售主.客户编码=客户.编码")};
    return {QStringLiteral("进货主"),
            QStringLiteral("进货子"),
            QStringLiteral("退货主"),
            QStringLiteral("退货子"),
            QStringLiteral("公司名"),
            QStringLiteral(" from 进货主 join 进货子 on 进货子.单号=进货主.单号 join 商品 on 商品.编码=进货子.编码")};
}

struct Parts {
    QString with;
    QString select;
    QVariantList values;
};

// The condition and its value are added together, so the two lists stay aligned position by
// position.
void addLike(QStringList &conditions, QVariantList &values, const QString &column, const QString &box)
{
    conditions << likeTest(column);
    values << likePattern(box);
}

// reshaped true gives common table expressions joined together; false gives three correlated
// subqueries per grouped row. Both yield the same eight columns in the same order.
Parts summaryParts(AnalysisKind kind, const AnalysisRequest &r, bool reshaped)
{
    const Side s = sideOf(kind);
    const AnalysisFilter &f = r.filter;
    const bool customer = kind == AnalysisKind::CustomerSummary;
    const QString head = s.head, line = s.lines;
    // conditions of the main rows
    QStringList where;
    QVariantList whereValues;
    // Both period bounds are inclusive; its two values are appended exactly where this text joins
    // the conditions.
    const QString period = head + QStringLiteral(".日期>=? and ") + head + QStringLiteral(".日期<=?");
    // Called only when r.category is set. A root pick adds a like test on the category with an
    // empty box instead of an equality on the category code.
    const auto category = [&] {
        if (r.category->root) {
            addLike(where, whereValues, QStringLiteral("商品.类别"), QString());
        } else {
            where << QStringLiteral("商品.类别=?");
            whereValues << r.category->code;
        }
    };
    // The customer side puts approval and period first, the supplier side puts them last. Values
    // follow the same order, so moving a condition means moving its values with it.
    if (customer) {
        where << head + QStringLiteral(".审核标志=1") << period;
        whereValues << f.from << f.to;
        if (r.category) {
            category();
        } else {
            // Without a category, the customer side also tests the street column, with an empty
            // box.
            addLike(where, whereValues, QStringLiteral("客户.所处街区"), QString());
            addLike(where, whereValues, line + QStringLiteral(".品名"), f.product);
        }
        addLike(where, whereValues, QStringLiteral("客户.所处片区"), f.area);
        addLike(where, whereValues, head + QStringLiteral(".客户名称"), f.party);
        addLike(where, whereValues, head + QStringLiteral(".业务员"), f.salesman);
    } else {
        if (r.category)
            category();
        else
            addLike(where, whereValues, line + QStringLiteral(".品名"), f.product);
        addLike(where, whereValues, head + QStringLiteral(".公司名"), f.party);
        where << head + QStringLiteral(".审核标志=1") << period;
        whereValues << f.from << f.to;
    }
    const QString groups = QStringLiteral("%1.%2,%3.品名,%3.编码,商品.单位,商品.编码").arg(head, s.party, line);
    // The returns and gifts texts each carry two period placeholders and are completed by the
    // caller. Gifts are lines of the same documents whose amount is zero or less.
    const QString returns = QStringLiteral("from %1 rh join %2 r on r.单号=rh.单号 where rh.审核标志=1 and "
                                           "rh.日期>=? and rh.日期<=?")
                                .arg(s.returnHead, s.returnLines);
    const QString gifts = QStringLiteral("from %1 gh join %2 g on g.单号=gh.单号 where gh.日期>=? and gh.日期<=? and "
                                         "g.金额<=0 and gh.审核标志=1")
                              .arg(head, line);
    Parts p;
    const QString shown =
        QStringLiteral("select %1.%2,%3.品名,商品.单位,sum(%3.数量),sum(%3.金额),").arg(head, s.party, line);
    // ret and gift precede s in the text, so their four period values come before the where
    // values.
    if (reshaped) {
        // the lines summed per group first; returns and gifts are then looked up once per group
        p.with =
            QStringLiteral(
                "with ret as materialized (select rh.%1 as 名称,r.编码,sum(r.数量) as 数量,sum(r.金额) as 金额 %2 "
                "group by rh.%1,r.编码), gift as materialized (select g.编码,sum(g.数量) as 数量 %3 group by g.编码), "
                "s as (select %4.%1 as 名称,%5.品名 as 品名,商品.单位 as 单位,sum(%5.数量) as 数量,"
                "sum(%5.金额) as 金额,%5.编码 as 编码,商品.编码 as 商品编码%6 where %7 group by %8) ")
                .arg(s.party, returns, gifts, head, line, s.from, where.join(QStringLiteral(" and ")), groups);
        // The where values are added here and the branch returns early, so the append after the if
        // is reached only by the subquery shape.
        p.values << f.from << f.to << f.from << f.to << whereValues;
        // ret is matched on party name and the line's product code, gift on the product's own
        // code. The left joins keep groups without returns or gifts, whose columns are then null.
        p.select =
            QStringLiteral("select s.名称,s.品名,s.单位,s.数量,s.金额,ret.数量,ret.金额,gift.数量 from s left join ret "
                           "on ret.名称=s.名称 and ret.编码=s.编码 left join gift on gift.编码=s.商品编码");
        return p;
    } else {
        // matched closes each return subquery's parenthesis and ties it to the row's party and
        // product code.
        const QString matched = QStringLiteral(" and r.编码=%1.编码 and rh.%2=%3.%2)").arg(line, s.party, head);
        p.select = shown + QStringLiteral("(select sum(r.数量) ") + returns + matched +
                   QStringLiteral(",(select sum(r.金额) ") + returns + matched +
                   QStringLiteral(",(select sum(g.数量) ") + gifts + QStringLiteral(" and g.编码=商品.编码)") + s.from +
                   QStringLiteral(" where ") + where.join(QStringLiteral(" and ")) + QStringLiteral(" group by ") +
                   groups;
        // Three subqueries with two period values each, in column order: return quantity, return
        // amount, gift quantity. The where values follow after the if.
        p.values << f.from << f.to << f.from << f.to << f.from << f.to;
    }
    p.values << whereValues;
    return p;
}

} // namespace

SqlStatement summarySelect(AnalysisKind kind, const AnalysisRequest &r, bool reshaped)
{
    const Parts p = summaryParts(kind, r, reshaped);
    return {p.with + p.select, p.values};
}

// Always uses the reshaped parts; the insert goes between the with clause and the select, so the
// value order is unchanged.
SqlStatement summaryFill(AnalysisKind kind, const AnalysisRequest &r, const QString &table, const QString &columns)
{
    // "with … insert … select": both engines read the common table expressions before the insert
    const Parts p = summaryParts(kind, r, true);
    return {p.with + QStringLiteral("insert into %1(%2) ").arg(table, columns) + p.select, p.values};
}

} // namespace reports
