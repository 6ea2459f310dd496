#include "till/logic/TillSaleStore.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/devices/TillSettings.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/AtomicFile.h"
#include "foundation/logic/text/LineBounds.h"
#include "inventory/logic/LineFill.h"
#include "masterdata/logic/PartyNames.h"
#include "till/logic/TillAdmission.h"
#include "till/logic/TillReceiptBody.h"

#include <QDir>
#include <QSqlQuery>

namespace till {

namespace {
const QString kWalkInCode = QStringLiteral("SCPOS01");
const QString kWalkInName = QStringLiteral("商场POS直接客户");

double numberOf(const QString &text)
{
    return text.trimmed().toDouble();
}

// A kept line's numbers within the line bounds, and its amount too (a scale line's amount is the scale's);
// a cell that is no number is left as the grid normalised it.
Result<void> checkTillLine(const TillLine &line, int row)
{
    const QString where = QStringLiteral("第%1行[%2]: ").arg(row).arg(line.code.trimmed());
    bool q = false, p = false, d = false, a = false;
    const double quantity = line.quantity.trimmed().toDouble(&q), price = line.price.trimmed().toDouble(&p),
                 discount = line.discount.trimmed().toDouble(&d), amount = line.amount.trimmed().toDouble(&a);
    Result<void> bounded = q && p && d ? checkLineBounds(quantity, price, discount)
                           : q         ? checkQuantityBound(quantity)
                                       : Result<void>();
    if (bounded && a) bounded = checkAmountBound(amount);
    if (!bounded) return makeError(where + bounded.error().message, {}, ErrorKind::Invalid);
    return {};
}

AppError notUnapproved()
{
    return makeError(QStringLiteral("此单据已经收银或已被删除,不能再修改!"), {}, ErrorKind::Refused);
}

struct ProductRow {
    bool found = false;
    ProductUnits units;
    double purchasePrice = 0;
    QStringList unitNames = {}; // 换算数
    double quantity = 0;        // the line's quantity in smallest units
};

Result<ProductRow> productRow(const Tdata &data, const QString &code, bool activeOnly)
{
    Result<QSqlQuery> q = data.read(QStringLiteral("select 单位,大包装,小包装,进价,换算数 from 商品 where 编码=?") +
                                        (activeOnly ? QStringLiteral(" and 淘汰否='否'") : QString()),
                                    {code});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return ProductRow{};
    ProductRow p{true,
                 {query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble()},
                 query.value(3).toDouble()};
    p.unitNames = productUnitNames(query.value(4).toString());
    return p;
}

// A kept line's quantity in smallest units, as the back office's save converts it: refused, naming the line,
// for a cell that is not one number, or a unit the product does not have or whose factor is 0 (an empty unit
// is the base unit).
Result<double> smallestQuantity(TillLine &line, const ProductRow &p, int row)
{
    const QString where = QStringLiteral("第%1行[%2]: ").arg(row).arg(line.code.trimmed());
    for (const QString &cell : {line.discount, line.price, line.amount})
        if (!parseNumberText(cell, {}))
            return makeError(where + QStringLiteral("数量、折扣、售价或金额不是有效的数字!"), {}, ErrorKind::Invalid);
    Result<double> quantity = parseNumberText(line.quantity, {});
    if (!quantity)
        return makeError(where + QStringLiteral("数量、折扣、售价或金额不是有效的数字!"), {}, ErrorKind::Invalid);
    if (line.unit.trimmed().isEmpty()) line.unit = unitTextUnit(p.units.unitText);
    Result<double> factor = lineUnitFactor(p.units, p.unitNames, line.unit);
    if (!factor) return makeError(where + factor.error().message, {}, ErrorKind::Invalid);
    return *quantity * *factor;
}

// Deletes the unapproved sale's rows; false when no unapproved header of that number was there.
Result<bool> deleteUnapproved(Tdata &data, const QString &number)
{
    Result<int> head = data.write(QStringLiteral("delete from 销售主 where 单号=? and 审核标志=0"), {number});
    if (!head) return head.error();
    if (*head == 0) return false;
    Result<int> lines = data.write(QStringLiteral("delete from 销售子 where 单号=?"), {number});
    if (!lines) return lines.error();
    return true;
}

// The card an unapproved sale was saved with; empty when it has none or is no unapproved sale.
Result<QString> storedCard(const Tdata &data, const QString &number)
{
    Result<QVariant> card =
        data.scalar(QStringLiteral("select 发票号 from 销售主 where 单号=? and 审核标志=0"), {number});
    if (!card) return card.error();
    return card->toString().trimmed();
}

// A sale names a member only when its card was read for it: a walk-in sale never inherits another sale's card.
Result<void> checkMemberCard(const Tdata &data, const TillSaleDraft &d, bool reopened, const QString &ownCard)
{
    const QString card = d.cardNumber.trimmed();
    if (card.isEmpty() || (reopened && card == ownCard)) return {};
    Result<QVariant> name = data.scalar(QStringLiteral("select 持卡人姓名 from 会员 where 卡号=?"), {card});
    if (!name) return name.error();
    const QString read = d.memberName.trimmed();
    if (name->isValid() && !read.isEmpty() && name->toString().trimmed() == read) return {};
    return makeError(QStringLiteral("会员卡号[%1]没有读卡确认,请输入卡号后回车!").arg(card), {}, ErrorKind::Invalid);
}

Result<bool> numberTaken(const Tdata &data, const QString &number)
{
    Result<QVariant> v = data.scalar(QStringLiteral("select 1 from 销售主 where 单号=?"), {number});
    if (!v) return v.error();
    return v->isValid();
}

Result<void> insertHeader(Tdata &data, const OperatorContext &by, const TillSaleDraft &d, const QString &number,
                          double total)
{
    Result<int> q = data.write(
        QStringLiteral(
            "insert into 销售主(单号,发票号,货位,客户编码,客户名称,数量合计,金额合计,审核标志,日期,时间,操作员,"
            "业务员,帐户,本次收款,摘要,备注,预发生款,发票号码,结算标志) "
            "values(?,?,'',?,?,0,?,0,?,?,?,?,'',0,'销售','',0,'',?)"),
        {number, d.cardNumber.trimmed(), kWalkInCode, kWalkInName, total, d.date, d.time, by.name, d.salesman,
         total == 0 ? QStringLiteral("已付清") : QStringLiteral("未付清")});
    if (!q) return q.error();
    return {};
}

Result<void> insertLine(Tdata &data, const TillSaleDraft &d, const QString &number, int row, const TillLine &line,
                        const ProductRow &product)
{
    const QString unit = line.unit.trimmed();
    const double quantity = product.quantity;
    Result<int> q = data.write(
        QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,"
                       "出货仓库,备注,成本价,客户编码) values(?,?,?,?,?,0,?,?,?,?,?,?,0,?,?,?,?)"),
        {row, number, line.code.trimmed(), line.name.trimmed(),
         unit == QStringLiteral("件") ? QStringLiteral("个") : line.unit, quantity, numberOf(line.amount), unit,
         numberOf(line.quantity), numberOf(line.discount), numberOf(line.price), d.location, line.remark.trimmed(),
         product.purchasePrice, d.priceClass.trimmed()});
    if (!q) return q.error();
    return {};
}
} // namespace

Result<TillSaleSaved> SaveDocument(Tdata &data, const OperatorContext &by, const TillSaleDraft &draft,
                                   const QString &folder)
{
    if (Result<void> allowed = requireCashier(data, by); !allowed) return allowed.error();
    TransactionScope tx(data);
    // a new sale whose earlier save's answer was lost is saved over what that save stored: never stored twice
    Result<TakenNumber> taken = numberToSaveUnder(data, TDocumentKind::dkTillSale, draft.number, draft.reopened);
    if (!taken) return taken.error();
    TillSaleSaved saved{taken->number, false, draft.lines};
    const bool reopened = taken->stored;
    QString ownCard;
    if (reopened) {
        Result<QString> card = storedCard(data, saved.number);
        if (!card) return card.error();
        ownCard = *card;
    }
    if (Result<void> member = checkMemberCard(data, draft, reopened, ownCard); !member) return member.error();
    if (reopened) {
        Result<bool> deleted = deleteUnapproved(data, saved.number);
        if (!deleted) return deleted.error();
        if (!*deleted) return notUnapproved();
    }
    QList<ProductRow> products;
    for (TillLine &line : saved.lines) {
        Result<ProductRow> p = productRow(data, line.code.trimmed(), true);
        if (!p) return p.error();
        if (line.code.trimmed().isEmpty() || !p->found) {
            for (int c = 1; c <= 8; ++c)
                line.setCell(c, QStringLiteral("0"));
            p = ProductRow{};
        }
        if (p->found) {
            // the bounds first: a bar code scanned into the quantity is named as out of range
            if (Result<void> bounded = checkTillLine(line, int(products.size()) + 1); !bounded) return bounded.error();
            Result<double> quantity = smallestQuantity(line, *p, int(products.size()) + 1);
            if (!quantity) return quantity.error();
            p.value().quantity = *quantity;
        }
        products.append(*p);
        saved.kept = saved.kept || p->found;
    }
    const QString content =
        (reopened ? QStringLiteral("修改销售单据,单据号为:") : QStringLiteral("新增销售单据,单据号为:")) + saved.number;
    if (Result<void> log = writeOperatorLog(data, by, content); !log) return log.error();

    QList<TillLine> printed;
    Money total;
    // the header's total is that of the lines it keeps: a void line holds "0"
    for (const TillLine &line : saved.lines)
        if (const auto a = Money::parse(line.amount)) total += *a;
    if (Result<void> bounded = checkAmountBound(total.toDouble(), kDocumentTotalLimit, QStringLiteral("单据合计金额"));
        !bounded)
        return bounded.error();
    if (saved.kept) {
        if (Result<void> h = insertHeader(data, by, draft, saved.number, total.toDouble()); !h) return h.error();
        for (int i = 0; i < saved.lines.size(); ++i) {
            if (!products[i].found) continue;
            if (Result<void> l = insertLine(data, draft, saved.number, i + 1, saved.lines[i], products[i]); !l)
                return l.error();
            printed.append(saved.lines[i]);
        }
    }
    saved.stored = printed;
    const TTillSettings settings(folder);
    const ReceiptBodyHeader header{
        settings.SaleFooter2(), settings.SaleTitle1(),
        settings.SaleTitle2(),  by.number,
        saved.number,           clock_seam::now(),
        total.toFixedText(),    draft.memberDiscount.trimmed().isEmpty() ? QStringLiteral("0") : draft.memberDiscount};
    if (Result<void> file =
            writeFileAtomically(QDir(folder).filePath(QStringLiteral("output.txt")), receiptBodyBytes(header, printed));
        !file)
        return file.error();
    if (Result<void> done = tx.commit(); !done) return done.error();
    return saved;
}

namespace {
// Deletes the unapproved sale `number` inside the open transaction, under the number lock every new sale's save
// takes; nothing to do when it is not there, refused when it is paid.
Result<void> deleteTillSale(Tdata &data, const QString &number)
{
    if (Result<void> held = holdNumberLock(data, documentKind(TDocumentKind::dkTillSale).numberTable.toString()); !held)
        return held;
    Result<bool> deleted = deleteUnapproved(data, number);
    if (!deleted) return deleted.error();
    if (*deleted) return {};
    Result<bool> exists = numberTaken(data, number);
    if (!exists) return exists.error();
    if (*exists) return makeError(QStringLiteral("此单据已经收银,不能作废!"), {}, ErrorKind::Refused);
    return {}; // never saved, or voided by another till: nothing left to delete
}
} // namespace

Result<void> voidTillSale(Tdata &data, const OperatorContext &by, const QString &number)
{
    if (Result<void> allowed = requireCashier(data, by); !allowed) return allowed;
    const QString n = number.trimmed();
    if (n.isEmpty()) return {};
    TransactionScope tx(data, TransactionScope::Action::Void);
    if (Result<void> done = deleteTillSale(data, n); !done) return done;
    return tx.commit();
}

Result<void> voidShownSale(Tdata &data, const OperatorContext &by, const QString &number, bool reopened)
{
    if (reopened) return voidTillSale(data, by, number);
    if (Result<void> allowed = requireCashier(data, by); !allowed) return allowed;
    // asked before the transaction and its lock: the lost save's transaction may still hold it; a sale no lost save
    // of which is stored was never on the server, and is only dropped from the screen
    Result<std::optional<QString>> stored = LostSaveOf(data, TDocumentKind::dkTillSale, number);
    if (!stored) return stored.error();
    if (!*stored) return {};
    // paid or voided by another till meanwhile: the delete below says so or does nothing
    TransactionScope tx(data, TransactionScope::Action::Void);
    if (Result<void> done = deleteTillSale(data, **stored); !done) return done;
    NoteLostSaveVoided(data, TDocumentKind::dkTillSale, number, **stored);
    return tx.commit();
}

namespace {
const QString kHeaderColumns = QStringLiteral("单号,操作员,业务员,发票号,日期,时间,审核标志");
}

Result<LoadedTillSale> loadTillSale(const Tdata &data, const QString &number)
{
    Result<QSqlQuery> h = data.read(
        QStringLiteral("select %1 from 销售主 where 单号=? and 单号 like 'POS%' and 审核标志=0").arg(kHeaderColumns),
        {number.trimmed()});
    if (!h) return h.error();
    QSqlQuery head = std::move(h).value();
    if (!head.next()) return makeError(QStringLiteral("此单据已经收银或已被删除!"), {}, ErrorKind::NotFound);
    LoadedTillSale sale{
        head.value(0).toString(), head.value(1).toString(), head.value(2).toString(),   head.value(3).toString(),
        head.value(4).toString(), head.value(5).toString(), head.value(6).toInt() == 1, {}};
    Result<QSqlQuery> l = data.read(
        QStringLiteral("select 编码,大单位,件数量,进率,件售价,金额,品名,备注 from 销售子 where 单号=? order by 序号"),
        {sale.number});
    if (!l) return l.error();
    QSqlQuery lines = std::move(l).value();
    while (lines.next())
        sale.lines.append({lines.value(0).toString(), lines.value(1).toString(), plainNumber(lines.value(2).toDouble()),
                           formatMoney(lines.value(3).toDouble()), formatMoney(lines.value(4).toDouble()),
                           formatMoney(lines.value(5).toDouble()), lines.value(6).toString(),
                           lines.value(7).toString()});
    return sale;
}

Result<QStringList> unapprovedTillSales(const Tdata &data)
{
    return data.column(QStringLiteral("select 单号 from 销售主 where 审核标志=0 and 单号 like 'POS%' order by 单号"));
}

Result<QList<HeldBill>> heldBills(const Tdata &data, const QString &cashierName)
{
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 单号,金额合计,日期,时间,操作员 from 销售主 where 审核标志=0 and "
                                 "操作员=? and 单号 like 'POS%' order by 日期,时间,单号"),
                  {cashierName});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    QList<HeldBill> bills;
    while (query.next())
        bills.append({query.value(0).toString(), query.value(1).toDouble(), query.value(2).toString(),
                      query.value(3).toString(), query.value(4).toString()});
    return bills;
}

Result<void> ensureWalkInCustomer(Tdata &data)
{
    TransactionScope tx(data);
    // under the customers' name lock: two tills starting at once find the walk-in customer missing only once
    if (Result<QString> taken =
            masterdata::takenNameRefusal(data, masterdata::customerNames(), kWalkInCode, kWalkInName);
        !taken)
        return taken.error();
    Result<QVariant> found = data.scalar(QStringLiteral("select 1 from 客户 where 公司名=?"), {kWalkInName});
    if (!found) return found.error();
    if (found->isValid()) return {};
    Result<int> q = data.write(QStringLiteral("insert into 客户(编码,公司名,电话一,性质) values(?,?,?,?)"),
                               {kWalkInCode, kWalkInName, QStringLiteral("其它地址"), QStringLiteral("售价")});
    if (!q) return q.error();
    return tx.commit();
}

Result<QStringList> salesmanNames(const Tdata &data)
{
    return data.column(QStringLiteral("select 业务员姓名 from 业务员 order by 业务员姓名 collate GBK"));
}

} // namespace till
