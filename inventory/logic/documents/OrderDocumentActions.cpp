/*
 * Wraps an inner document engine (`m_inner`) so that orders, meaning kinds with a completion
 * column, keep their order state, while every other kind passes straight through. `save` opens a
 * transaction, refuses a change to an approved or finished order, runs the inner save, and then
 * writes the order's completion, delivery date and settlement columns on the same transaction.
 * `approve` can reopen the order afterwards unless an approved delivering document names it, and
 * `reverse`/`reverseRefusal` refuse a finished order before asking the inner engine.
 * `lookupStatement` builds the order list query. `draftFromApprovedOrder` turns an approved,
 * unfinished order into a draft of another kind.
 */
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/products/ProductSearch.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QSqlQuery>

namespace inventory {
namespace {

// The completion column's two stored values; finished is recognised only by an exact match after
// trimming.
const QString kFinished = QStringLiteral("已完成");
const QString kOpen = QStringLiteral("未完成");

bool isOrder(const DocumentKindInfo &kind)
{
    // A kind is an order exactly when it names a completion column.
    return !kind.completionColumn.isEmpty();
}

QString table(const DocumentKindInfo &kind)
{
    return quoteIdentifier(kind.numberTable.toString());
}

// The named columns of a select list, those the kind does not use ("") left out.
QString columnList(std::initializer_list<QStringView> columns)
{
    // Blank names are skipped, so {"单号", "", "摘要"} gives "单号,摘要".
    QString list;
    for (const QStringView column : columns) {
        if (column.isEmpty()) continue;
        if (!list.isEmpty()) list += QLatin1Char(',');
        list += column;
    }
    return list;
}

struct StoredOrder {
    bool found = false;
    bool approved = false;
    bool finished = false;
    QString deliveryDate;
    QString settlement;
};

Result<StoredOrder> storedOrder(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    // A column the kind lacks is selected as '' so the four result positions stay fixed.
    const auto optional = [](QStringView column) {
        return column.isEmpty() ? QStringLiteral("''") : quoteIdentifier(column.toString());
    };
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 审核标志, %1, %2, %3 from %4 where 单号=?")
                      .arg(quoteIdentifier(kind.completionColumn.toString()), optional(kind.deliveryDateColumn),
                           optional(kind.settlementColumn), table(kind)),
                  {number.trimmed()});
    if (!q) return q.error();
    QSqlQuery &row = q.value();
    StoredOrder o;
    // No row: `found` stays false and every other field keeps its default.
    if (!row.next()) return o;
    o.found = true;
    o.approved = row.value(0).toInt() != 0;
    o.finished = row.value(1).toString().trimmed() == kFinished;
    o.deliveryDate = row.value(2).toString().trimmed();
    o.settlement = row.value(3).toString().trimmed();
    return o;
}

// What an order carries beyond the shared shape, written after the inner save inside the same transaction.
Result<void> writeOrderColumns(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &deliveryDate, const QString &keptSettlement)
{
    // The completion column is always reset to 未完成, since the inner save has just rewritten the
    // head.
    QString sql =
        QStringLiteral("update %1 set %2=?").arg(table(kind), quoteIdentifier(kind.completionColumn.toString()));
    QVariantList values{kOpen};
    if (!kind.deliveryDateColumn.isEmpty()) {
        sql += QStringLiteral(", %1=?").arg(quoteIdentifier(kind.deliveryDateColumn.toString()));
        values << deliveryDate;
    }
    // A kind that writes settlement derives it in SQL, 已付清 when 金额合计 equals the rounding column;
    // otherwise a nonempty settlement kept from the stored order is written back.
    if (kind.writesSettlement) {
        sql += QStringLiteral(", %1=case when 金额合计=%2 then '已付清' else '未付清' end")
                   .arg(quoteIdentifier(kind.settlementColumn.toString()),
                        quoteIdentifier(kind.columns.rounding.toString()));
    } else if (!kind.settlementColumn.isEmpty() && !keptSettlement.isEmpty()) {
        sql += QStringLiteral(", %1=?").arg(quoteIdentifier(kind.settlementColumn.toString()));
        values << keptSettlement;
    }
    // The number goes last, matching the "where 单号=?" appended below.
    values << number;
    if (Result<QSqlQuery> done = data.run(sql + QStringLiteral(" where 单号=?"), values); !done) return done.error();
    const QString lines = quoteIdentifier(kind.lineTable.toString());
    // Kinds whose lines mark progress get -1 in 完成数量 and 完成金额 on every line of the order.
    if (kind.linesMarkProgress) {
        Result<int> done =
            data.write(QStringLiteral("update %1 set 完成数量=-1, 完成金额=-1 where 单号=?").arg(lines), {number});
        if (!done) return done.error();
    }
    // Kinds that do not store a previous price get 0 there, overwriting the price the inner save
    // stored.
    if (!kind.storesPreviousPrice) {
        Result<int> done = data.write(QStringLiteral("update %1 set %2=0 where 单号=?")
                                          .arg(lines, quoteIdentifier(kind.columns.previousPrice.toString())),
                                      {number});
        if (!done) return done.error();
    }
    return {};
}

// A finished order is not reversed.
Result<void> finishedRefusal(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    Result<StoredOrder> o = storedOrder(data, kind, number);
    if (!o) return o.error();
    if (o->finished) return makeError(kind.finishedReverseRefusal.toString(), {}, ErrorKind::Refused);
    return {};
}

// Whether an approved document of a kind that completes orders of this table names the order (its 发票号).
Result<bool> deliveredByApprovedDocument(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    // Collects each distinct head table of the kinds that complete an order stored in this order's
    // table, so each table is counted once.
    QStringList tables;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes())
        if (k.completes && documentKind(*k.completes).numberTable == kind.numberTable &&
            !tables.contains(k.numberTable.toString()))
            tables << k.numberTable.toString();
    for (const QString &t : std::as_const(tables)) {
        Result<QVariant> found =
            data.scalar(QStringLiteral("select count(*) from %1 where 发票号=? and 审核标志=1").arg(quoteIdentifier(t)),
                        {number.trimmed()});
        if (!found) return found.error();
        // The first table with an approved row whose 发票号 is the order number answers true without
        // reading the rest.
        if (found->toInt() > 0) return true;
    }
    return false;
}

} // namespace

Result<OrderDraft> draftFromApprovedOrder(const Tdata &data, const DocumentKindInfo &order,
                                          const DocumentKindInfo &into, const QString &orderNumber)
{
    // The head read names only the columns the draft needs; a missing order is NotFound, and an
    // unapproved or finished one is refused.
    if (Result<void> k = rows::checkEngineKind(order); !k) return k.error();
    const QString number = orderNumber.trimmed();
    const DocumentColumns &c = order.columns;
    Result<std::optional<DocumentHead>> head =
        rows::readHead(data, order,
                       QStringLiteral("select %1 from %2 where 单号=?")
                           .arg(columnList({u"单号", c.partyCode, c.partyName, c.account, u"货位", u"摘要", u"附加说明",
                                            u"发票号码", u"业务员", u"预发生款", u"审核标志", order.completionColumn}),
                                order.numberTable),
                       {number});
    if (!head) return head.error();
    if (!*head) return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
    const QString noun = order.logNoun.chopped(2).toString(); // "采购订单单据" names the order "采购订单"
    if (!(*head)->approved)
        return makeError(QStringLiteral("%1[%2]尚未审核,不能导入!").arg(noun, number), {}, ErrorKind::Refused);
    if ((*head)->finished)
        return makeError(QStringLiteral("%1[%2]已经完成,不能再导入!").arg(noun, number), {}, ErrorKind::Refused);
    // only the entered values: every other field of a line keeps its default, as a new line has it
    const QStringView remarkColumn = c.lineRemark;
    // Lines are read in 序号 order, so the draft keeps the order's line order.
    Result<QList<DocumentLine>> lines =
        rows::readLines(data, order,
                        QStringLiteral("select %1 from %2 where 单号=? order by 序号")
                            .arg(columnList({u"编码", u"大单位", u"件数量", order.lineLocationColumn, u"进率",
                                             c.enteredPrice, u"金额", u"品名", remarkColumn}),
                                 order.lineTable),
                        {number});
    if (!lines) return lines.error();
    // `order` keeps the stored head; the draft head starts from defaults and takes the party, the
    // order's number as its order number, and its invoice number.
    OrderDraft made{{}, std::move(**head)};
    DocumentHead &h = made.draft.head;
    h.partyName = made.order.partyName;
    h.partyCode = made.order.partyCode;
    h.orderNumber = made.order.number;
    h.invoiceNumber = made.order.invoiceNumber;
    made.draft.lines = std::move(lines).value();
    // The remark travels only where the target kind stores it in the same column. When the target
    // uses that column for the production date, the text moves into the production date; otherwise
    // it is cleared.
    const bool keepsRemark = into.columns.lineRemark == remarkColumn;
    const bool remarkIsDate = !keepsRemark && into.columns.productionDate == remarkColumn;
    if (!keepsRemark)
        for (DocumentLine &line : made.draft.lines)
            remarkIsDate ? line.productionDate.swap(line.remark) : line.remark.clear();
    return made;
}

Result<QString> OrderDocumentActions::save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                                           const OperatorContext &by)
{
    // Non-order kinds go to the inner engine with no transaction opened here.
    if (!isOrder(kind)) return m_inner.save(kind, draft, mode, by);
    TransactionScope tx(m_data); // BEGIN IMMEDIATE: nobody approves or finishes the order between check and save
    QString delivery = draft.head.deliveryDate.trimmed();
    QString settlement;
    // A change is refused once the stored order is approved or finished. A blank delivery date
    // falls back to the stored one, and the stored settlement is kept for writeOrderColumns; when
    // no stored row is found both stay blank.
    if (mode == SaveMode::Change) {
        Result<StoredOrder> stored = storedOrder(m_data, kind, draft.head.number);
        if (!stored) return stored.error();
        if (stored->found && (stored->approved || stored->finished))
            return makeError(
                QStringLiteral("此订单已经被审核或已经完成业务,不能保存修改!\n请关闭修改后重新打开该订单。"), {},
                ErrorKind::Refused);
        if (delivery.isEmpty()) delivery = stored->deliveryDate;
        settlement = stored->settlement;
    }
    // The order columns are written under the number the inner save returns, which can differ from
    // the draft's.
    Result<QString> saved = m_inner.save(kind, draft, mode, by);
    if (!saved) return saved;
    if (Result<void> extra = writeOrderColumns(m_data, kind, *saved, delivery, settlement); !extra)
        return extra.error();
    if (Result<void> c = tx.commit(); !c) return c.error();
    return saved;
}

Result<ApprovalOutcome> OrderDocumentActions::approve(const DocumentKindInfo &kind, const QString &number,
                                                      const OperatorContext &by)
{
    // Only order kinds marked approvalReopens take the extra step. After the inner approval, the
    // order is set back to 未完成 unless an approved delivering document already names it.
    if (!isOrder(kind) || !kind.approvalReopens) return m_inner.approve(kind, number, by);
    TransactionScope tx(m_data);
    Result<ApprovalOutcome> approved = m_inner.approve(kind, number, by);
    if (!approved) return approved;
    Result<bool> delivered = deliveredByApprovedDocument(m_data, kind, number);
    if (!delivered) return delivered.error();
    if (!*delivered) {
        Result<int> reopened = m_data.write(QStringLiteral("update %1 set %2=? where 单号=?")
                                                .arg(table(kind), quoteIdentifier(kind.completionColumn.toString())),
                                            {kOpen, number.trimmed()});
        if (!reopened) return reopened.error();
    }
    if (Result<void> c = tx.commit(); !c) return c.error();
    return approved;
}

Result<void> OrderDocumentActions::reverse(const DocumentKindInfo &kind, const QString &number,
                                           const OperatorContext &by)
{
    // The finished check and the inner reversal run in one transaction, so the order cannot become
    // finished between them.
    if (!isOrder(kind) || !kind.refusesReverseOfFinished) return m_inner.reverse(kind, number, by);
    TransactionScope tx(m_data);
    if (Result<void> refused = finishedRefusal(m_data, kind, number); !refused) return refused;
    if (Result<void> done = m_inner.reverse(kind, number, by); !done) return done;
    return tx.commit();
}

Result<void> OrderDocumentActions::reverseRefusal(const DocumentKindInfo &kind, const QString &number)
{
    if (!isOrder(kind) || !kind.refusesReverseOfFinished) return m_inner.reverseRefusal(kind, number);
    // Same order as `reverse`, without a transaction: the finished refusal comes before the inner
    // engine's own refusal.
    if (Result<void> refused = finishedRefusal(m_data, kind, number); !refused) return refused;
    return m_inner.reverseRefusal(kind, number);
}

Result<SqlStatement> OrderDocumentActions::lookupStatement(const DocumentKindInfo &kind,
                                                           const LookupFilter &filter) const
{
    if (!isOrder(kind)) return m_inner.lookupStatement(kind, filter);
    Result<QString> sortTerm = rows::lookupSortTerm(kind, filter.sortColumn);
    if (!sortTerm) return sortTerm.error();
    const DocumentColumns &c = kind.columns;
    QString extras;
    // Each column named in lookupHeadExtras is quoted and followed by ", ", and the whole run is
    // inserted as %8 just before the account column.
    for (const QString &column : kind.lookupHeadExtras.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        extras += quoteIdentifier(column) + QStringLiteral(", ");
    // The delivery date is selected as '' for kinds without the column, so every order kind yields
    // the same column positions and names.
    QString sql = QStringLiteral("select 单号, 发票号, 货位, %1, %2, 数量合计, 金额合计, "
                                 "审核标志, %3 as 交货日期, 日期, 时间, 操作员, %8%4, %5, 摘要, 备注, 预发生款, "
                                 "发票号码, 附加说明, %6 as 完成标志 from %7 "
                                 "where 日期>=? and 日期<=? and %1 like ? escape '\\' and %2 like ? escape '\\' "
                                 "and 备注 like ? escape '\\' and 单号 like ? escape '\\'")
                      .arg(quoteIdentifier(c.partyCode.toString()), quoteIdentifier(c.partyName.toString()),
                           kind.deliveryDateColumn.isEmpty() ? QStringLiteral("''")
                                                             : quoteIdentifier(kind.deliveryDateColumn.toString()),
                           quoteIdentifier(c.account.toString()), quoteIdentifier(c.rounding.toString()),
                           quoteIdentifier(kind.completionColumn.toString()), table(kind), extras);
    // Values follow the placeholders: the two dates, then contains-patterns for party code, party
    // name, 备注 and 单号, each matched with the backslash escape.
    QVariantList values{filter.dateFrom,
                        filter.dateTo,
                        containsPattern(filter.partyCode.trimmed()),
                        containsPattern(filter.partyName.trimmed()),
                        containsPattern(filter.remark.trimmed()),
                        containsPattern(filter.number.trimmed())};
    // With approvedOnly, only approved orders whose completion column is not 已完成 are listed.
    if (filter.approvedOnly) {
        // the orders a receipt can still be made from
        sql += QStringLiteral(" and 审核标志=1 and %1<>?").arg(quoteIdentifier(kind.completionColumn.toString()));
        values << kFinished;
    }
    // 单号 follows the chosen term as a tie-breaker, so rows with equal sort values come in a fixed
    // order.
    sql += QStringLiteral(" order by ") + *sortTerm + QStringLiteral(", 单号");
    return SqlStatement{sql, values};
}

} // namespace inventory
