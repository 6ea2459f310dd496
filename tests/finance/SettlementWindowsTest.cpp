/*
 * Drives the receipt and payment windows the way a user would, over the settlement fixture's
 * database, and checks both what the windows show and what they write back. Each test builds a
 * register form or an entry form on db.data() with one side's descriptor and acts through clicks,
 * key presses and menu picks from the support helpers. It then reads the tables back through the
 * fixture's queries. A window that an action opens is worked on inside a handler given to
 * whenOpen; handlers can nest, and flags set inside them prove they ran. Message texts, questions
 * and titles are read from prompts, whose answers must be filled before the action that asks.
 */
#include "tests/finance/SettlementFixture.h"

#include "finance/windows/DebtBalanceForm.h"
#include "finance/windows/DebtEntryForm.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/FinanceWindows.h"
#include "finance/windows/SettlementEntryForm.h"
#include "finance/windows/SettlementRegisterForm.h"

#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace finance;

namespace {

// Adds the rows and rights these windows need to the settlement fixture, before any form is built.
class SettlementWindowsTest : public SettlementFixture {
  protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, because the updates below act on its tables.
        SettlementFixture::SetUp();
        // Grants operator 001 both settlement rights. Tests that need a refusal take 审核单据 away
        // again afterwards.
        db.exec(QStringLiteral("update 权限密码 set 销售收款管理='1',采购付款管理='1' where 工号='001'"));
        db.exec(QStringLiteral("insert into 银行账户(科目编码,科目名称) values('01','现金')"));
        // Gives account A a 编号; the tests pick account A and read its balance.
        db.exec(QStringLiteral("update 银行帐户表 set 编号='00' where 账户名称='A'"));
    }
    // Tests read what the windows raised through last(), questions, titles and saw(), and fill
    // answers before an action that asks a question.
    ScriptedPrompts prompts;
};

// Finds a descendant at any depth by object name, using the forms' own names such as Edit2 or
// Button1.
template <typename T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

// Tells whether a named tool button is shown by the visibility of its toolbar action, which stays
// meaningful while the form itself is not shown. A button that is not on the toolbar counts as
// hidden.
bool toolShown(QWidget &w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    // Uses the first toolbar found under the form.
    auto *bar = w.findChild<QToolBar *>();
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == b) return a->isVisible();
    return false;
}

// A user's double click on a row of a list, through the window system, at the row's place in the viewport.
void doubleClickRow(DataGrid *grid, int row)
{
    QTableView *view = grid->view();
    QWidget *top = view->window();
    // Delivering the event through the window handle needs a shown top-level window.
    if (!top->isVisible()) top->show();
    // columnAt(1) is the column under viewport x 1, which is the leftmost visible column, so
    // hidden or moved columns do not matter; the click lands at that cell's centre.
    const QPoint cell = view->visualRect(view->model()->index(row, view->columnAt(1))).center();
    // The click is sent to the QWindow with the cell's point mapped from viewport to top-level
    // coordinates, so it passes through Qt's routing the way a real double click would.
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(top, cell));
}

// The entry shown on 华联超市's open rows, with a method and an account chosen (the payment window chooses none: the
// first item of each).
void listWithFirstMethodAndAccount(SettlementEntryForm &entry)
{
    entry.show();
    entry.setParty(QStringLiteral("华联超市"));
    // LoadDebts lists the open rows of the party that was just set.
    entry.LoadDebts();
    // A box with no current item gets its first item; a box that already has a choice is left as
    // it is.
    for (const char *list : {"edit10", "edit1"})
        if (auto *box = child<QComboBox>(entry, list); box->currentIndex() < 0) box->setCurrentIndex(0);
}

} // namespace

// A sale's open row: the register's double click opens the receipt entry on the customer's rows; the receipt
// of the whole amount closes it; the receipt register then approves it.
TEST_F(SettlementWindowsTest, ReceivableSettledThroughTheEntryThenApprovedInTheRegister)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X20260520080000"), QStringLiteral("YS1"), 100);
    // Set before the register is built, because the form lists its rows when constructed and the
    // count is checked right after, with no refresh.
    db.exec(QStringLiteral("update 销售应收款表 set 发生日期='2026-05-20'"));
    DebtRegisterForm window(db.data(), s);
    window.resize(1180, 500);
    ASSERT_EQ(window.grid()->rowCount(), 1);
    keepPicture(&window, QStringLiteral("xsyskgl"));

    bool entered = false, approved = false;
    // Runs when the double click opens the entry; entered proves that it ran.
    whenOpen<SettlementEntryForm>([&](SettlementEntryForm &entry) {
        entered = true;
        EXPECT_EQ(child<QLineEdit>(entry, "Edit4")->text(), QStringLiteral("华联超市"));
        // The receipt entry preselects account A, whereas the payment entry in the next test
        // chooses none.
        EXPECT_EQ(child<QComboBox>(entry, "edit1")->currentText(), QStringLiteral("A"));
        // After SBO1BC, Label17 shows 100.00 and the amount box Edit2 holds 100, the whole debt.
        clickButton(entry, "SBO1BC");
        EXPECT_EQ(child<QLabel>(entry, "Label17")->text(), QStringLiteral("100.00"));
        EXPECT_EQ(child<QLineEdit>(entry, "Edit2")->text(), QStringLiteral("100"));
        entry.resize(900, 560);
        keepPicture(&entry, QStringLiteral("xsskgl_addsk"));
        // Button1 settles the whole 100, which leaves the customer no open row. The entry then
        // closes and the receipt register opens, handled by the nested whenOpen.
        clickButton(entry, "Button1");
        EXPECT_FALSE(entry.isVisible()); // the customer has no open row left
        whenOpen<SettlementRegisterForm>([&](SettlementRegisterForm &settlements) {
            ASSERT_EQ(settlements.grid()->rowCount(), 1);
            clickGridRows(settlements.grid(), {0});
            // One yes, for the approval question, which is the only question this test expects.
            prompts.answers = {true};
            // Picks N1 from the menu of TBO17C to approve the selected row.
            pickMenuItem(settlements, "TBO17C", child<QAction>(settlements, "N1"));
            approved = true;
            settlements.resize(1100, 400);
            keepPicture(&settlements, QStringLiteral("xsskgl"));
        });
    });
    doubleClickRow(window.grid(), 0);
    EXPECT_TRUE(entered);
    EXPECT_TRUE(approved);
    EXPECT_EQ(prompts.questions, QStringList{settlementSideWords(SettlementSide::Receipt).approveQuestion.toString()});
    // debtState reads as settled/owed/state: here 100 settled and 0 owed, with 已付清 after the
    // approval.
    EXPECT_EQ(debtState(s, QStringLiteral("X20260520080000")), QStringLiteral("100/0/已付清"));
    EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1 and 收款金额=100")), 1);
    // Account A ends at 400 here and at 260 after the payment of 40 in the next test, so the
    // fixture starts it at 300; a receipt adds to it and a payment subtracts.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);
    // The approved receipt writes exactly one cash ledger row of type 销售收款出入.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("业务类型='销售收款出入'")), 1);
}

// Pays 40 of a payable of 100. The entry stays open on the 60 still owed. In the payment register,
// clicking TBO17C itself rather than its menu approves the current row, and a second click is
// refused.
TEST_F(SettlementWindowsTest, PartPaymentOfAPayableApprovedAsTheCurrentRow)
{
    const SettlementSideInfo &s = side(SettlementSide::Payment);
    addDebt(s, QStringLiteral("光明乳业"), QStringLiteral("J20260520080000"), QStringLiteral("YF1"), 100);
    db.exec(QStringLiteral("update 采购应付款表 set 发生日期='2026-05-20'"));
    DebtRegisterForm window(db.data(), s);
    bool paid = false;
    whenOpen<SettlementEntryForm>([&](SettlementEntryForm &entry) {
        EXPECT_EQ(child<QComboBox>(entry, "edit1")->currentIndex(), -1); // the payment window chooses none
        auto *account = child<QComboBox>(entry, "edit1");
        // Both boxes are chosen by their text, because the payment entry leaves them empty.
        account->setCurrentIndex(account->findText(QStringLiteral("A")));
        auto *method = child<QComboBox>(entry, "edit10");
        method->setCurrentIndex(method->findText(QStringLiteral("现金")));
        // Double-clicking the open row puts focus in the amount box, so the keys typed next land
        // there.
        doubleClickRow(entry.grid(), 0);
        ASSERT_TRUE(child<QLineEdit>(entry, "Edit2")->hasFocus());
        typeIntoFocus(QStringLiteral("40"));
        keepPicture(&entry, QStringLiteral("fkgl_add"));
        clickButton(entry, "Button1");
        EXPECT_TRUE(entry.isVisible()); // 60 still owed
        paid = true;
        whenOpen<SettlementRegisterForm>([&](SettlementRegisterForm &payments) {
            ASSERT_EQ(payments.grid()->rowCount(), 1);
            prompts.answers = {true};
            // The first click approves the register's current row, using the scripted yes.
            clickButton(payments, "TBO17C");
            clickButton(payments, "TBO17C"); // approved already
        });
    });
    doubleClickRow(window.grid(), 0);
    ASSERT_TRUE(paid);
    // The second click's refusal is among the texts shown.
    EXPECT_TRUE(prompts.saw(QStringLiteral("此单据已经审核")));
    // 40 settled and 60 owed, still 未付清.
    EXPECT_EQ(debtState(s, QStringLiteral("J20260520080000")), QStringLiteral("40/60/未付清"));
    // The starting 300 less the 40 paid.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 260);
    // The ledger row carries the 40 as 贷方发生 under 采购付款支出.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("业务类型='采购付款支出' and 贷方发生=40")), 1);
}

TEST_F(SettlementWindowsTest, HandEnteredRowIsSavedOpenAndTheQueryViewHidesTheEditing)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    DebtRegisterForm window(db.data(), s);
    whenOpen<DebtEntryForm>([&](DebtEntryForm &entry) {
        child<QLineEdit>(entry, "Edit4")->setText(QStringLiteral("华联超市")); // as the party picker fills it
        // Clicking Edit1 directs the keys to it. Ctrl+A selects what each box holds so the typing
        // replaces it, and Enter moves on to the next box.
        userClick(child<QLineEdit>(entry, "Edit1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("100\n"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("10\n"));
        // Edit2 is worked out from the two typed boxes: 100 less 10 gives 90.
        EXPECT_EQ(child<QLineEdit>(entry, "Edit2")->text(), QStringLiteral("90"));
        keepPicture(&entry, QStringLiteral("yskgl_add"));
        // SBO1BC saves the hand-entered debt.
        clickButton(entry, "SBO1BC");
    });
    // SpeedButton7 opens the hand entry that the handler above fills.
    clickButton(window, "SpeedButton7");
    EXPECT_EQ(prompts.last(), QStringLiteral("保存成功！"));
    ASSERT_EQ(window.grid()->rowCount(), 1);
    // The saved row's document starts with ysk, and its 欠款 is the computed 90.
    EXPECT_TRUE(window.grid()->value(0, QStringLiteral("处理单据")).toString().startsWith(QStringLiteral("ysk")));
    EXPECT_DOUBLE_EQ(window.grid()->value(0, QStringLiteral("欠款")).toDouble(), 90);

    // The third argument builds the query variant of the same register.
    DebtRegisterForm query(db.data(), s, true);
    EXPECT_EQ(query.windowTitle(), QStringLiteral("客户应收款查询"));
    // In the query view SpeedButton7, SpeedButton6 and SpeedButton9 are hidden, while SpeedButton1
    // stays shown.
    for (const char *hidden : {"SpeedButton7", "SpeedButton6", "SpeedButton9"})
        EXPECT_FALSE(toolShown(query, hidden)) << hidden;
    EXPECT_TRUE(toolShown(query, "SpeedButton1"));

    // The balance form shows a single row, with the 90 under 未收销售款.
    DebtBalanceForm balances(db.data(), s);
    ASSERT_EQ(balances.grid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(balances.grid()->value(0, QStringLiteral("未收销售款")).toDouble(), 90);
    keepPicture(&balances, QStringLiteral("yskgl_main"));
}

// The sales window's 我要收款 opens the registered receipt entry on the customer it names.
TEST_F(SettlementWindowsTest, RegisteredReceiptEntryListsTheNamedCustomersOpenRows)
{
    // After registration, each listed window name must be found.
    registerFinanceWindows();
    for (const char *entry : {"Tfrm_xsskgl_addsk", "Tfrm_xsyskgl", "Tfrm_cgyfk", "Tfrm_xsskgl", "Tfrm_skgl",
                              "Tfrm_yskgl_main", "Tfrm_yfkgl_main"})
        EXPECT_TRUE(hasRegisteredWindow(QString::fromLatin1(entry))) << entry;
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
    addDebt(s, QStringLiteral("大润发"), QStringLiteral("X2"), QStringLiteral("YS2"), 50);
    int rows = -1;
    QString party;
    whenOpen<SettlementEntryForm>([&](SettlementEntryForm &entry) {
        rows = entry.grid()->rowCount();
        party = child<QLineEdit>(entry, "Edit4")->text();
    });
    // The party is passed with spaces around it. The entry shows it trimmed and lists only that
    // customer's row, not the row of 大润发.
    EXPECT_TRUE(
        openRegisteredWindow(QStringLiteral("Tfrm_xsskgl_addsk"), nullptr, db.data(), QStringLiteral(" 华联超市 ")));
    EXPECT_EQ(party, QStringLiteral("华联超市"));
    EXPECT_EQ(rows, 1);
    // the query view of the receipt register hides 新增, 删除 and 审核
    SettlementRegisterForm query(db.data(), s, true);
    EXPECT_EQ(query.windowTitle(), QStringLiteral("客户收款查询"));
    for (const char *hidden : {"SpeedButton7", "SpeedButton9", "TBO17C"})
        EXPECT_FALSE(toolShown(query, hidden)) << hidden;
}

// A pending row opens the receipt register on its document with this register's dates, set before it lists.
TEST_F(SettlementWindowsTest, PendingRowOpensTheReceiptRegisterOnItsDocumentAndDates)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    // The row is created in the state 正待审核 and then dated 2026-05-10.
    addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X9"), QStringLiteral("YS9"), 100, 100, 0,
            QStringLiteral("正待审核"));
    db.exec(QStringLiteral("update 销售应收款表 set 发生日期='2026-05-10'"));
    // SK9 settles X9 and is dated inside the period. SK8 belongs to another document, X8, and must
    // not be listed.
    addSettlement(s, QStringLiteral("华联超市"), QStringLiteral("SK9"), 100, QStringLiteral("X9"));
    db.exec(QStringLiteral("update 销售收款表 set 收款日期='2026-05-10'"));
    addSettlement(s, QStringLiteral("华联超市"), QStringLiteral("SK8"), 5, QStringLiteral("X8"));
    DebtRegisterForm window(db.data(), s);
    // After the start date is set to 2026-05-01, the register holds the one pending row.
    window.fromBox()->setDate(QDate(2026, 5, 1));
    ASSERT_EQ(window.grid()->rowCount(), 1);
    QStringList listed;
    QString document;
    whenOpen<SettlementRegisterForm>([&](SettlementRegisterForm &settlements) {
        // Edit5 holds the document the opened register is filtered on; it is read inside the
        // handler, while the window exists.
        document = child<QLineEdit>(settlements, "Edit5")->text();
        for (int r = 0; r < settlements.grid()->rowCount(); ++r)
            listed << settlements.grid()->value(r, QStringLiteral("收款单编码")).toString();
    });
    doubleClickRow(window.grid(), 0);
    EXPECT_EQ(document, QStringLiteral("X9"));
    // Only SK9 is listed, because the register is opened on document X9.
    EXPECT_EQ(listed, QStringList{QStringLiteral("SK9")});
}

// Paying by member card approves the receipt: an operator without 审核单据 is refused before the card question.
TEST_F(SettlementWindowsTest, TheCardQuestionComesOnlyAfterTheApprovalRight)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X20260520080000"), QStringLiteral("YS1"), 100);
    // Member card 8801 holds 500 in 购物目的, and the value is checked at the end to be unchanged.
    db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,购物目的,邮编) values('8801','王会员',500,5)"));
    // Takes the approval right away from operator 001.
    db.exec(QStringLiteral("update 权限密码 set 审核单据='0' where 工号='001'"));
    SettlementEntryForm entry(db.data(), s);
    entry.show();
    entry.setParty(QStringLiteral("华联超市"));
    entry.LoadDebts();
    ASSERT_EQ(entry.grid()->rowCount(), 1);
    doubleClickRow(entry.grid(), 0);
    // Double-clicking the row shows Panel1, where the settlement is entered.
    ASSERT_TRUE(child<QWidget>(entry, "Panel1")->isVisible());
    // CheckBox1 turns on payment by card, and Edit5 then takes the card number.
    clickButton(entry, "CheckBox1");
    ASSERT_TRUE(child<QAbstractButton>(entry, "CheckBox1")->isChecked());
    child<QLineEdit>(entry, "Edit5")->setText(QStringLiteral("8801"));
    clickButton(entry, "Button1");
    // Any question that was raised is listed in the failure message.
    EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.last(), QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    // Still 0 settled and 100 owed: the refused settlement wrote nothing.
    EXPECT_EQ(debtState(s, QStringLiteral("X20260520080000")), QStringLiteral("0/100/未付清"));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 购物目的 from 会员")).toDouble(), 500);
}

namespace {
// Filled by captureWarning. It is a global because a Qt message handler is a plain function with
// no context argument.
QStringList captured; // warnings while a window is built
void captureWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only warnings are kept; other messages are dropped rather than passed on to the previous
    // handler.
    if (type == QtWarningMsg) captured << text;
}
} // namespace

// Each register shows its columns in its own order and number, and is built without a statement on a closed
// connection (its footers wait for its list).
TEST_F(SettlementWindowsTest, TheRegistersShowTheirColumnsInOrderAndRunNothingBeforeTheirList)
{
    const struct {
        SettlementSide side;
        QStringList shown;
    } cases[] = {
        {SettlementSide::Receipt,
         {"订单号", "处理单据", "客户名称", "应收款编码", "发生日期", "收款日期", "应收款", "去零头", "已收款", "欠款",
          "录入日期", "付清状态", "备注"}},
        {SettlementSide::Payment,
         {"订单号", "处理单据", "供应商", "应付款编码", "发生日期", "付款日期", "应付金额", "去零头", "已付金额",
          "还欠进货款", "录入日期", "付清状态", "备注", "发票号"}},
    };
    for (const auto &c : cases) {
        const SettlementSideInfo &s = side(c.side);
        SCOPED_TRACE(settlementSideWords(c.side).debtRegisterCaption.toString().toStdString());
        captured.clear();
        // The handler is installed only around the constructor, and the previous one is restored
        // straight after, so only the warnings raised while building the form are examined.
        const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
        DebtRegisterForm window(db.data(), s);
        qInstallMessageHandler(previous);
        for (const QString &w : std::as_const(captured))
            EXPECT_FALSE(w.contains(QStringLiteral("database not open"))) << w.toStdString();
        const QTableView *view = window.grid()->view();
        QStringList shown;
        // Walks the header in visual order, maps each position to its logical column and keeps the
        // titles of shown columns, so both moved and hidden columns are accounted for. Receipts
        // show 13 columns; payments show 14, with 发票号 last.
        for (int visual = 0; visual < view->model()->columnCount(); ++visual) {
            const int column = view->horizontalHeader()->logicalIndex(visual);
            if (!view->isColumnHidden(column)) shown << view->model()->headerData(column, Qt::Horizontal).toString();
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// Enter moves on through the boxes of the receipt and payment entry; in the amount box it moves to the confirm
// button, and only that button's Enter settles.
TEST_F(SettlementWindowsTest, EnterMovesOnAndTheAmountSettlesOnlyFromTheConfirmButton)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        SCOPED_TRACE(s.table.toString().toStdString());
        // Each side's row goes into that side's own debt table, so the second pass starts with no
        // settlements for its side.
        addDebt(s, QStringLiteral("华联超市"), QStringLiteral("D1"), QStringLiteral("YS1"), 100);
        SettlementEntryForm entry(db.data(), s);
        entry.show();
        entry.setParty(QStringLiteral("华联超市"));
        entry.LoadDebts();
        // The focus walk starts from dt2.
        userClick(child<QWidget>(entry, "dt2"));
        // Each Enter must move focus to the next name in this list, in order.
        for (const char *next : {"edit10", "edit1", "Edit3", "Edit9", "Edit8"}) {
            // A combo box with nothing chosen gets its first item through the Down key before
            // Enter is pressed.
            if (auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget()); list && list->currentIndex() < 0)
                QTest::keyClick(list, Qt::Key_Down); // the payment window chooses none: the first item
            typeIntoFocus(QStringLiteral("\n"));
            EXPECT_TRUE(child<QWidget>(entry, next)->hasFocus()) << next;
        }
        // SBO1BC prefills the amount and moves focus to Edit2.
        clickButton(entry, "SBO1BC");
        ASSERT_TRUE(child<QLineEdit>(entry, "Edit2")->hasFocus());
        // Typing 30 and pressing Enter moves focus to Button1 without settling yet.
        typeIntoFocus(QStringLiteral("30\n"));
        EXPECT_TRUE(child<QWidget>(entry, "Button1")->hasFocus());
        EXPECT_EQ(settlements(s), 0) << "Enter in the amount box settled at once";
        // Enter on the focused Button1 settles the 30, leaving 70 of 100 owed.
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_EQ(settlements(s), 1);
        EXPECT_EQ(debtState(s, QStringLiteral("D1")), QStringLiteral("30/70/未付清"));
    }
}

// Enter moves on through the boxes of the manual entry without saving; the receivables' save has no hint.
TEST_F(SettlementWindowsTest, EnterMovesThroughTheManualEntryAndSavesNothing)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        SCOPED_TRACE(s.debtTable.toString().toStdString());
        DebtEntryForm entry(db.data(), s);
        entry.show();
        // The save button's tooltip is the side's debtSaveHint, which is empty for receipts.
        EXPECT_EQ(child<QWidget>(entry, "SBO1BC")->toolTip(), settlementSideWords(which).debtSaveHint.toString());
        // The focus walk runs dt1, dt2, Edit1, Edit5 and then Edit8.
        userClick(child<QWidget>(entry, "dt1"));
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_TRUE(child<QWidget>(entry, "dt2")->hasFocus());
        typeIntoFocus(QStringLiteral("\n"));
        ASSERT_TRUE(child<QLineEdit>(entry, "Edit1")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("100\n"));
        ASSERT_TRUE(child<QLineEdit>(entry, "Edit5")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("10\n"));
        EXPECT_TRUE(child<QLineEdit>(entry, "Edit8")->hasFocus());
        // 100 less 10.
        EXPECT_EQ(child<QLineEdit>(entry, "Edit2")->text(), QStringLiteral("90"));
        // Enter in the last box saves nothing: the form stays open and the side's debt table stays
        // empty.
        typeIntoFocus(QStringLiteral("\n"));
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(db.count(s.debtTable.toString()), 0);
    }
    EXPECT_EQ(settlementSideWords(SettlementSide::Receipt).debtSaveHint, u"");
}

// Approving the selected receipts without 审核单据: the refusal titled 操作提示, nothing approved.
TEST_F(SettlementWindowsTest, TheApprovalRefusalIsTitledOperationHint)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addSettlement(s, QStringLiteral("华联超市"), QStringLiteral("SK1"), 100, QStringLiteral("X1"));
    db.exec(QStringLiteral("update 销售收款表 set 收款日期='2026-05-20'"));
    db.exec(QStringLiteral("update 权限密码 set 审核单据='0' where 工号='001'"));
    SettlementRegisterForm window(db.data(), s);
    window.show();
    ASSERT_EQ(window.grid()->rowCount(), 1);
    clickGridRows(window.grid(), {0});
    // Approves through the menu item N1 of TBO17C with the approval right removed.
    pickMenuItem(window, "TBO17C", child<QAction>(window, "N1"));
    ASSERT_EQ(prompts.last(), QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    // The refusal's title is read from titles, which is kept alongside the texts.
    EXPECT_EQ(prompts.titles.last(), QStringLiteral("操作提示"));
    EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1")), 0);
}

// Double-clicking a pending row opens the receipt register maximised.
TEST_F(SettlementWindowsTest, ThePendingRowsRegisterOpensMaximised)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X9"), QStringLiteral("YS9"), 100, 100, 0,
            QStringLiteral("正待审核"));
    db.exec(QStringLiteral("update 销售应收款表 set 发生日期='2026-05-20'"));
    DebtRegisterForm window(db.data(), s);
    window.show();
    ASSERT_EQ(window.grid()->rowCount(), 1);
    bool maximised = false, opened = false;
    whenOpen<SettlementRegisterForm>([&](SettlementRegisterForm &settlements) {
        opened = true;
        // The window state is read when the window opens, inside the handler.
        maximised = settlements.windowState().testFlag(Qt::WindowMaximized);
    });
    doubleClickRow(window.grid(), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(maximised);
}

// A negative rest owed is put into the amount box with its minus: its digits can be edited (a minus cannot be
// typed), and what the user made of it is checked against the rest owed; the rest owed itself settles the row.
TEST_F(SettlementWindowsTest, APrefilledNegativeAmountCanBeEditedAndIsCheckedAsTyped)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        SCOPED_TRACE(s.table.toString().toStdString());
        // A debt of -50, whose prefilled amount keeps its minus sign.
        addDebt(s, QStringLiteral("华联超市"), QStringLiteral("R1"), QStringLiteral("YS1"), -50);
        SettlementEntryForm entry(db.data(), s);
        listWithFirstMethodAndAccount(entry);
        doubleClickRow(entry.grid(), 0);
        auto *amount = child<QLineEdit>(entry, "Edit2");
        ASSERT_TRUE(amount->hasFocus());
        EXPECT_EQ(amount->text(), QStringLiteral("-50"));
        // keys typed at the end of the box, then Enter (to the confirm button) and Enter there
        const auto typeAtEnd = [&](const QString &keys) {
            userClick(amount);
            QTest::keyClick(amount, Qt::Key_End);
            for (const QChar key : keys)
                if (key == QLatin1Char('<'))
                    QTest::keyClick(amount, Qt::Key_Backspace);
                else
                    QTest::keyClick(amount, char(key.unicode()));
        };
        // Typing 0 turns -50 into -500, which goes beyond the rest owed. Enter to the button and
        // Enter there get it refused with negativeRefused.
        typeAtEnd(QStringLiteral("0"));
        EXPECT_EQ(amount->text(), QStringLiteral("-500"));
        typeIntoFocus(QStringLiteral("\n\n"));
        EXPECT_EQ(prompts.last(), s.negativeRefused.toString());
        // Two Backspaces leave -5, and the typed minus is not accepted, so the box keeps -5. That
        // is less than the rest owed and is refused with amountRefused.
        typeAtEnd(QStringLiteral("<<-"));
        EXPECT_EQ(amount->text(), QStringLiteral("-5")) << "a minus was typed";
        typeIntoFocus(QStringLiteral("\n\n"));
        EXPECT_EQ(prompts.last(), s.amountRefused.toString());
        EXPECT_EQ(settlements(s), 0);
        // Typing 0 gives -50 again, equal to the rest owed, which settles: one settlement of -50,
        // and the row reads -50 settled, 0 owed, 正待审核.
        typeAtEnd(QStringLiteral("0"));
        typeIntoFocus(QStringLiteral("\n\n"));
        EXPECT_EQ(settlements(s, QStringLiteral("%1=-50").arg(c(s.amountColumn))), 1);
        EXPECT_EQ(debtState(s, QStringLiteral("R1")), QStringLiteral("-50/0/正待审核"));
    }
}

// A row changed or settled in another window since the entry listed it: the settlement is refused in words, the
// party's open rows are listed again, and the row chosen again settles as it now stands.
TEST_F(SettlementWindowsTest, AStaleRowIsRefusedThenListedAgainAndSettlesWhenChosenAgain)
{
    // Each case names what another window did to D1, the refusal expected, the number of rows
    // listed afterwards, and which document the second choice of row 0 settles together with its
    // resulting state.
    const struct {
        const char *name;
        const char *elsewhere; // what another window did to D1
        const char *refusal;
        int rowsAfter;
        const char *settled; // the document the second choice of row 0 settles, and its state after
        const char *state;
    } cases[] = {
        {"part paid", "%1=30,%2=70", "此单位的欠款已经变动，请重新选择!", 2, "D1", "100/0/正待审核"},
        {"paid in full", "%1=100,%2=0,付清状态='正待审核'", "所选欠款已不是未付清状态，请重新选择!", 1, "D2",
         "50/0/正待审核"},
    };
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment})
        for (const auto &k : cases) {
            const SettlementSideInfo &s = side(which);
            SCOPED_TRACE(s.table.toString().toStdString() + " " + k.name);
            // Both tables are emptied so that every side and case starts from the same two rows.
            db.exec(QStringLiteral("delete from %1").arg(c(s.debtTable)));
            db.exec(QStringLiteral("delete from %1").arg(c(s.table)));
            addDebt(s, QStringLiteral("华联超市"), QStringLiteral("D1"), QStringLiteral("YS1"), 100);
            addDebt(s, QStringLiteral("华联超市"), QStringLiteral("D2"), QStringLiteral("YS2"), 50);
            SettlementEntryForm entry(db.data(), s);
            listWithFirstMethodAndAccount(entry);
            ASSERT_EQ(entry.grid()->rowCount(), 2);
            // Simulates another window's change, made directly on the table after the entry listed
            // its rows; %1 and %2 become the side's settled and owed columns. The part paid case
            // sets 30 and 70. The paid in full case sets 100 and 0 and the state 正待审核.
            db.exec(QStringLiteral("update %1 set %2 where 处理单据='D1'")
                        .arg(c(s.debtTable), QString::fromUtf8(k.elsewhere).arg(c(s.settledColumn), c(s.owedColumn))));

            doubleClickRow(entry.grid(), 0);
            // The entry still offers D1's 100 as it was when listed.
            ASSERT_EQ(child<QLineEdit>(entry, "Edit2")->text(), QStringLiteral("100"));
            clickButton(entry, "Button1");
            EXPECT_EQ(prompts.last(), QString::fromUtf8(k.refusal));
            EXPECT_EQ(settlements(s), 0);
            EXPECT_FALSE(child<QWidget>(entry, "Panel1")->isVisible());
            // After relisting, the part paid case keeps D1 open with 70 owed, so 2 rows remain.
            // The paid in full case leaves only D2, so 1 row remains.
            ASSERT_EQ(entry.grid()->rowCount(), k.rowsAfter);

            // The second choice of row 0 settles the row as it now stands. D1's 70 on top of the
            // earlier 30 gives 100/0, and D2's 50 gives 50/0. A full settlement that is not yet
            // approved reads 正待审核.
            doubleClickRow(entry.grid(), 0);
            clickButton(entry, "Button1");
            EXPECT_EQ(settlements(s), 1) << prompts.last().toStdString();
            EXPECT_EQ(debtState(s, QString::fromUtf8(k.settled)), QString::fromUtf8(k.state));
        }
}
