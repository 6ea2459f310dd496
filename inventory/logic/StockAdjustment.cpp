/*
 * Supports the stock adjustment dialog. It builds the statement for one location's stock list
 * under a filter. It builds the product finder statement, whose column is chosen by the shape of
 * the typed text. It logs the dialog's opening, validates the typed quantity, and applies a new
 * quantity. The usual path is ParseAdjustedQuantity, then ApplyStockAdjustment, which sets the
 * location row and then rebuilds the product's 库存 total in one transaction. Both steps apply
 * checkQuantityBound, so a quantity that did not come from parsing is still bounded.
 */
#include "inventory/logic/StockAdjustment.h"

#include "inventory/logic/StockTables.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/text/LineBounds.h"

#include <QRegularExpression>

namespace inventory {

Result<SqlStatement> adjustmentListStatement(const Tdata &data, const QString &location,
                                             const AdjustmentListFilter &filter)
{
    // The location's own stock table is resolved first. A location without one ends the call with
    // that error, before any SQL is built.
    Result<QString> table = LocationStockTable(data, location.trimmed());
    if (!table) return table.error();
    QString sql =
        QStringLiteral("select p.备注,p.单位,p.品名,t.数量,t.金额,p.进价,p.批价,p.售价,p.公司名,t.编码 from %1 t "
                       "join 商品 p on p.编码=t.编码")
            .arg(*table);
    QVariantList values;
    using K = AdjustmentListFilter::Kind;
    switch (filter.kind) {
    case K::Zero:
        sql += QStringLiteral(" where t.数量=0");
        break;
    case K::Negative:
        sql += QStringLiteral(" where t.数量<0");
        break;
    case K::Positive:
        sql += QStringLiteral(" where t.数量>0");
        break;
    case K::All:
        break;
    case K::Product:
        // An empty name is never matched exactly: it goes through like with containsPattern, so it
        // lists every product instead of none.
        if (filter.fuzzy || filter.productName.trimmed().isEmpty()) {
            sql += QStringLiteral(" where p.品名 like ? escape '\\'");
            values << containsPattern(filter.productName.trimmed());
        } else {
            sql += QStringLiteral(" where p.品名=?");
            values << filter.productName.trimmed();
        }
        break;
    }
    // Every filter kind shares one order by 编码, appended last after any where clause.
    return SqlStatement{sql + QStringLiteral(" order by t.编码"), values};
}

SqlStatement adjustmentFinderStatement(const QString &text)
{
    const QString t = text.trimmed();
    const QString head = QStringLiteral("select 编码,条码,品名,批价,售价 from 商品 where 淘汰否='否' and ");
    const QString part = containsPattern(t);
    // Empty text has a null first character, which is neither digit nor letter, so it falls
    // through to the three-column search.
    const QChar first = t.isEmpty() ? QChar() : t.front();
    const bool digit = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    const bool letter = first.isLetter() && first.unicode() < 128;
    // Worked cases: "123" searches names, "1234567" matches 编码 exactly, and "69012345" matches 备注
    // exactly. The letter test requires ASCII, so a Chinese first character takes the last branch.
    if (digit && t.size() <= 6) return {head + QStringLiteral("品名 like ? escape '\\' order by 编码"), {part}};
    if (digit && t.size() == 7) return {head + QStringLiteral("编码=? order by 编码"), {t}};
    if (digit) return {head + QStringLiteral("备注=? order by 备注"), {t}};
    if (letter) return {head + QStringLiteral("条码 like ? escape '\\' order by 编码"), {part}};
    return {head + QStringLiteral("(条码 like ? escape '\\' or 品名 like ? escape '\\' or 编码 like ? escape '\\') "
                                  "order by 条码"),
            {part, part, part}};
}

Result<void> LogAdjustmentOpened(Tdata &data, const OperatorContext &by, const QString &productName)
{
    return writeOperatorLog(data, by, QStringLiteral("执行库存调整操作!,调整的商品是: ") + productName.trimmed());
}

Result<double> ParseAdjustedQuantity(const QString &text)
{
    // Accepts "12", "12.", "12.5" and ".5". Rejects ".", "1.2.3", "-1" and "1e3", so no negative
    // quantity can pass.
    static const QRegularExpression quantity(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!quantity.match(t).hasMatch())
        return makeError(QStringLiteral("[%1]不是有效的数量!").arg(t), {}, ErrorKind::Invalid);
    // The bound is checked only after the format, so the error for text like "abc" names the text
    // and not a range.
    if (Result<void> bounded = checkQuantityBound(t.toDouble()); !bounded) return bounded.error();
    return t.toDouble();
}

Result<void> ApplyStockAdjustment(Tdata &data, const OperatorContext &by, const QString &location, const QString &code,
                                  double quantity)
{
    // The right is checked before the transaction opens, so a refused operator starts no
    // transaction.
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("库存调整")); !allowed) return allowed;
    if (Result<void> bounded = checkQuantityBound(quantity); !bounded) return bounded;
    TransactionScope tx(data);
    Result<QVariant> price = data.scalar(QStringLiteral("select 进价 from 商品 where 编码=?"), {code});
    if (!price) return price.error();
    // A valid query with an invalid value means no product row. It is reported as NotFound, and
    // nothing is written.
    if (!price->isValid()) return makeError(QStringLiteral("商品[%1]不存在!").arg(code), {}, ErrorKind::NotFound);
    // The value comes from the current 进价, rounded by Money. Example: 3 × 12.5 gives 37.5.
    const Money value = Money::fromDouble(quantity * price->toDouble());
    if (Result<void> r = SetLocationStock(data, location.trimmed(), code, quantity, value); !r) return r;
    if (Result<void> r = RebuildStockTotal(data, code); !r) return r;
    // Every early return above leaves tx uncommitted. The location row and the total are committed
    // together only here.
    return tx.commit();
}

} // namespace inventory
