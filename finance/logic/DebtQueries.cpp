/*
 * Builds the SQL text and bound values for the receivable and payable registers, the receipt and
 * payment registers, the per-party balance and a money row's goods lines. All names come from
 * SettlementSideInfo. Identifiers are quoted, filter values are bound as parameters, and order
 * columns are limited to the list's own columns. Nothing here runs a query; callers execute the
 * returned FinanceStatement.
 */
#include "finance/logic/DebtQueries.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// Trims the text and wraps it for a LIKE containment test: " ab " becomes "%ab%", and empty text
// gives "%%", which matches any non-null value.
QString pattern(const QString &text)
{
    return QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
}

QString quotedList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << quoteIdentifier(c);
    return quoted.join(QLatin1Char(','));
}

// The order clause of a list: a column of its own, or the fallback.
QString orderClause(const QStringList &columns, const QString &wanted, bool descending, const QString &fallback)
{
    // A wanted column outside the list falls back, so only list columns reach the order clause.
    // E.g. an empty orderBy on a settlement list orders by its number column.
    const QString column = columns.contains(wanted) ? wanted : fallback;
    return QStringLiteral(" order by %1 %2").arg(quoteIdentifier(column), descending ? u"desc" : u"asc");
}
} // namespace

QStringList debtListColumns(const SettlementSideInfo &s)
{
    QStringList columns;
    for (QStringView c : s.debtList)
        columns << c.toString();
    return columns;
}

FinanceStatement debtRegisterStatement(const SettlementSideInfo &s, const DebtFilter &f)
{
    // "全部" becomes empty, whose pattern "%%" lets every state through; any other text is matched
    // by containment.
    const QString state = f.state.trimmed() == QStringLiteral("全部") ? QString() : f.state;
    const QStringList columns = debtListColumns(s);
    return {
        QStringLiteral("select %1 from %2 where 发生日期>=? and 发生日期<=? and 订单号 like ? and 处理单据 like ? "
                       "and %3 like ? and 付清状态 like ?")
                .arg(quotedList(columns), col(s.debtTable), col(s.partyColumn)) +
            orderClause(columns, f.orderBy, f.descending, QStringLiteral("处理单据")),
        {dateText(f.from), dateText(f.to), pattern(f.order), pattern(f.document), pattern(f.party), pattern(state)}};
}

FinanceStatement debtBalanceStatement(const SettlementSideInfo &s)
{
    const QString party = col(s.partyColumn);
    // One group per party; the sums take the side's alias names as given. "collate GBK" orders
    // party names by a collation of that name, which the database must provide.
    return {QStringLiteral("select %1 as %1,sum(%2) as %3,sum(%4) as %5,sum(%6) as %7 from %8 group by %1 "
                           "order by %1 collate GBK")
                .arg(party, col(s.dueColumn), s.balanceDue, col(s.settledColumn), s.balanceSettled, col(s.owedColumn),
                     s.balanceOwed, col(s.debtTable)),
            {}};
}

bool isClosedDebt(Money owed)
{
    return owed.isZero();
}

SettleAction settleActionFor(const QString &state)
{
    // Compared after trimming; every other state, empty included, opens nothing.
    if (state.trimmed() == QStringLiteral("未付清")) return SettleAction::OpenEntry;
    if (state.trimmed() == QStringLiteral("正待审核")) return SettleAction::OpenRegister;
    return SettleAction::Nothing;
}

QStringList settlementListColumns(const SettlementSideInfo &s)
{
    return {s.partyColumn.toString(),  s.numberColumn.toString(),  s.dateColumn.toString(),
            s.amountColumn.toString(), QStringLiteral("发票号"),   QStringLiteral("经手人"),
            s.methodColumn.toString(), s.accountColumn.toString(), QStringLiteral("审核标志"),
            QStringLiteral("备注"),    s.documentColumn.toString()};
}

FinanceStatement settlementRegisterStatement(const SettlementSideInfo &s, const SettlementFilter &f)
{
    const QStringList columns = settlementListColumns(s);
    QString sql =
        QStringLiteral("select %1 from %2 where %3>=? and %3<=? and %4 like ? and 经手人 like ? and 备注 like ? "
                       "and %5 like ?")
            .arg(quotedList(columns), col(s.table), col(s.dateColumn), col(s.partyColumn), col(s.documentColumn));
    // Only these two states add an approval test; "全部" or any other text lists both.
    if (f.state == QStringLiteral("已审核")) sql += QStringLiteral(" and 审核标志=1");
    if (f.state == QStringLiteral("未审核")) sql += QStringLiteral(" and 审核标志=0");
    sql += orderClause(columns, f.orderBy, f.descending, s.numberColumn.toString());
    return {sql,
            {dateText(f.from), dateText(f.to), pattern(f.party), pattern(f.handler), pattern(f.remark),
             pattern(f.document)}};
}

std::optional<DocumentLinesQuery> documentLinesQuery(const QString &number, LineSide side)
{
    // Routed by prefix. On the customer side "ys" gives nothing, "XT" the sales return tables and
    // anything else the sales tables. On the supplier side "C" gives returns, "J" purchases and
    // anything else nothing. E.g. "XT001" reads 销售退货主 and 销售退货子.
    const QString n = number.trimmed();
    QString head, lines, party, heading;
    if (side == LineSide::Customer) {
        if (n.startsWith(QStringLiteral("ys"))) return std::nullopt;
        const bool isReturn = n.startsWith(QStringLiteral("XT"));
        head = isReturn ? QStringLiteral("销售退货主") : QStringLiteral("销售主");
        lines = isReturn ? QStringLiteral("销售退货子") : QStringLiteral("销售子");
        party = QStringLiteral("客户名称");
        heading = isReturn ? QStringLiteral("销售商品退货明细") : QStringLiteral("销售商品明细");
    } else {
        if (n.startsWith(QLatin1Char('C'))) {
            head = QStringLiteral("退货主");
            lines = QStringLiteral("退货子");
            heading = QStringLiteral("采购商品退货明细");
        } else if (n.startsWith(QLatin1Char('J'))) {
            head = QStringLiteral("进货主");
            lines = QStringLiteral("进货子");
            heading = QStringLiteral("采购商品进货明细");
        } else {
            return std::nullopt;
        }
        party = QStringLiteral("公司名");
    }
    // The party column is renamed 来往单位, so both sides' lines share one column set; the number is
    // bound trimmed.
    return DocumentLinesQuery{
        {QStringLiteral("select l.单号,l.品名,l.数量,l.金额,h.%1 as 来往单位 from %2 h join %3 l on l.单号=h.单号 "
                        "where l.单号=?")
             .arg(party, head, lines),
         {n}},
        heading};
}

} // namespace finance
