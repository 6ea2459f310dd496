/*
 * Drives the finance dialogs through their widgets, finding each button, box and grid by object
 * name and checking the prompts, the grid rows and the account balances that follow.
 * SettlementFixture supplies the database (`db`), the `balance`, `side`, `addDebt` and
 * `addSettlement` helpers and the seeded accounts A and B. ScriptedPrompts records every message
 * and question and answers from `answers`. An entry dialog opened by a toolbar button is driven
 * from a `whenOpen` callback, which each test sets up before the click that opens the entry.
 */
#include "tests/finance/SettlementFixture.h"

#include "finance/windows/BankCashFlowForm.h"
#include "finance/windows/BankTransferEntryForm.h"
#include "finance/windows/BankTransferRegisterForm.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/FinanceWindows.h"
#include "finance/windows/OtherExpenseLookup.h"
#include "finance/windows/OtherExpenseRegisterForm.h"
#include "finance/windows/OtherIncomeEntryForm.h"
#include "finance/windows/OtherIncomeLookup.h"
#include "finance/windows/OtherIncomeRegisterForm.h"
#include "finance/windows/SettlementRegisterForm.h"

#include "finance/logic/FinanceKinds.h"

#include "tests/support/PrintPreviews.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "masterdata/windows/SupplierPicker.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "printing/windows/ReportPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolBar>

namespace {

// Adds to SettlementFixture's data one income item and one bank account, so the entry combos have
// something to pick.
class FinanceWindowsTest : public SettlementFixture {
  protected:
    void SetUp() override
    {
        // The base SetUp runs first so that `db` is open before the inserts below.
        SettlementFixture::SetUp();
        // Without this row, `choose(entry, "ComboBox1", "废品回收")` finds no item and fails its
        // assertion.
        db.exec(QStringLiteral("insert into 其它收入(编号,账户名称) values('01','废品回收')"));
        // The account 现金 is what ComboBox2 of the income entry picks.
        db.exec(QStringLiteral("insert into 银行账户(科目编码,科目名称) values('01','现金')"));
    }
    // Collects shown messages (`shown`, `last`, `saw`) and questions, and answers questions from
    // `answers`.
    ScriptedPrompts prompts;
};

// A tool bar's button is shown or hidden through its action.
bool shown(QWidget &w, const char *name)
{
    // findChild searches the whole widget tree, so names must be unique within the window.
    auto *b = w.findChild<QAbstractButton *>(QString::fromLatin1(name));
    auto *bar = w.findChild<QToolBar *>();
    // A missing button or tool bar counts as hidden rather than failing the test.
    if (!b || !bar) return false;
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == b) return a->isVisible();
    // A button that belongs to no action of the bar also reads as hidden.
    return false;
}

// Selects `text` only if the combo lists it: findText gives -1 for a missing item, so the index is
// cleared and the second assertion fails. ASSERT_ here only leaves this helper, not the calling
// test.
void choose(QWidget &w, const char *box, const QString &text)
{
    auto *combo = w.findChild<QComboBox *>(QString::fromLatin1(box));
    ASSERT_NE(combo, nullptr) << box;
    combo->setCurrentIndex(combo->findText(text));
    ASSERT_EQ(combo->currentText(), text);
}

// Sets the text directly, so no key events and no Enter handling take place.
void type(QWidget &w, const char *box, const QString &text)
{
    auto *edit = w.findChild<QLineEdit *>(QString::fromLatin1(box));
    ASSERT_NE(edit, nullptr) << box;
    edit->setText(text);
}

// Callers dereference the result at once, so a wrong grid name crashes the test rather than
// failing it.
DataGrid *list(QWidget &w, const char *name = "DBGridEh1")
{
    return w.findChild<DataGrid *>(QString::fromLatin1(name));
}

} // namespace

TEST_F(FinanceWindowsTest, NewTransferThenApproval)
{
    finance::BankTransferRegisterForm window(db.data());
    // The fixture holds no transfers, so the register opens empty.
    EXPECT_EQ(list(window)->rowCount(), 0);
    whenOpen<finance::BankTransferEntryForm>([](finance::BankTransferEntryForm &entry) {
        type(entry, "Edit1", QStringLiteral("100"));
        // With both account boxes still empty the accounts count as equal, so this first save is
        // refused with the same-account message checked below.
        clickButton(entry, "SBO1BC"); // accounts still empty
        choose(entry, "ComboBox1", QStringLiteral("A"));
        choose(entry, "ComboBox2", QStringLiteral("B"));
        choose(entry, "ComboBox3", QStringLiteral("王出纳"));
        clickButton(entry, "SBO1BC");
    });
    // TBO5B opens the entry, and the callback above runs while it is open.
    clickButton(window, "TBO5B");
    EXPECT_TRUE(prompts.saw(QStringLiteral("转出账户不能和转入账户相同!")));
    EXPECT_EQ(prompts.last(), QStringLiteral("增加成功!"));
    ASSERT_EQ(list(window)->rowCount(), 1);
    EXPECT_EQ(list(window)->footerText(QStringLiteral("金额")), QStringLiteral("100.00"));
    EXPECT_TRUE(shown(window, "TBO17C"));
    // Saving alone posts nothing: A still holds its 300 until approval.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);

    // Approving posts the 100: A goes from 300 to 200 and B ends at 150.
    clickButton(window, "TBO17C");
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 200);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 150);
    // Once the row is approved, the approve button is hidden.
    EXPECT_FALSE(shown(window, "TBO17C"));
    EXPECT_EQ(list(window)->displayText(0, list(window)->columnOf(QStringLiteral("审核状态"))),
              QStringLiteral("已审核"));
    // An approved row refuses both modify (TBO18C) and delete (TBO19C).
    clickButton(window, "TBO18C");
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无记录，或审核记录，不能修改!"));
    clickButton(window, "TBO19C");
    EXPECT_EQ(prompts.last(), QStringLiteral("审核单据，不能删除!"));
    // The approved transfer left two approved journal rows.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("审核状态=1")), 2);
}

TEST_F(FinanceWindowsTest, NewIncomeThenApprovalAndReversal)
{
    finance::OtherIncomeRegisterForm window(db.data());
    whenOpen<finance::VoucherEntryForm>([](finance::VoucherEntryForm &entry) {
        type(entry, "Edit1", QStringLiteral("80"));
        choose(entry, "ComboBox1", QStringLiteral("废品回收"));
        choose(entry, "ComboBox2", QStringLiteral("现金"));
        choose(entry, "ComboBox3", QStringLiteral("王出纳"));
        choose(entry, "ComboBox4", QStringLiteral("A"));
        type(entry, "Edit4", QStringLiteral("城东便利店"));
        clickButton(entry, "SBO1BC");
    });
    // The entry saves an 80 income into A, paid by 城东便利店.
    clickButton(window, "TBO5B");
    EXPECT_EQ(prompts.last(), QStringLiteral("增加成功!"));
    ASSERT_EQ(list(window)->rowCount(), 1);
    EXPECT_TRUE(shown(window, "TBO17C"));
    // The reversal button TBO88C appears only for an approved row.
    EXPECT_FALSE(shown(window, "TBO88C"));

    clickButton(window, "TBO17C");
    // Approval adds the 80 to A: 300 becomes 380.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 380);
    EXPECT_FALSE(shown(window, "TBO17C"));
    EXPECT_TRUE(shown(window, "TBO88C"));

    // Reversal takes the 80 back out (380 to 300) and shows the approve button again.
    clickButton(window, "TBO88C");
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_TRUE(shown(window, "TBO17C"));
    // Reversal leaves the journal with two rows rather than removing the approval's row.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 2);
    EXPECT_EQ(db.value(QStringLiteral("select 付款客户 from 其它费用收入表")).toString(), QStringLiteral("城东便利店"));

    // the query of approved vouchers: nothing after the reversal
    finance::OtherIncomeLookup query(db.data());
    // The lookup lists approved vouchers only, so the reversed one no longer appears.
    EXPECT_EQ(list(query)->rowCount(), 0);
}

TEST_F(FinanceWindowsTest, ExpenseQuerySwitchesWithoutReloading)
{
    // Stored already approved (审核状态=1), so the lookup has a row to show once it reloads.
    db.exec(QStringLiteral("insert into 其它费用支出表(编码,付款日期,付款项目,金额,审核状态) "
                           "values('OU1','2026-01-02','房租',500,1)"));
    finance::OtherExpenseLookup query(db.data());
    // Switching the radio button alone leaves the second grid empty; only TBO16C fills it.
    clickButton(query, "RadioButton2");
    EXPECT_EQ(list(query, "DBGridEh2")->rowCount(), 0); // empty until the next reload
    clickButton(query, "TBO16C");
    EXPECT_EQ(list(query, "DBGridEh2")->rowCount(), 1);
    // After the reload SpeedButton1 is disabled.
    EXPECT_FALSE(query.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->isEnabled());
}

TEST_F(FinanceWindowsTest, CashFlowOpensOnTheFirstAccountAndEveryWindowIsRegistered)
{
    finance::BankCashFlowForm flow(db.data());
    // With no account chosen, the cash-flow window starts on the first account, A.
    EXPECT_EQ(flow.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("A"));
    clickButton(flow, "RadioButton2");
    EXPECT_EQ(list(flow, "DBGridEh2")->rowCount(), 2);
    EXPECT_EQ(list(flow, "DBGridEh2")->footerText(QStringLiteral("帐户余额")), QStringLiteral("350.00"));

    // Registration has to come before the lookups, which find each window by its class-style name.
    registerFinanceWindows();
    for (const char *name : {"Tfrm_bank_access", "Tfrm_bank_xjl", "Tfrm_other_money_input", "Tfrm_other_money_out",
                             "Tfrm_other_input_loc", "Tfrm_other_out_loc"})
        EXPECT_TRUE(hasRegisteredWindow(QString::fromLatin1(name))) << name;
}

// Each window's 打印 previews its rows with its shipped template; the receivable and payable registers and the
// receipt and payment registers offer zoom, print and close, the others 页面设置 too; none offers 设计报表.
TEST_F(FinanceWindowsTest, EveryPrintoutPreviewsItsShippedTemplate)
{
    // Kept alive across the whole loop, since every preview below reads its template through it.
    ShippedProgramFolder programFolder;
    const QString today = QStringLiteral("2026-05-20");
    // One approved row dated today for each of the windows, so every preview has something to lay
    // out.
    db.exec(QStringLiteral("insert into 存取款表(单据,日期,金额,转出帐户,转入帐户,经手人,审核状态) "
                           "values('BK1',?,100,'A','B','王出纳',1)"),
            {today});
    db.exec(QStringLiteral("insert into 现金明细表(编码,日期,业务类型,借方发生,余额,备注,审核状态) "
                           "values('IN1',?,'废品回收',80,380,'A',1)"),
            {today});
    // Each string carries the table name, the opening parenthesis and its own number, date and
    // item columns, so one insert statement serves both tables.
    for (const char *table : {"其它费用收入表(编码,收款日期,收款项目", "其它费用支出表(编码,付款日期,付款项目"})
        db.exec(
            QStringLiteral("insert into %1,金额,审核状态) values('X1',?,'房租',80,1)").arg(QString::fromUtf8(table)),
            {today});
    const finance::SettlementSideInfo &receipts = side(finance::SettlementSide::Receipt);
    const finance::SettlementSideInfo &payments = side(finance::SettlementSide::Payment);
    // Each side gets a debt of 123.45 on document X20260519 and a settlement of 67.8 against it.
    for (const finance::SettlementSideInfo *s : {&receipts, &payments}) {
        addDebt(*s, QStringLiteral("华联超市"), QStringLiteral("X20260519"), QStringLiteral("YS1"), 123.45);
        addSettlement(*s, QStringLiteral("华联超市"), QStringLiteral("SK9"), 67.8, QStringLiteral("X20260519"));
    }
    finance::BankTransferRegisterForm transfers(db.data());
    finance::BankCashFlowForm flow(db.data());
    finance::OtherIncomeRegisterForm income(db.data());
    finance::OtherExpenseRegisterForm expense(db.data());
    finance::OtherIncomeLookup incomeQuery(db.data());
    finance::OtherExpenseLookup expenseQuery(db.data());
    finance::DebtRegisterForm receivables(db.data(), receipts);
    finance::DebtRegisterForm payables(db.data(), payments);
    finance::SettlementRegisterForm receiptRegister(db.data(), receipts);
    finance::SettlementRegisterForm paymentRegister(db.data(), payments);
    // Pairs each window with whether its preview offers page setup: the four debt and settlement
    // registers do not.
    const struct {
        QDialog *window;
        PreviewPageSetup pageSetup;
    } windows[] = {
        {&transfers, PreviewPageSetup::Offered},
        {&flow, PreviewPageSetup::Offered},
        {&income, PreviewPageSetup::Offered},
        {&expense, PreviewPageSetup::Offered},
        {&incomeQuery, PreviewPageSetup::Offered},
        {&expenseQuery, PreviewPageSetup::Offered},
        {&receivables, PreviewPageSetup::NotOffered},
        {&payables, PreviewPageSetup::NotOffered},
        {&receiptRegister, PreviewPageSetup::NotOffered},
        {&paymentRegister, PreviewPageSetup::NotOffered},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.window->windowTitle().toStdString());
        // the registers list from the start of the month (their rows are of the 19th)
        if (auto *from = w.window->findChild<QDateEdit *>(QStringLiteral("dt1"))) from->setDate(QDate(2026, 5, 1));
        // SpeedButton1 is the window's print button.
        clickButton(*w.window, "SpeedButton1");
        auto *preview = w.window->findChild<ReportPreview *>();
        // When no preview opened, the last prompt is printed as the likely reason.
        ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
        EXPECT_EQ(preview->document().pageCount(), 1);
        EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(w.pageSetup));
    }
}

TEST_F(FinanceWindowsTest, EditShowsStoredNamesThenDeleteAfterTheQuestion)
{
    // The stored receiving account 旧账户 is one the account list does not hold.
    db.exec(QStringLiteral("insert into 存取款表(单据,日期,金额,转出帐户,转入帐户,经手人,审核状态) "
                           "values('BK1','2026-05-20',100,'A','旧账户','王出纳',0)"));
    finance::BankTransferRegisterForm window(db.data());
    ASSERT_EQ(list(window)->rowCount(), 1);
    whenOpen<finance::BankTransferEntryForm>([](finance::BankTransferEntryForm &entry) {
        auto *to = entry.findChild<QComboBox *>(QStringLiteral("ComboBox2"));
        // The box is editable only so that it can show a name missing from its list.
        EXPECT_TRUE(to->isEditable());
        EXPECT_EQ(to->currentText(), QStringLiteral("旧账户")); // no longer in the list, still shown
        EXPECT_EQ(entry.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("100"));
        // Any first change reloads the pick lists, which clears the unlisted name (index -1), so
        // the receiving account must be picked again.
        choose(entry, "ComboBox3", QStringLiteral("王出纳")); // the first change: pick lists again
        EXPECT_FALSE(to->isEditable());
        EXPECT_EQ(to->currentIndex(), -1);
        choose(entry, "ComboBox2", QStringLiteral("B"));
        type(entry, "Edit1", QStringLiteral("60"));
        clickButton(entry, "SBO1BC");
    });
    clickButton(window, "TBO18C");
    EXPECT_EQ(prompts.last(), QStringLiteral("修改成功!"));
    EXPECT_EQ(db.value(QStringLiteral("select 转入帐户 from 存取款表")).toString(), QStringLiteral("B"));
    // After the edit, BK1 still has its two journal rows, both unapproved.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("编码='BK1' and 审核状态=0")), 2);

    // The first delete question is answered no, so the row stays; the second click deletes the row
    // and its journal rows.
    prompts.answers = {false};
    clickButton(window, "TBO19C");
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("确实要删除当前选择的记录吗"));
    EXPECT_EQ(db.count(QStringLiteral("存取款表")), 1);
    clickButton(window, "TBO19C");
    EXPECT_EQ(prompts.last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(db.count(QStringLiteral("存取款表")), 0);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
    EXPECT_EQ(list(window)->rowCount(), 0);
    // With the list now empty, approval is refused with its own message.
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无记录可审核"));
}

TEST_F(FinanceWindowsTest, SupplierPickedIntoTheCustomerBoxIsStoredAsPayer)
{
    db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('XY','新源食品')"));
    finance::OtherIncomeEntryForm entry(db.data(), QString());
    // The picker is answered by selecting its first row, the only supplier inserted above.
    whenOpen<masterdata::SupplierPicker>([](masterdata::SupplierPicker &picker) {
        picker.grid()->selectRow(0);
        picker.choose();
    });
    // Button6 opens the supplier picker, whose choice fills Edit4.
    clickButton(entry, "Button6");
    EXPECT_EQ(entry.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QStringLiteral("新源食品"));
    type(entry, "Edit1", QStringLiteral("15"));
    choose(entry, "ComboBox1", QStringLiteral("废品回收"));
    choose(entry, "ComboBox2", QStringLiteral("现金"));
    choose(entry, "ComboBox3", QStringLiteral("王出纳"));
    choose(entry, "ComboBox4", QStringLiteral("B"));
    clickButton(entry, "SBO1BC");
    EXPECT_EQ(prompts.last(), QStringLiteral("增加成功!"));
    EXPECT_EQ(db.value(QStringLiteral("select 付款客户 from 其它费用收入表")).toString(), QStringLiteral("新源食品"));
    // Saving without approval leaves B at its 50.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 50); // saving posts nothing
}

// Enter in an entry dialog moves on from box to box; only the last box's Enter saves, and no side button
// (增加账户>>) is pressed by it.
TEST_F(FinanceWindowsTest, EnterMovesThroughTheEntryBoxesAndOnlyTheLastOneSaves)
{
    // Counts the Enter presses that opened some window; closeWhatOpens gives back what opened,
    // empty when nothing did.
    int bases = 0;
    const auto countBases = [&] {
        bases += closeWhatOpens([] { typeIntoFocus(QStringLiteral("\n")); }).isEmpty() ? 0 : 1;
    };
    {
        finance::BankTransferEntryForm entry(db.data(), QString());
        entry.show();
        auto *amount = entry.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        // The amount box has focus, so typed text and the next Enter go to it.
        amount->setFocus();
        typeIntoFocus(QStringLiteral("100"));
        countBases();
        EXPECT_EQ(bases, 0) << "Enter in 金额 opened 基础资料设置";
        // Enter moved focus from the amount to the first account box and did not close the entry.
        EXPECT_TRUE(entry.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->hasFocus());
        EXPECT_TRUE(entry.isVisible());
        choose(entry, "ComboBox1", QStringLiteral("A"));
        typeIntoFocus(QStringLiteral("\n"));
        choose(entry, "ComboBox2", QStringLiteral("B"));
        EXPECT_TRUE(entry.findChild<QComboBox *>(QStringLiteral("ComboBox2"))->hasFocus());
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_TRUE(entry.findChild<QLineEdit *>(QStringLiteral("Edit2"))->hasFocus());
        typeIntoFocus(QStringLiteral("\n"));
        choose(entry, "ComboBox3", QStringLiteral("王出纳"));
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_TRUE(entry.findChild<QLineEdit *>(QStringLiteral("Edit3"))->hasFocus());
        // No Enter before the last box saves anything.
        EXPECT_EQ(db.count(QStringLiteral("存取款表")), 0);
        typeIntoFocus(QStringLiteral("\n")); // the last box: saved
        EXPECT_EQ(prompts.last(), QStringLiteral("增加成功!"));
        EXPECT_EQ(db.count(QStringLiteral("存取款表")), 1);
    }
    {
        // The income entry is VoucherEntryForm built with the OtherIncome kind.
        finance::VoucherEntryForm entry(db.data(), finance::financeKind(finance::FinanceKind::OtherIncome), QString());
        entry.show();
        entry.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setFocus();
        // The amount and its Enter are typed in one go; focus must still move on.
        typeIntoFocus(QStringLiteral("80\n"));
        EXPECT_TRUE(entry.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->hasFocus()) << "Enter did nothing";
    }
}

// 删除 with no row to delete says the approved-row refusal, as the row's flag reads not "0".
TEST_F(FinanceWindowsTest, DeleteOnAnEmptyListIsRefusedInWords)
{
    finance::BankTransferRegisterForm transfers(db.data());
    finance::OtherIncomeRegisterForm income(db.data());
    finance::OtherExpenseRegisterForm expense(db.data());
    // The same refusal is checked on each of the three registers, with the prompts cleared first
    // so the check sees only this click.
    for (QDialog *w : std::initializer_list<QDialog *>{&transfers, &income, &expense}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        prompts.shown.clear();
        clickButton(*w, "TBO19C");
        // Exactly the refusal is shown, with no confirmation question asked first.
        EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("审核单据，不能删除!")});
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
}
