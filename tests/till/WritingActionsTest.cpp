// The writing actions of documents, stock, money and the till called straight through the logic, as another
// program or a forged window could: each checks its right and its operator itself, and none leaves anything
// behind when it fails.
#include "tests/support/WritingActions.h"
#include "finance/logic/BankTransfers.h"
#include "finance/logic/FinanceKinds.h"
#include "finance/logic/Vouchers.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "inventory/logic/Borrowers.h"
#include "inventory/logic/StockAdjustment.h"
#include "inventory/logic/StockAlerts.h"
#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "till/logic/ShiftHandover.h"
#include "till/logic/TillPayment.h"
#include "till/logic/TillSaleStore.h"

#include <gtest/gtest.h>

namespace {

// The operator who prepares each case's state; the action under test runs as whatever operator the
// helpers pass as `by`.
const OperatorContext kClerk{QStringLiteral("007"), QStringLiteral("钱开票")};

// Location 一号库 with product S1 (个, 进价 2, 10 in stock), supplier G01, account 现金 (100), and clerk 007 who
// saves and approves what the actions then work on.
void aShop(TestDatabase &db)
{
    // These rights cover the setup calls below: saving and approving receipts, saving a sale,
    // saving and paying a till sale, and saving a voucher. The right each action needs is named
    // separately in its own entry.
    QStringList rights = {QStringLiteral("采购进货开票"), QStringLiteral("审核单据"), QStringLiteral("POS前台销售"),
                          QStringLiteral("其它费用收入管理"), QStringLiteral("出货单开票")};
    db.addOperator(kClerk.number, kClerk.name, rights);
    db.addLocation(QStringLiteral("一号库"));
    db.addProduct(QStringLiteral("S1"), QStringLiteral("毛巾"), 2, QStringLiteral("1个"), QStringLiteral("个"));
    // The update has no where clause, so it reaches every product, here only S1; 下限 20 sits above
    // the 10 on hand.
    db.exec(QStringLiteral("update 商品 set 单位='个',下限=20"));
    // 10 on hand at 进价 2 gives 金额 20. The same figures go into the location's own table on the
    // next line, so both stock tables agree before any action runs.
    db.exec(QStringLiteral("update 库存 set 数量=10,金额=20"));
    db.exec(QStringLiteral("update \"一号库\" set 数量=10,金额=20"));
    db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('G01','红星批发')"));
    // Two accounts: 现金 holds 100, and 工行 starts at 0 as the target of the bank transfer action.
    db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,100)"));
    db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('02','工行',0,0)"));
}

// Every receipt built here gets the same number, so the later approve, reverse and delete calls
// find it by that number. Only the quantity changes: 5 for receipts, 7 for the stocktake sheet.
DocumentRecord receiptOf(double quantity)
{
    DocumentLine l;
    l.productCode = QStringLiteral("S1");
    l.enteredUnit = QStringLiteral("个");
    l.enteredQuantity = quantity;
    l.enteredPrice = 2;
    l.discount = 1;
    l.location = QStringLiteral("一号库");
    DocumentRecord r;
    r.head.number = QStringLiteral("J20260401090000");
    r.head.partyCode = QStringLiteral("G01");
    r.head.partyName = QStringLiteral("红星批发");
    r.head.location = QStringLiteral("一号库");
    r.head.date = QStringLiteral("2026-04-01");
    r.lines = {l};
    return r;
}

const DocumentKindInfo &receipt()
{
    return documentKind(TDocumentKind::dkPurchaseReceipt);
}

void aSavedReceipt(TestDatabase &db)
{
    aShop(db);
    // ASSERT_TRUE in a void helper ends only this helper. The calling test goes on, and a failed
    // setup shows up as a failed assertion.
    ASSERT_TRUE(inventory::DocumentEngine(db.data()).save(receipt(), receiptOf(5), SaveMode::New, kClerk).ok());
}

// A sale of 5 S1 to customer K01 saved by the clerk.
void aSavedSale(TestDatabase &db)
{
    aShop(db);
    db.exec(QStringLiteral("insert into 客户(编码,公司名) values('K01','东方超市')"));
    // The sale reuses the receipt's line, with S1 at price 2 into 一号库. Only the number and the
    // party change, to customer K01.
    DocumentRecord sale = receiptOf(5);
    sale.head.number = QStringLiteral("X20260401090000");
    sale.head.partyCode = QStringLiteral("K01");
    sale.head.partyName = QStringLiteral("东方超市");
    const Result<QString> saved =
        inventory::DocumentEngine(db.data()).save(documentKind(TDocumentKind::dkSale), sale, SaveMode::New, kClerk);
    // The error message is streamed so a failed setup says why the save was refused.
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
}

void anApprovedReceipt(TestDatabase &db)
{
    aSavedReceipt(db);
    ASSERT_TRUE(
        inventory::DocumentEngine(db.data()).approve(receipt(), QStringLiteral("J20260401090000"), kClerk).ok());
}

// The draft's number is the one the pay and void actions name, so those actions act on the sale
// this draft saved.
till::TillSaleDraft tillDraft()
{
    const till::TillLine line{
        QStringLiteral("S1"),   QStringLiteral("个"),   QStringLiteral("2"),    QStringLiteral("1.00"),
        QStringLiteral("3.00"), QStringLiteral("6.00"), QStringLiteral("毛巾"), QString()};
    return {QStringLiteral("POS20260401090000"),
            false,
            QStringLiteral("2026-04-01"),
            QStringLiteral("09:00:00"),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("一号库"),
            {line}};
}

// Leaves a saved till sale that has not been paid; the pay and void actions start from this state.
void aHeldTillSale(TestDatabase &db)
{
    aShop(db);
    ASSERT_TRUE(till::SaveDocument(db.data(), kClerk, tillDraft(), db.folder()).ok());
}

// Pays the held sale with 10 in 现金, so the shift handover that follows has takings to load.
void aPaidTillSale(TestDatabase &db)
{
    aHeldTillSale(db);
    ASSERT_TRUE(till::PayTillSale(db.data(), kClerk,
                                  {QStringLiteral("POS20260401090000"), QStringLiteral("现金"), QStringLiteral("10"),
                                   false, QString()})
                    .ok());
}

const finance::FinanceKindInfo &income()
{
    return finance::financeKind(finance::FinanceKind::OtherIncome);
}

// The voucher must pass checkVoucher, because value() is taken without a check. It holds 30 in 现金
// under 返利.
finance::CheckedVoucher aVoucher()
{
    return finance::checkVoucher({QDate(2026, 4, 1), QStringLiteral("30"), QStringLiteral("返利"),
                                  QStringLiteral("现金"), QStringLiteral("现金"), QStringLiteral("王五"), QString(),
                                  QString(), QString()})
        .value();
}

void aSavedVoucher(TestDatabase &db)
{
    aShop(db);
    ASSERT_TRUE(finance::saveNewVoucher(db.data(), income(), kClerk, aVoucher()).ok());
}

// Built once on first call. Each entry gives a name, the right the action needs, a setup that
// prepares the database, and the action run as a given operator.
const std::vector<WritingAction> &actions()
{
    static const std::vector<WritingAction> list = {
        {"save a purchase receipt", QStringLiteral("采购进货开票"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             // A lambda with several returns must return one type, and the transfer entry returns
             // both Result<void>(error) and outcome(...). So outcome() yields Result<void>, and it
             // wraps calls that return a value; the entries with no wrapper return Result<void>
             // directly.
             return outcome(inventory::DocumentEngine(db.data()).save(receipt(), receiptOf(5), SaveMode::New, by));
         }},
        {"approve a purchase receipt", QStringLiteral("审核单据"), aSavedReceipt,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(
                 inventory::DocumentEngine(db.data()).approve(receipt(), QStringLiteral("J20260401090000"), by));
         }},
        {"reverse a purchase receipt", QStringLiteral("反审单据"), anApprovedReceipt,
         [](TestDatabase &db, const OperatorContext &by) {
             // Starts from an approved receipt, so reversing it has a posting to undo.
             return inventory::DocumentEngine(db.data()).reverse(receipt(), QStringLiteral("J20260401090000"), by);
         }},
        {"delete a purchase receipt", QStringLiteral("采购进货开票"), aSavedReceipt,
         [](TestDatabase &db, const OperatorContext &by) {
             return inventory::DocumentEngine(db.data()).remove(receipt(), QStringLiteral("J20260401090000"), by);
         }},
        {"save a stocktaking sheet", QStringLiteral("库存盘点调整"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             inventory::DocumentEngine engine(db.data());
             DocumentRecord sheet = receiptOf(7);
             sheet.head.number = QStringLiteral("PD20260401090000");
             // The stocktake sheet is a receipt line counted at 7 against the 10 on hand, with its
             // price set to 0 and its own PD number.
             sheet.lines[0].enteredPrice = 0;
             return outcome(inventory::StocktakeActions(db.data(), engine)
                                .save(documentKind(TDocumentKind::dkStocktake), sheet, SaveMode::New, by));
         }},
        {"adjust a stock quantity", QStringLiteral("库存调整"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             // Runs as `by` on S1 in 一号库 with the figure 3.
             return inventory::ApplyStockAdjustment(db.data(), by, QStringLiteral("一号库"), QStringLiteral("S1"), 3);
         }},
        {"stock alert query", QStringLiteral("库存报警查询"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(inventory::RebuildStockAlert(db.data(), QString(), by));
         }},
        {"save a borrower", QStringLiteral("增加借货人信息"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(
                 inventory::SaveBorrower(db.data(), by, {QStringLiteral("JH1"), QStringLiteral("借货人"), {}, {}}));
         }},
        {"new other-income voucher", QStringLiteral("其它费用收入管理"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(finance::saveNewVoucher(db.data(), income(), by, aVoucher()));
         }},
        {"approve an other-income voucher", QStringLiteral("审核单据"), aSavedVoucher,
         [](TestDatabase &db, const OperatorContext &by) {
             // The number is read back from the table because saveNewVoucher assigns it. The setup
             // saved exactly one voucher, so this select finds that one.
             const QString number = db.value(QStringLiteral("select 编码 from 其它费用收入表")).toString();
             return finance::approveVoucher(db.data(), income(), by, number);
         }},
        {"new bank transfer", QStringLiteral("银行存取款管理"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             const Result<finance::CheckedTransfer> t =
                 finance::checkTransfer({QDate(2026, 4, 1), QStringLiteral("40"), QStringLiteral("现金"),
                                         QStringLiteral("工行"), QStringLiteral("王五"), QString(), QString()});
             // A transfer that fails its check returns the check's error and never reaches the
             // save.
             if (!t) return Result<void>(t.error());
             // Moves 40 from 现金 to 工行.
             return outcome(finance::saveNewTransfer(db.data(), by, *t));
         }},
        {"till sale saved", QStringLiteral("POS前台销售"), aShop,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(till::SaveDocument(db.data(), by, tillDraft(), db.folder()));
         }},
        {"till sale paid", QStringLiteral("POS前台销售"), aHeldTillSale,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(till::PayTillSale(db.data(), by,
                                              {QStringLiteral("POS20260401090000"), QStringLiteral("现金"),
                                               QStringLiteral("10"), false, QString()}));
         }},
        {"held till sale voided", QStringLiteral("POS前台销售"), aHeldTillSale,
         [](TestDatabase &db, const OperatorContext &by) {
             return till::voidTillSale(db.data(), by, QStringLiteral("POS20260401090000"));
         }},
        {"shift handover", QStringLiteral("POS前台销售"), aPaidTillSale,
         [](TestDatabase &db, const OperatorContext &by) {
             // The takings are loaded by the acting operator's name. If the load fails, its error
             // becomes the action's result, and no handover is saved.
             Result<till::ShiftTakings> shift = till::loadShiftTakings(db.data(), by.name);
             if (!shift) return Result<void>(shift.error());
             return till::saveHandover(db.data(), by,
                                       {QStringLiteral("2026-04-01 18:00:00"), by.name, kClerk.name,
                                        QStringLiteral("10"), QStringLiteral("0"), QString()},
                                       *shift);
         }},
    };
    // The same list serves all three tests, so a new writing action added here is checked for its
    // right, for atomicity and, if named below, for the busy case.
    return list;
}

} // namespace

TEST(CallingTheLogicDirectly, EveryDocumentStockMoneyAndTillWriteRefusesAnOperatorWithoutTheRightOrUnknown)
{
    // Each action runs once as an operator without its right and once as an unknown operator, and
    // each must refuse.
    expectEveryActionChecksItsRight(actions());
}

TEST(InjectedFailure, EveryDocumentStockMoneyAndTillWriteLeavesEveryTableAsItWas)
{
    // Each action is made to fail at every table it writes, and each time every table must be left
    // as it was.
    expectEveryActionAtomicAtEveryWrittenTable(actions());
}

// A number taken inside the action's transaction while another program (a till paying, a session left by a cut link)
// holds the number lock: the action says the busy sentence, never a vaguer failure, and is undone whole.
TEST(AnotherProgramHoldingTheNumbers, EveryDocumentMoneyAndTillWriteThatTakesANumberSaysBusyAndLeavesNothing)
{
    // Names must match entries of actions() exactly. The chosen entries are the ones whose writes
    // take a number.
    std::vector<WritingAction> numbered = actionsNamed(
        actions(), {QStringLiteral("save a purchase receipt"), QStringLiteral("approve a purchase receipt"),
                    QStringLiteral("new other-income voucher"), QStringLiteral("new bank transfer"),
                    QStringLiteral("till sale saved"), QStringLiteral("till sale paid")});
    // its receivable's code is the sale approval's number
    numbered.push_back(
        {"approve a sale", QStringLiteral("审核单据"), aSavedSale, [](TestDatabase &db, const OperatorContext &by) {
             // Added here, not in actions(), because only this test covers it; its setup is the
             // saved sale to customer K01.
             return outcome(inventory::DocumentEngine(db.data()).approve(documentKind(TDocumentKind::dkSale),
                                                                         QStringLiteral("X20260401090000"), by));
         }});
    // With another program holding the number lock, each action must give the busy message and
    // leave nothing behind.
    expectEveryActionBusyWhileAnotherProgramHoldsTheNumbers(numbered);
}
