/*
 * Books and removes the payable or receivable row an approved document creates, writes a cash
 * sale's receipt, and decides whether a document's reversal must be refused because money was
 * already settled against it. Booking first looks for an existing row with the same 处理单据, so
 * booking a document again writes nothing. tablesOf maps a kind's ledger effect to its debt table,
 * its settlement table and the linking columns. The removal and the settlement checks go through
 * that mapping.
 */
#include "finance/logic/LedgerPosting.h"

#include "finance/logic/SettlementNetting.h"
#include "finance/logic/SettlementRows.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"

#include <QSqlQuery>

namespace {

// The money tables of a ledger effect: the row an approval books, and the settlements that name it.
struct LedgerTables {
    // table and documentColumn locate the debt row by document number; settlementTable and
    // settlementColumn locate the receipts or payments naming it; settledColumn is the amount
    // already settled on the debt row.
    QString table, documentColumn, settlementTable, settlementColumn, settledColumn;
};

LedgerTables tablesOf(LedgerEffect effect)
{
    // Every effect other than Receivable maps to the payable tables; the callers here return early
    // for None before calling this.
    if (effect == LedgerEffect::Receivable)
        return {QStringLiteral("销售应收款表"), QStringLiteral("处理单据"), QStringLiteral("销售收款表"),
                QStringLiteral("处理单号"), QStringLiteral("已收款")};
    return {QStringLiteral("采购应付款表"), QStringLiteral("处理单据"), QStringLiteral("采购付款表"),
            QStringLiteral("处理单据"), QStringLiteral("已付金额")};
}

// The code takes a valid scalar as at least one matching row and an invalid one as none.
Result<bool> hasRow(const Tdata &data, const QString &table, const QString &column, const QString &number)
{
    Result<QVariant> found =
        data.scalar(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), {number});
    if (!found) return found.error();
    return found->isValid();
}

} // namespace

Result<bool> BookReceivable(Tdata &data, const LedgerEntry &e)
{
    // An existing receivable for the document returns false without writing, so repeating an
    // approval books only once.
    Result<bool> exists = hasRow(data, QStringLiteral("销售应收款表"), QStringLiteral("处理单据"), e.documentNumber);
    if (!exists) return exists;
    if (*exists) return false;
    Result<QString> code = MakeDocumentNumber(data, TDocumentKind::dkReceivable);
    if (!code) return code.error();
    // Example: total 100.50 with rounding 0.50 owes 100.00; a paid entry puts 100.00 in 已收款 and 0
    // in 欠款, and an unpaid one does the reverse.
    const double owed = (e.total - e.rounding).toDouble();
    Result<int> done = data.write(
        QStringLiteral("insert into 销售应收款表(订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,"
                       "已收款,欠款,录入日期,付清状态,发票号)values(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {e.orderNumber, e.documentNumber, e.party, *code, e.today, e.today, e.total.toDouble(), e.rounding.toDouble(),
         e.paid ? owed : 0.0, e.paid ? 0.0 : owed, e.today,
         e.paid ? QStringLiteral("已付清") : QStringLiteral("未付清"), e.invoiceNumber});
    if (!done) return done.error();
    return true;
}

Result<void> BookCashReceipt(Tdata &data, const CashReceipt &r)
{
    // The row is written approved, with method 现金 and the fixed remark; the brace fields follow
    // the settlement row's member order, so swapping two of them writes them into the wrong
    // columns.
    return finance::writeSettlementRow(data, finance::settlementSide(finance::SettlementSide::Receipt),
                                       {r.customer, r.number, r.date, r.amount, r.invoice, r.handler,
                                        QStringLiteral("现金"), r.account, true, QStringLiteral("自动审核生成收款单"),
                                        r.document});
}

Result<bool> BookPayable(Tdata &data, const LedgerEntry &e)
{
    Result<bool> exists = hasRow(data, QStringLiteral("采购应付款表"), QStringLiteral("处理单据"), e.documentNumber);
    if (!exists) return exists;
    if (*exists) return false;
    Result<QString> code = MakeDocumentNumber(data, TDocumentKind::dkPayable);
    if (!code) return code.error();
    // Unlike a receivable, a payable is booked unpaid whatever the entry's paid flag says: 已付金额 0,
    // with the whole total less rounding owed.
    Result<int> done = data.write(
        QStringLiteral("insert into 采购应付款表(订单号,处理单据,供应商,应付款编码,发生日期,付款日期,应付金额,去零头,"
                       "已付金额,还欠进货款,录入日期,付清状态,发票号)values(?,?,?,?,?,?,?,?,0,?,?,'未付清',?)"),
        {e.orderNumber, e.documentNumber, e.party, *code, e.today, e.today, e.total.toDouble(), e.rounding.toDouble(),
         (e.total - e.rounding).toDouble(), e.today, e.invoiceNumber});
    if (!done) return done.error();
    return true;
}

Result<bool> bookDocumentLedger(Tdata &data, const DocumentKindInfo &kind, const LedgerEntry &entry)
{
    // A zero or negative stored total books nothing and returns false, before the kind's sign is
    // applied.
    if (kind.ledger == LedgerEffect::None || !entry.total.isPositive()) return false;
    LedgerEntry signedEntry = entry;
    // Example: with a negative sign, total 80 and rounding 0.20 become −80 and −0.20, so the
    // booked row owes −79.80.
    if (kind.ledgerSign < 0) {
        signedEntry.total = -entry.total;
        signedEntry.rounding = -entry.rounding;
    }
    return kind.ledger == LedgerEffect::Payable ? BookPayable(data, signedEntry) : BookReceivable(data, signedEntry);
}

Result<void> removeDocumentLedger(Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber)
{
    // Deletes every row booked under the document number, whatever its paid state.
    if (kind.ledger == LedgerEffect::None) return {};
    const LedgerTables t = tablesOf(kind.ledger);
    Result<int> done =
        data.write(QStringLiteral("delete from %1 where %2=?").arg(t.table, t.documentColumn), {documentNumber});
    if (!done) return done.error();
    return {};
}

Result<bool> documentHasSettlements(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber)
{
    if (kind.ledger == LedgerEffect::None) return false;
    const LedgerTables t = tablesOf(kind.ledger);
    Result<bool> named = hasRow(data, t.settlementTable, t.settlementColumn, documentNumber);
    // An error, or a settlement that names the document, answers at once; the row's own settled
    // amount is checked only when none names it.
    if (!named || *named) return named;
    // a return's credit netted into another document's settlement is settled on its row without naming it
    Result<QVariant> settled = data.scalar(
        QStringLiteral("select 1 from %1 where %2=? and %3<>0 limit 1").arg(t.table, t.documentColumn, t.settledColumn),
        {documentNumber});
    if (!settled) return settled.error();
    return settled->isValid();
}

Result<void> refuseReversalWhileSettled(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber)
{
    Result<bool> settled = documentHasSettlements(data, kind, documentNumber);
    if (!settled) return settled.error();
    // A document with nothing settled may be reversed: success, and no message.
    if (!*settled) return {};
    const bool customer = kind.ledger == LedgerEffect::Receivable;
    const finance::SettlementSideInfo &side =
        finance::settlementSide(customer ? finance::SettlementSide::Receipt : finance::SettlementSide::Payment);
    const QString money = customer ? QStringLiteral("收款") : QStringLiteral("付款");
    // the supplier side's second line starts with a blank, the customer side's does not
    const QString indent = customer ? QString() : QStringLiteral(" ");
    const QString head =
        QStringLiteral("对不起,此单据已经有对应的%1业务发生,不能反审单据,如果你一定要反审,\n").arg(money);
    const auto refused = [](const QString &text) { return makeError(text, {}, ErrorKind::Refused); };

    Result<bool> named = hasRow(data, side.table.toString(), side.documentColumn.toString(), documentNumber);
    if (!named) return named.error();
    // nettedUnder gives the number the document's netting was recorded under, a receipt or an
    // offset row; empty text is handled below as nothing recorded.
    Result<QString> key = finance::nettedUnder(data, side, documentNumber);
    if (!key) return key.error();
    // a row settled with nothing recorded (an older set's netting) is refused in the same words
    if (*named || key->isEmpty())
        return refused(head + QStringLiteral("%1请您先将此单据对应的%2单据删除后再反审!").arg(indent, money));
    // A key found as a receipt or payment number is named in the message; otherwise the key is
    // taken as an offset row's 处理单据.
    Result<bool> bySettlement = hasRow(data, side.table.toString(), side.numberColumn.toString(), *key);
    if (!bySettlement) return bySettlement.error();
    if (*bySettlement)
        return refused(head + QStringLiteral("%1请您先将此单据对应的%2单据%3删除后再反审!").arg(indent, money, *key));
    // the credit exceeded the debt: the offset row carries its rest, and deleting that row gives it back
    const QString offset = customer ? QStringLiteral("应收款单据") : QStringLiteral("应付款单据");
    return refused(QStringLiteral("对不起,此单据的金额已冲抵到%1%2中,不能反审单据,如果你一定要反审,\n"
                                  "%3请您先将%1%2删除后再反审!")
                       .arg(offset, *key, indent));
}
