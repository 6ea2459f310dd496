/*
 * Saves, loads and lists stocktake sheets; nothing here moves stock. save checks the operator's
 * right, the head and the location. It then prepares each entered line: it drops lines with no
 * product or a product whose 淘汰否 is not "否", prices the count at 进价 scaled to the entered unit,
 * and records the location's book quantity and amount at that moment. Gain or loss is worked out
 * per product, from all its lines' counts against its one book quantity. The head and lines are
 * written in one transaction, replacing an unapproved earlier save under the same number. load
 * reads back what save stored, and the lookup and line statements feed the listings.
 */
#include "inventory/logic/StocktakeActions.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/LineBounds.h"
#include "inventory/logic/LineFill.h"
#include "inventory/logic/StockTables.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace inventory {
namespace {

QString number15(double v)
{
    return QString::number(v, 'g', 15);
}

struct SheetLine {
    DocumentLine line;
    // smallest is the entered count times the unit's factor.
    double smallest = 0; // the count in smallest units
    QString baseUnit;
};

// The line as stored, or nullopt for a line dropped (no product, missing or retired).
Result<std::optional<SheetLine>> preparedLine(const Tdata &data, const QString &location, DocumentLine l, int seq)
{
    // A line with no product code, or code "0", is dropped rather than refused.
    l.productCode = l.productCode.trimmed();
    if (l.productCode.isEmpty() || l.productCode == QStringLiteral("0")) return std::optional<SheetLine>();
    Result<QSqlQuery> q = data.read(
        QStringLiteral("select 单位,大包装,小包装,换算数,进价,淘汰否,品名 from 商品 where 编码=?"), {l.productCode});
    if (!q) return q.error();
    QSqlQuery p = std::move(q).value();
    // A product that is missing or retired is also dropped silently, not reported.
    if (!p.next() || p.value(5).toString() != QStringLiteral("否")) return std::optional<SheetLine>();
    const QString where = QStringLiteral("第%1行[%2]: ").arg(seq).arg(l.productCode);
    // Each error is prefixed with the line's number and product code, "第N行[code]: ".
    if (Result<void> bounded = checkQuantityBound(l.enteredQuantity, QStringLiteral("盘存数量")); !bounded)
        return withKind(makeError(where + bounded.error().message), ErrorKind::Invalid);
    const ProductUnits units{p.value(0).toString(), p.value(1).toString().trimmed(), p.value(2).toDouble()};
    const QStringList names = productUnitNames(p.value(3).toString());
    SheetLine s;
    s.baseUnit = unitTextUnit(units.unitText);
    // A line without a unit is counted in the product's base unit, taken from the 单位 text.
    if (l.enteredUnit.trimmed().isEmpty()) l.enteredUnit = s.baseUnit;
    Result<double> factor = lineUnitFactor(units, names, l.enteredUnit);
    if (!factor) return withKind(makeError(where + factor.error().message), ErrorKind::Invalid);
    l.enteredUnit = l.enteredUnit.trimmed();
    l.sequence = seq;
    if (l.name.trimmed().isEmpty()) l.name = p.value(6).toString();
    // The price is per entered unit. With 进价 2.5 and a factor of 12 it is 30; a count of 3 then
    // gives an amount of 90 and 36 smallest units.
    l.enteredPrice = roundMoney(p.value(4).toDouble() * *factor);
    if (Result<void> bounded = checkAmountBound(l.enteredQuantity * l.enteredPrice); !bounded)
        return withKind(makeError(where + bounded.error().message), ErrorKind::Invalid);
    l.amount = Money::fromDouble(l.enteredQuantity * l.enteredPrice);
    s.smallest = l.enteredQuantity * *factor;
    // The book figures come from the location's stock table; a product without a row there reads
    // as 0.
    Result<LocationStockRow> book = ReadLocationStock(data, location, l.productCode);
    if (!book) return book.error();
    // The book quantity is kept as text: the number followed by the base unit.
    l.bookQuantity = number15(book->quantity) + s.baseUnit;
    l.bookAmount = book->amount.toDouble();
    s.line = l;
    return std::optional<SheetLine>(s);
}

Result<void> exec(Tdata &data, const QString &sql, const QVariantList &values)
{
    Result<int> done = data.write(sql, values);
    if (!done) return done.error();
    return {};
}

Result<void> removeUnapproved(Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    // Only an unapproved head is deleted. When none is deleted, a second read tells a missing
    // sheet from an approved one, and their lines are left untouched.
    Result<int> gone =
        data.write(QStringLiteral("delete from %1 where 单号=? and 审核标志=0").arg(kind.numberTable), {number});
    if (!gone) return gone.error();
    if (*gone == 0) {
        Result<QVariant> exists =
            data.scalar(QStringLiteral("select 1 from %1 where 单号=?").arg(kind.numberTable), {number});
        if (!exists) return exists.error();
        if (!exists->isValid())
            return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
        return makeError(QStringLiteral("审核单据，不能修改！"), {}, ErrorKind::Refused);
    }
    // The lines go only after the head delete succeeded, so save can insert them afresh.
    return exec(data, QStringLiteral("delete from %1 where 单号=?").arg(kind.lineTable), {number});
}

} // namespace

Result<QString> StocktakeActions::save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                                       const OperatorContext &by)
{
    if (Result<void> r = rows::requireRight(m_data, by, kind.entryRight.toString()); !r) return r.error();
    DocumentHead head = draft.head;
    head.location = head.location.trimmed();
    if (head.location.isEmpty()) return makeError(QStringLiteral("请选择货位"), {}, ErrorKind::Invalid);
    if (Result<void> when = rows::checkHeadDateTime(head); !when) return when.error();
    if (Result<void> n = CheckDraftNumber(kind, head.number, mode == SaveMode::New); !n) return n.error();
    TransactionScope tx(m_data);
    // The location must be listed in 货位; it is read inside the transaction, like the book figures
    // that follow.
    Result<QVariant> listed =
        m_data.scalar(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {head.location});
    if (!listed) return listed.error();
    if (!listed->isValid()) return makeError(QStringLiteral("此货位不存在!"), {}, ErrorKind::Invalid);

    QList<SheetLine> lines;
    QHash<QString, double> counted;
    for (const DocumentLine &entered : draft.lines) {
        // Kept lines are numbered 1, 2, … in order, so a dropped line takes no number.
        Result<std::optional<SheetLine>> l = preparedLine(m_data, head.location, entered, int(lines.size()) + 1);
        if (!l) return l.error();
        if (!l->has_value()) continue;
        lines << **l;
        // Counts of the same product on several lines add up in smallest units.
        counted[(*l)->line.productCode] += (*l)->smallest;
    }
    Money total;
    for (SheetLine &s : lines) {
        // every line of a product shows the product's counted total against its one book quantity
        const double book = s.line.bookQuantity.chopped(s.baseUnit.size()).toDouble();
        s.line.gainLoss = number15(counted.value(s.line.productCode) - book) + s.baseUnit;
        // The head's amount is the sum of line amounts, while its quantity total is stored as 0.
        total += s.line.amount;
    }

    // a new sheet whose earlier save's answer was lost is saved over what that save stored: never stored twice
    Result<TakenNumber> taken = numberToSaveUnder(m_data, kind.kind, head.number, mode == SaveMode::Change);
    if (!taken) return taken.error();
    const QString number = taken->number;
    const bool change = taken->stored;
    const QString verb = change ? QStringLiteral("修改") : QStringLiteral("新增");
    // The earlier unapproved save under this number is removed inside the same transaction before
    // the new rows go in.
    if (change)
        if (Result<void> gone = removeUnapproved(m_data, kind, number); !gone) return gone.error();
    head.number = number;
    head.approved = false;
    head.quantityTotal = 0;
    head.amountTotal = total;
    head.date = head.date.trimmed();
    if (head.time.trimmed().isEmpty()) head.time = nowTimeText();
    if (head.operatorName.trimmed().isEmpty()) head.operatorName = by.name;
    // The note is cut to its first 13 characters.
    head.note = head.note.left(13);
    // The operator log is written in the same transaction, before the head row.
    if (Result<void> log = writeOperatorLog(m_data, by, rows::logText(verb, kind, number)); !log) return log.error();
    const Result<SqlStatement> headRow =
        rows::insertOf(kind.numberTable, rows::tableColumns(m_data, kind.numberTable), rows::headFields(kind, head));
    if (!headRow) return headRow.error();
    if (Result<void> r = exec(m_data, headRow->sql, headRow->values); !r) return r.error();
    for (const SheetLine &s : lines) {
        const DocumentLine &l = s.line;
        // 进价 holds the entered-unit price and 备注 holds the gain or loss text; 售价 and 个数 are 0 and
        // 规格 is '0'.
        if (Result<void> r = exec(
                m_data,
                QStringLiteral("insert into %1(序号,单号,编码,品名,单位,售价,个数,金额,盘存数量,帐面数量,"
                               "帐面金额,规格,进价,备注)values(?,?,?,?,?,0,0,?,?,?,?,'0',?,?)")
                    .arg(kind.lineTable),
                {l.sequence, number, l.productCode, l.name.trimmed(), l.enteredUnit, l.amount.toDouble(),
                 number15(l.enteredQuantity), l.bookQuantity, roundMoney(l.bookAmount), l.enteredPrice, l.gainLoss});
            !r)
            return r.error();
    }
    // a sheet whose every line was dropped is kept with one empty line
    if (lines.isEmpty())
        if (Result<void> r =
                exec(m_data, QStringLiteral("insert into %1(序号,单号)values(1,?)").arg(kind.lineTable), {number});
            !r)
            return r.error();
    // Nothing is kept unless this commit succeeds.
    if (Result<void> c = tx.commit(); !c) return c.error();
    return number;
}

Result<DocumentRecord> StocktakeActions::load(const DocumentKindInfo &kind, const QString &number)
{
    Result<QSqlQuery> h =
        m_data.read(QStringLiteral("select * from %1 where 单号=?").arg(kind.numberTable), {number.trimmed()});
    if (!h) return h.error();
    QSqlQuery head = std::move(h).value();
    if (!head.next())
        return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
    DocumentRecord record{rows::headFrom(kind, head.record()), {}};
    Result<QSqlQuery> l = m_data.read(QStringLiteral("select 序号,编码,品名,单位,盘存数量,进价,金额,帐面数量,帐面金额,"
                                                     "备注 from %1 where 单号=? order by 序号")
                                          .arg(kind.lineTable),
                                      {number.trimmed()});
    if (!l) return l.error();
    QSqlQuery lines = std::move(l).value();
    while (lines.next()) {
        DocumentLine line;
        line.sequence = lines.value(0).toInt();
        line.productCode = lines.value(1).toString();
        line.name = lines.value(2).toString();
        line.enteredUnit = lines.value(3).toString();
        // 盘存数量 is stored as text and parsed back as a number; 备注 becomes the gain or loss text.
        line.enteredQuantity = lines.value(4).toString().toDouble();
        line.enteredPrice = lines.value(5).toDouble();
        line.amount = Money::fromDouble(lines.value(6).toDouble());
        line.bookQuantity = lines.value(7).toString();
        line.bookAmount = lines.value(8).toDouble();
        line.gainLoss = lines.value(9).toString();
        record.lines << line;
    }
    return record;
}

Result<QString> StocktakeActions::copy(const DocumentKindInfo &, const QString &, const DocumentKindInfo &,
                                       const OperatorContext &)
{
    // Copying a stocktake sheet is always refused.
    return makeError(QStringLiteral("盘点单不能复制"), {}, ErrorKind::Refused);
}

Result<QStringList> StocktakeActions::unapprovedNumbers(const DocumentKindInfo &kind)
{
    // Oldest first by count date and time, with the number breaking ties.
    return m_data.column(
        QStringLiteral("select 单号 from %1 where 审核标志=0 order by 盘点日期,盘点时间,单号").arg(kind.numberTable));
}

QStringList StocktakeActions::lookupSortColumns(const DocumentKindInfo &) const
{
    return {QStringLiteral("单号"),     QStringLiteral("盘点数量"), QStringLiteral("盘点金额"),
            QStringLiteral("审核标志"), QStringLiteral("盘点日期"), QStringLiteral("盘点时间"),
            QStringLiteral("操作员")};
}

Result<SqlStatement> StocktakeActions::lookupStatement(const DocumentKindInfo &kind, const LookupFilter &filter) const
{
    // An empty sort choice means 盘点日期; any other must be one of lookupSortColumns before it enters
    // the SQL text.
    const QString sortName =
        filter.sortColumn.trimmed().isEmpty() ? QStringLiteral("盘点日期") : filter.sortColumn.trimmed();
    Result<QString> sort = checkedColumnName(sortName, lookupSortColumns(kind));
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    // Each text filter matches anywhere, so an empty filter matches every row.
    const auto like = [](const QString &t) { return QLatin1Char('%') + t.trimmed() + QLatin1Char('%'); };
    // 备注 is matched with the remark filter and 附加说明 with the party-name filter; 单号 breaks ties in
    // the order.
    return SqlStatement{
        QStringLiteral("select 单号,货位,盘点数量,盘点金额,审核标志,盘点日期,盘点时间,操作员,备注,附加说明 "
                       "from %1 where 盘点日期>=? and 盘点日期<=? and 备注 like ? and 附加说明 like ? "
                       "and 单号 like ?%2 order by %3,单号")
            .arg(kind.numberTable, filter.approvedOnly ? QStringLiteral(" and 审核标志=1") : QString(), *sort),
        {filter.dateFrom.trimmed(), filter.dateTo.trimmed(), like(filter.remark), like(filter.partyName),
         like(filter.number)}};
}

SqlStatement StocktakeActions::linesStatement(const DocumentKindInfo &kind, const QString &number) const
{
    // 金额 is listed as 盘存金额, the counted value at the entered price.
    return {QStringLiteral("select 序号,单号,品名,编码,个数,售价,进价,帐面数量,金额 as 盘存金额,帐面金额,盘存数量,备注 "
                           "from %1 where 单号=? order by 序号")
                .arg(kind.lineTable),
            {number.trimmed()}};
}

Result<BookStock> stocktakeBook(const Tdata &data, const QString &location, const QString &code)
{
    Result<QVariant> unit = data.scalar(QStringLiteral("select 单位 from 商品 where 编码=?"), {code.trimmed()});
    if (!unit) return unit.error();
    Result<LocationStockRow> row = ReadLocationStock(data, location.trimmed(), code.trimmed());
    if (!row) return row.error();
    // The book quantity text is built as save builds it, the number followed by the base unit, so
    // a sheet in progress shows what save will store.
    return BookStock{number15(row->quantity) + unitTextUnit(unit->toString()), row->amount.toDouble()};
}

} // namespace inventory
