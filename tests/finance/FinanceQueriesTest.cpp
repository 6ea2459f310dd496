/*
 * Tests the finance listing statements: the cash journal, the account balance list, the
 * bank-transfer register filters, and the voucher detail and totals queries. Each statement's rows
 * are loaded through SqlListModel and compared as one column. Journal rows are inserted directly,
 * while transfers and vouchers go through their check, save and approve functions, with the
 * fixture clock moved on between saves.
 */
#include "tests/finance/FinanceFixture.h"

#include "finance/logic/BankTransfers.h"
#include "finance/logic/FinanceQueries.h"
#include "finance/logic/Vouchers.h"

#include "foundation/logic/database/SqlListModel.h"

using namespace finance;

namespace {
class FinanceQueriesTest : public FinanceFixture {
  protected:
    QStringList column(const FinanceStatement &s, const QString &name)
    {
        // The model is loaded and then fully fetched, so rowCount covers every row and not only a
        // first batch. A failed load is reported as a test failure with its message.
        SqlListModel model;
        Result<void> loaded = model.load(db.data(), s.sql, s.values);
        EXPECT_TRUE(loaded.ok()) << (loaded ? QString() : loaded.error().message).toStdString();
        model.fetchAll();
        QStringList values;
        for (int r = 0; r < model.rowCount(); ++r)
            values << model.valueAt(r, name).toString();
        return values;
    }
    void journalRow(const char *number, const char *date, const char *account, int approved = 1)
    {
        // Inserts a raw journal row in which 备注 holds the account name. It is approved unless
        // approved is 0.
        db.exec(QStringLiteral("insert into 现金明细表(编码,日期,业务类型,借方发生,余额,备注,审核状态) "
                               "values(?,?,'销售收款出入',1,1,?,?)"),
                {QString::fromUtf8(number), QString::fromUtf8(date), QString::fromUtf8(account), approved});
    }
    QString saveVoucher(const FinanceKindInfo &kind, const char *item, const char *date)
    {
        // Checks a voucher of 10 paid in 现金 from account A by 王出纳. It returns the saved number, or
        // an empty string if saving fails.
        Result<CheckedVoucher> v = checkVoucher({QDate::fromString(QString::fromUtf8(date), Qt::ISODate),
                                                 QStringLiteral("10"),
                                                 QString::fromUtf8(item),
                                                 QStringLiteral("现金"),
                                                 QStringLiteral("A"),
                                                 QStringLiteral("王出纳"),
                                                 {},
                                                 {},
                                                 {}});
        clock.advance(1);
        return saveNewVoucher(db.data(), kind, by, *v).valueOr(QString());
    }
    const QDate may1{2026, 5, 1};
    const QDate may31{2026, 5, 31};
};
} // namespace

TEST_F(FinanceQueriesTest, JournalListsEffectiveRowsNewestWrittenFirst)
{
    addAccount(QStringLiteral("现金"), 0);
    addAccount(QStringLiteral("现金二"), 0);
    journalRow("SK1", "2026-05-10", "现金");
    // SK2 has an earlier date than SK1 but was written later, and it is still listed first.
    journalRow("SK2", "2026-05-02", "现金二"); // written later, older date: listed first
    journalRow("SK3", "2026-04-30", "现金");   // outside the period
    journalRow("SK4", "2026-05-11", "A");
    // A transfer of 5 from 现金 to A is saved but not approved. Its journal rows stay hidden until
    // approval.
    Result<CheckedTransfer> t = checkTransfer({QDate(2026, 5, 12),
                                               QStringLiteral("5"),
                                               QStringLiteral("现金"),
                                               QStringLiteral("A"),
                                               QStringLiteral("王出纳"),
                                               {},
                                               {}});
    const QString transfer = saveNewTransfer(db.data(), by, *t).valueOr(QString());

    EXPECT_EQ(column(journalStatement(may1, may31, QStringLiteral("现金")), QStringLiteral("编码")),
              (QStringList{QStringLiteral("SK2"), QStringLiteral("SK1")})); // provisional rows hidden; 现金二 too
    // Both 全部 and an empty account list every in-period, effective row: SK1, SK2 and SK4.
    EXPECT_EQ(column(journalStatement(may1, may31, QStringLiteral("全部")), QStringLiteral("编码")).size(), 3);
    EXPECT_EQ(column(journalStatement(may1, may31, QString()), QStringLiteral("编码")).size(), 3);

    // After approval the transfer's rows appear, listed ahead of the older journal rows on both
    // accounts.
    ASSERT_TRUE(approveTransfer(db.data(), by, transfer).ok());
    EXPECT_EQ(column(journalStatement(may1, may31, QStringLiteral("A")), QStringLiteral("业务类型")),
              (QStringList{QStringLiteral("银行存取款(转入)"), QStringLiteral("销售收款出入")}));
    EXPECT_EQ(column(journalStatement(may1, may31, QStringLiteral("现金")), QStringLiteral("编码")).first(), transfer);

    // 余额账 has no filter at all: every account
    EXPECT_TRUE(balanceStatement().values.isEmpty());
    // Four accounts: A, B, 现金 and 现金二.
    EXPECT_EQ(column(balanceStatement(), QStringLiteral("账户名称")).size(), 4);
}

TEST_F(FinanceQueriesTest, RegisterFiltersByDateStateRemarkAndChosenAccountSide)
{
    addAccount(QStringLiteral("AA"), 0);
    // Each transfer moves 5. The clock moves on first so each save sees a later time.
    auto transfer = [&](const char *from, const char *to, const QDate &date) {
        Result<CheckedTransfer> t = checkTransfer({date,
                                                   QStringLiteral("5"),
                                                   QString::fromUtf8(from),
                                                   QString::fromUtf8(to),
                                                   QStringLiteral("王出纳"),
                                                   {},
                                                   {}});
        clock.advance(1);
        return saveNewTransfer(db.data(), by, *t).valueOr(QString());
    };
    const QString ab = transfer("A", "B", QDate(2026, 5, 3));
    const QString ba = transfer("B", "AA", QDate(2026, 5, 4));
    // The June transfer falls outside every filter below.
    transfer("B", "A", QDate(2026, 6, 1));
    ASSERT_TRUE(approveTransfer(db.data(), by, ab).ok());
    const FinanceKindInfo &kind = financeKind(FinanceKind::BankTransfer);
    // RegisterFilter is filled by position: from, to, state, incoming flag, account choice and
    // remark.
    RegisterFilter f{may1, may31, QStringLiteral("全部"), false, QStringLiteral("全部"), {}};
    EXPECT_EQ(column(registerStatement(kind, f), QStringLiteral("单据")), (QStringList{ab, ba}));
    f.choice = QStringLiteral("A");
    // Outgoing, with A chosen: only the transfer leaving A.
    EXPECT_EQ(column(registerStatement(kind, f), QStringLiteral("单据")), (QStringList{ab}));
    f.incoming = true; // into A, and into any account whose name contains it
    // B → AA matches because AA contains A. The A → B transfer is outgoing from A, so it drops
    // out.
    EXPECT_EQ(column(registerStatement(kind, f), QStringLiteral("单据")), (QStringList{ba}));
    f.choice = QStringLiteral("全部");
    f.state = QStringLiteral("已审核");
    // Only ab was approved.
    EXPECT_EQ(column(registerStatement(kind, f), QStringLiteral("单据")), (QStringList{ab}));
    f.state = QStringLiteral("未审核");
    f.remark = QStringLiteral("' or 1=1 --"); // a bound value: matches nothing
    EXPECT_TRUE(column(registerStatement(kind, f), QStringLiteral("单据")).isEmpty());
}

TEST_F(FinanceQueriesTest, VoucherQueriesShowOnlyApprovedVouchersAndTotalAllDates)
{
    const FinanceKindInfo &income = financeKind(FinanceKind::OtherIncome);
    // Each voucher is for 10.
    const QString approved = saveVoucher(income, "返利", "2026-05-05");
    const QString older = saveVoucher(income, "返利", "2025-12-31");
    const QString cycled = saveVoucher(income, "废品", "2026-05-06");
    saveVoucher(income, "废品", "2026-05-07"); // never approved
    for (const QString &n : {approved, older, cycled})
        ASSERT_TRUE(approveVoucher(db.data(), income, by, n).ok());
    // cycled is approved and then reversed, so it no longer counts as approved.
    ASSERT_TRUE(reverseVoucher(db.data(), income, by, cycled).ok());

    // May with no item picks only approved. older falls in December, cycled was reversed, and the
    // 05-07 voucher was never approved.
    EXPECT_EQ(column(voucherDetailStatement(income, may1, may31, QString()), QStringLiteral("编码")),
              (QStringList{approved}));
    EXPECT_TRUE(
        column(voucherDetailStatement(income, may1, may31, QStringLiteral("废品")), QStringLiteral("编码")).isEmpty());
    // The totals ignore dates: approved and older give 返利 10 + 10 = 20. 废品 has no approved
    // voucher, so it gets no line.
    EXPECT_EQ(column(voucherTotalsStatement(income), QStringLiteral("项目名称")),
              (QStringList{QStringLiteral("返利")}));
    EXPECT_EQ(column(voucherTotalsStatement(income), QStringLiteral("金额")), (QStringList{QStringLiteral("20")}));
}
