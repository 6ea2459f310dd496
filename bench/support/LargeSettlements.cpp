/*
 * Writes the settlement tables of a benchmark set one index at a time: for each index one
 * receivable, one payable, one receipt and one payment. Dates, parties, amounts and open state are
 * derived from the index alone, so the same size always gives the same rows. The first failed
 * insert stops the fill and reports its error.
 */
#include "bench/support/LargeSettlements.h"

#include "foundation/logic/database/Tdata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Binds by position, replacing the previous row's values in each placeholder, then executes and
// copies the error text on failure.
bool exec(QSqlQuery &q, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (q.exec()) return true;
    if (error) *error = q.lastError().text();
    return false;
}
} // namespace

bool fillSettlements(const Tdata &data, const LargeSetSize &size, QString *error)
{
    const int n = size.settlementRows;
    if (n == 0) return true;
    QSqlQuery debt(data.database()), payable(data.database()), receipt(data.database()), payment(data.database());
    debt.prepare(QStringLiteral("insert into 销售应收款表(订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,"
                                "去零头,已收款,欠款,录入日期,付清状态) values('',?,?,?,?,?,?,0,?,?,?,?)"));
    payable.prepare(
        QStringLiteral("insert into 采购应付款表(订单号,处理单据,供应商,应付款编码,发生日期,付款日期,应付金额,"
                       "去零头,已付金额,还欠进货款,录入日期,付清状态) values('',?,?,?,?,?,?,0,?,?,?,?)"));
    receipt.prepare(
        QStringLiteral("insert into 销售收款表(客户名称,收款单编码,收款日期,收款金额,发票号,经手人,收款方式,"
                       "收款去向,审核标志,备注,处理单号) values(?,?,?,?,'','王出纳','现金','现金',?,'',?)"));
    payment.prepare(
        QStringLiteral("insert into 采购付款表(供应商,付款单编码,付款日期,付款金额,发票号,经手人,付款方式,"
                       "付款来源,审核标志,备注,处理单据) values(?,?,?,?,'','王出纳','现金','现金',?,'',?)"));
    const QDate first(2025, 1, 1);
    for (int i = 0; i < n; ++i) {
        // Spreads rows over the 730 days of 2025 and 2026; with n = 4 they fall on 2025-01-01,
        // 2025-07-02, 2026-01-01 and 2026-07-02. qint64 keeps i * 730 from overflowing int.
        const QString date = first.addDays(qint64(i) * 730 / n).toString(Qt::ISODate);
        const QString serial = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString customer = QStringLiteral("客户商店%1").arg(i % std::max(1, size.customers) + 1);
        const QString supplier = QStringLiteral("供应商%1").arg(i % std::max(1, size.suppliers) + 1);
        // Amounts run from 1.00 to 5000.99; i = 1 gives (100 + 7919) / 100 = 80.19.
        const double amount = (100 + (qint64(i) * 7919) % 500000) / 100.0;
        const bool open = i % 4 == 0;
        const double settled = open ? 0 : amount;
        const QString state = open ? QStringLiteral("未付清") : QStringLiteral("已付清");
        // ISO dates compare as text in date order, so this picks the rows dated in December 2026.
        const bool december = date >= QStringLiteral("2026-12-01");
        if (!exec(debt,
                  {QStringLiteral("X") + serial, customer, QStringLiteral("YS") + serial, date, date, amount, settled,
                   amount - settled, date, state},
                  error) ||
            !exec(payable,
                  {QStringLiteral("J") + serial, supplier, QStringLiteral("YF") + serial, date, date, amount, settled,
                   amount - settled, date, state},
                  error))
            return false;
        const QString receiptNumber =
            december ? QStringLiteral("SKOPEN%1").arg(i, 6, 10, QLatin1Char('0')) : QStringLiteral("SK") + serial;
        if (!exec(receipt, {customer, receiptNumber, date, amount, december ? 0 : 1, QStringLiteral("X") + serial},
                  error) ||
            !exec(payment, {supplier, QStringLiteral("FK") + serial, date, amount, 1, QStringLiteral("J") + serial},
                  error))
            return false;
    }
    return true;
}
