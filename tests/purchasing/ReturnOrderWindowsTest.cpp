/*
 * Drives the purchasing windows (return, receipt, order and menu order, with their lookups)
 * through their toolbar buttons against a test database, then reads the stock, payable and order
 * tables back with SQL. Each test starts from a fixture that holds one supplier, one product, one
 * location and a signed-in operator. A fixed clock makes new document numbers predictable, and
 * scripted prompts record every message and answer each question from a preset list. A typical
 * path is new, fillDocument, save, then approve or reverse, and the effects are checked after each
 * step. Other tests cover the single modeless menu window, a save blocked by a second connection's
 * lock, the back-office lock screen, supplier lists while typing, and toolbar hints.
 */
#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseOrderLookup.h"
#include "purchasing/windows/PurchaseOrderMenuForm.h"
#include "purchasing/windows/PurchaseOrderMenuLookup.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnForm.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/PasswordHash.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/MainWindow.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/SingleModelessWindow.h"
#include "foundation/windows/operators/LockScreenDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using G = DocumentLineGrid;

// A supplier, product S1 in 个 at 2.50 and one location; the operator holds the purchasing rights.
class ReturnOrderWindows : public ::testing::Test {
  protected:
    // Creates operator 001 with five rights, named as they stand, and makes that operator the
    // logged-in user at 一号仓库 through the shared loginState, which TearDown resets.
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("采购进货开票"),
                        QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        loginState().LoginLocation = QStringLiteral("一号仓库");
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')"));
        // The product is added with price 2.5. The update that follows sets every product's 单位 to
        // 个, so the stored unit agrees with the 个 that fillDocument writes into each line.
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1个"), QStringLiteral("个"));
        db.exec(QStringLiteral("update 商品 set 单位='个'"));
        db.addLocation(QStringLiteral("一号仓库"));
    }
    // loginState is global state shared by every test, so it is reset to a default LoginState to
    // keep one test's operator from leaking into the next.
    void TearDown() override { loginState() = LoginState(); }

    void fillDocument(TDocumentEntryForm &window, double quantity)
    {
        window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("丰收粮油"));
        window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("GYS1"));
        G *grid = window.lineGrid();
        grid->setCell(0, G::Code, QStringLiteral("S1"));
        grid->setCell(0, G::Unit, QStringLiteral("个"));
        grid->setCell(0, G::Quantity, QString::number(quantity));
        grid->setCell(0, G::Location, QStringLiteral("一号仓库"));
        grid->setCell(0, G::Discount, QStringLiteral("1"));
        grid->setCell(0, G::Price, QStringLiteral("2.5"));
        grid->setCell(0, G::Name, QStringLiteral("可乐"));
    }
    // Reads S1's on-hand quantity from 库存, which is the figure that approvals and reversals move
    // in these tests.
    double stock() { return db.value(QStringLiteral("select 数量 from 库存 where 编码='S1'")).toDouble(); }

    // Members are built in declaration order, so db must come before engine and orders, which take
    // db.data() at construction.
    TestDatabase db;
    // With time frozen at 09:30:00, each new number is a prefix followed by this instant's digits,
    // which is why the CH…, GJ… and G… numbers asserted below are exact.
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    // A test sets answers before a question is expected; saw() and last() read back the messages
    // the windows showed.
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    // Order documents go through OrderDocumentActions, which shares the engine used by receipts
    // and returns.
    inventory::OrderDocumentActions orders{db.data(), engine};
};

// Keeps a picture of the widget at a fixed 1180×620 size under the given name.
void grab(QWidget &w, const char *name)
{
    keepPicture(&w, QString::fromLatin1(name), {1180, 620});
}

TEST_F(ReturnOrderWindows, AReturnIsEnteredSavedAndApprovedOutOfStockWithANegativePayable)
{
    purchasing::PurchaseReturnForm window(db.data(), engine);
    // TBO5B starts a new return (its hint reads 新增采购退货单), numbered from the fixed clock.
    clickButton(window, "TBO5B");
    EXPECT_EQ(window.currentNumber(), QStringLiteral("CH20260520093000"));
    fillDocument(window, 4);
    clickButton(window, "SBO1BC");
    // A save that succeeds leaves editing mode. On failure, the last prompt is printed to show
    // why.
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("退货子"), QStringLiteral("单号='CH20260520093000' and 数量=4")), 1);
    grab(window, "PurchaseReturnForm");

    // The single true answers the approval question checked below, confirming it.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.saw(QStringLiteral("应付款已生成!审核成功."))) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.saw(QStringLiteral("审核单据后不能再修改数据,您确实要审核单据吗？")));
    // Stock starts at 0 and the return takes 4 away, giving −4.
    EXPECT_DOUBLE_EQ(stock(), -4); // more than the stock on hand: approved all the same
    // 4 × 2.5 = 10 is owed back by the supplier, so the payable stands at −10.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 还欠进货款 from 采购应付款表")).toDouble(), -10);
}

TEST_F(ReturnOrderWindows, TheReceiptLookupReturnsAWholeReceiptIntoTheReturnWindow)
{
    purchasing::PurchaseReceiptForm receipts(db.data(), engine);
    clickButton(receipts, "TBO5B");
    fillDocument(receipts, 6);
    clickButton(receipts, "SBO1BC");
    const QString receipt = receipts.currentNumber();
    // The receipt is approved through the engine directly, bringing stock to 6 before the return
    // starts.
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkPurchaseReceipt), receipt, signedInOperator()).ok());
    // Moves the clock on, so the return made next is not stamped with the receipt's instant.
    clock.advance(1);

    purchasing::PurchaseReturnForm window(db.data(), engine);
    // In WholeReturn mode the lookup lists approved receipts and hands a chosen one, with all its
    // lines, to the return window given as its target.
    purchasing::PurchaseReceiptLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::WholeReturn, &window);
    lookup.queryApprovedClicked();
    ASSERT_EQ(lookup.currentNumber(), receipt);
    // RzButton3 hands the receipt over; the return window must then be editing a new CH document
    // holding the receipt's line.
    clickButton(lookup, "RzButton3");
    ASSERT_TRUE(window.isEditing());
    EXPECT_TRUE(window.currentNumber().startsWith(QStringLiteral("CH")));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("S1"));
    clickButton(window, "SBO1BC");
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    // The 6 received and the 6 returned cancel out in stock, and the two documents' 应付金额 sum to
    // zero.
    EXPECT_DOUBLE_EQ(stock(), 0);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select sum(应付金额) from 采购应付款表")).toDouble(), 0);

    // the return lookup lists it approved and hands it back for reversal
    purchasing::PurchaseReturnLookup returns(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    returns.queryClicked();
    ASSERT_EQ(returns.currentNumber(), window.currentNumber());
    // An approved return shows its BitBtn4 as 反审核, so clicking it hands the return back to the
    // window for reversal.
    EXPECT_EQ(returns.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->text(), QStringLiteral("反审核"));
    grab(returns, "PurchaseReturnLookup");
    clickButton(returns, "BitBtn4");
    prompts.answers = {true};
    // TBO88C reverses the approval (its hint says stock rises again), and the confirming true lets
    // it through, restoring stock to 6.
    clickButton(window, "TBO88C");
    EXPECT_TRUE(prompts.saw(QStringLiteral("反审核成功!")));
    EXPECT_DOUBLE_EQ(stock(), 6);
}

TEST_F(ReturnOrderWindows, AnOrderIsSavedApprovedAndImportedIntoAReceipt)
{
    purchasing::PurchaseOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    // Orders take the GJ prefix on the same clock digits.
    EXPECT_EQ(window.currentNumber(), QStringLiteral("GJ20260520093000"));
    fillDocument(window, 8);
    // A value in Free9 is set here to be checked later on the receipt imported from this order.
    window.lineGrid()->setCell(0, G::Free9, QStringLiteral("加急"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    grab(window, "PurchaseOrderForm");
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.last(), QStringLiteral("审核成功."));
    // Approving an order marks it approved but leaves it 未完成, and stock stays at 0 because an
    // order moves no goods.
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("审核标志=1 and 完成标志='未完成'")), 1);
    EXPECT_DOUBLE_EQ(stock(), 0);

    purchasing::PurchaseReceiptForm receipt(db.data(), engine);
    // The callback runs when the lookup dialog that importOrder opens appears. It checks that
    // exactly one approved order is listed and then clicks RzButton5 to import it.
    whenOpen([](QDialog &lookup) {
        auto *heads = lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(heads->rowCount(), 1);
        grab(lookup, "PurchaseOrderLookup-import");
        lookup.findChild<QAbstractButton *>(QStringLiteral("RzButton5"))->click();
    });
    receipt.importOrder();
    ASSERT_TRUE(receipt.isEditing());
    // The receipt's Edit1 holds the order's number, and the Free9 value travels with the line.
    EXPECT_EQ(receipt.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("GJ20260520093000"));
    EXPECT_EQ(receipt.lineGrid()->cell(0, G::Free9), QStringLiteral("加急"));
    clickButton(receipt, "SBO1BC");
    prompts.answers = {true};
    clickButton(receipt, "TBO17C");
    EXPECT_DOUBLE_EQ(stock(), 8);
    // Approving the receipt adds the 8 to stock and turns the order to 已完成.
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("审核标志=1 and 完成标志='已完成'")), 1);
}

QStringList loggedMessages;
// Collects each Qt log message, so the test can find the driver's reason for a refused save.
void keepLoggedMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages << message;
}

// The order window while another program holds the set's lock: run on both engines, the lock timeout being the
// server's.
class OrderSaveKeptWaiting : public ReturnOrderWindows {};

// A save kept waiting by another program's lock until the lock timeout says so in words alone; the driver's reason
// (the server's English) goes to the program's message log.
TEST_F(OrderSaveKeptWaiting, IsSaidInWordsAloneAndGoesThroughOnceTheLockIsGone)
{
    purchasing::PurchaseOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 8);
    // A second connection to the same database holds the lock. A server takes an exclusive table
    // lock inside a transaction, and otherwise begin immediate takes the write lock.
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    if (other.dialect().isServer()) {
        ASSERT_TRUE(other.run(QStringLiteral("begin")).ok());
        ASSERT_TRUE(other.run(QStringLiteral("lock table 采购订单主 in exclusive mode")).ok());
    } else {
        ASSERT_TRUE(other.run(QStringLiteral("begin immediate")).ok());
    }
    // A short lock timeout makes the blocked save give up quickly instead of waiting.
    ASSERT_TRUE(db.data().setLockTimeout(200).ok());
    loggedMessages.clear();
    // The handler is installed only around the save click and then restored, so just that save's
    // messages are captured.
    const QtMessageHandler previous = qInstallMessageHandler(keepLoggedMessage);
    clickButton(window, "SBO1BC");
    qInstallMessageHandler(previous);
    // Releasing the lock before the checks lets the second save below go through.
    ASSERT_TRUE(other.run(QStringLiteral("rollback")).ok());
    // A refused save keeps the window editing and writes no 采购订单主 row, while the user sees only
    // the Chinese busy message.
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(db.count(QStringLiteral("采购订单主")), 0);
    EXPECT_EQ(prompts.last(), QStringLiteral("数据库正忙，请稍后再试!")) << prompts.last().toStdString();
    // the driver's reason ("database is locked", "canceling statement due to lock timeout") is logged
    const QString logged = loggedMessages.join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("数据库正忙")) && logged.contains(QLatin1String("lock")))
        << logged.toStdString();

    clickButton(window, "SBO1BC"); // and the same save goes through once the lock is gone
    EXPECT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("采购订单主")), 1);
}

TEST_F(ReturnOrderWindows, TheMenuOrderWindowIsSingleKeepsItsDeliveryDateAndRefusesAStaleSave)
{
    // showSingleModelessWindow sets this flag to "1" while the window exists and back to "0" once
    // it is gone.
    QString flag = QStringLiteral("0");
    int made = 0;
    const auto make = [&]() -> QWidget * {
        ++made;
        return new purchasing::PurchaseOrderMenuForm(db.data(), orders);
    };
    // The second call with the same key returns the existing window, so make runs once.
    QPointer<QWidget> first = showSingleModelessWindow(QStringLiteral("Tfrm_cggl_modi"), flag, make);
    QWidget *second = showSingleModelessWindow(QStringLiteral("Tfrm_cggl_modi"), flag, make);
    EXPECT_EQ(first.data(), second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(flag, QStringLiteral("1"));
    auto &window = *static_cast<purchasing::PurchaseOrderMenuForm *>(first.data());
    EXPECT_FALSE(window.isModal());
    // speed buttons: a glyph and a hint, no caption
    for (const char *name : {"TBO5B", "SBO1BC", "TBO17C"}) {
        auto *b = window.findChild<QToolButton *>(QString::fromLatin1(name));
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
    }

    clickButton(window, "TBO5B");
    EXPECT_EQ(window.currentNumber(), QStringLiteral("G20260520093000"));
    // The delivery date entered here must be stored in the order head's 交货日期.
    window.deliveryDateBox()->setDate(QDate(2026, 6, 1));
    fillDocument(window, 3);
    EXPECT_EQ(window.lineGrid()->cell(0, G::Location), QStringLiteral("一号仓库"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("单号=? and 交货日期='2026-06-01'"), {number}), 1);
    grab(window, "PurchaseOrderMenuForm");

    // the menu lookup shows the order in the window without starting a change
    {
        // The lookup sits in its own scope so it is destroyed before the change below starts.
        purchasing::PurchaseOrderMenuLookup lookup(db.data(), orders, &window);
        lookup.queryClicked();
        ASSERT_EQ(lookup.currentNumber(), number);
        grab(lookup, "PurchaseOrderMenuLookup");
        // BitBtn3 is hidden in the menu lookup, and BitBtn5 shows the order in the window without
        // entering editing.
        EXPECT_TRUE(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn3"))->isHidden()); // no statement
        clickButton(lookup, "BitBtn5");
        EXPECT_FALSE(window.isEditing());
        EXPECT_EQ(window.currentNumber(), number);
    }

    // a change started, the order approved elsewhere meanwhile: the save is refused in words
    clickButton(window, "TBO18C");
    ASSERT_TRUE(window.isEditing());
    // The order is approved behind the window's back, so its open change is now stale.
    ASSERT_TRUE(orders.approve(documentKind(TDocumentKind::dkPurchaseOrder), number, signedInOperator()).ok());
    window.lineGrid()->setCell(0, G::Quantity, QStringLiteral("9"));
    clickButton(window, "SBO1BC");
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("此订单已经被审核或已经完成业务,不能保存修改!")))
        << prompts.last().toStdString();
    EXPECT_TRUE(window.isEditing());
    // The refused save keeps the window editing and the stored quantity at 3 rather than the 9
    // just entered.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 件数量 from 采购订单子 where 单号=?"), {number}).toDouble(), 3);
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("单号=? and 审核标志=1"), {number}), 1);

    // SBO2BC abandons the change before the window is closed.
    clickButton(window, "SBO2BC");
    window.close();
    // Running pending deferred deletes lets the closed window be destroyed, after which the
    // QPointer is null, the flag is "0" and the key no longer finds a window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(flag, QStringLiteral("0"));
    EXPECT_EQ(singleModelessWindow(QStringLiteral("Tfrm_cggl_modi")), nullptr);
}

TEST_F(ReturnOrderWindows, AnOrdersSecondRemarkIsFreeTextStoredAsTheLinesDate)
{
    // The product gets a production date, to show it is not copied into the order line.
    db.exec(QStringLiteral("update 商品 set 生产日期='2026-01-01' where 编码='S1'"));
    purchasing::PurchaseOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    G *grid = window.lineGrid();
    grid->setCell(0, G::Code, QStringLiteral("S1"));
    // Emits by hand the signal the grid sends when a code is entered, which fills in the product
    // name.
    emit grid->codeEntered(0, QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("可乐"));
    EXPECT_EQ(grid->cell(0, G::Free10), QString()); // the product's date is not copied
    QStyleOptionViewItem option;
    // The editor for Free10 must not be a date editor, so free text can be typed; unique_ptr
    // deletes the created editor.
    std::unique_ptr<QWidget> editor(
        grid->itemDelegate()->createEditor(grid->viewport(), option, grid->model()->index(0, G::Free10)));
    EXPECT_EQ(qobject_cast<QDateEdit *>(editor.get()), nullptr);
    fillDocument(window, 2);
    grid->setCell(0, G::Free10, QStringLiteral("整箱发货"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    // The free text is stored as-is in the order line's 生产日期 column.
    EXPECT_EQ(db.value(QStringLiteral("select 生产日期 from 采购订单子")).toString(), QStringLiteral("整箱发货"));
}

TEST_F(ReturnOrderWindows, TheMenuOrderWindowApprovesAfterItsQuestionWithoutAMessage)
{
    purchasing::PurchaseOrderMenuForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 2);
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    clickButton(window, "TBO17C");
    // Approval asks the forced-approval question for an order not yet done, approves it, and shows
    // no 审核成功! message.
    EXPECT_TRUE(prompts.saw(QStringLiteral("此订单还没有完成,您确实要强制审核单据吗？")));
    EXPECT_FALSE(prompts.saw(QStringLiteral("审核成功!")));
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("单号=? and 审核标志=1"), {number}), 1);
}

// The order's hidden 货位, which no list of the receipt offers, goes into the receipt made from it.
TEST_F(ReturnOrderWindows, AnOrderImportedIntoAReceiptKeepsItsLocation)
{
    // Builds and saves an order directly. Its head 货位 门店仓库 differs from the line's 一号仓库, so the
    // test can see which one the receipt takes.
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkPurchaseOrder);
    DocumentRecord order;
    order.head.number = orders.newNumber(kind);
    order.head.partyCode = QStringLiteral("GYS1");
    order.head.partyName = QStringLiteral("丰收粮油");
    order.head.location = QStringLiteral("门店仓库");
    order.head.date = QStringLiteral("2026-05-20");
    DocumentLine l;
    l.productCode = QStringLiteral("S1");
    l.enteredUnit = QStringLiteral("个");
    l.enteredQuantity = 4;
    l.enteredPrice = 2.5;
    l.location = QStringLiteral("一号仓库");
    order.lines << l;
    const Result<QString> number = orders.save(kind, order, SaveMode::New, signedInOperator());
    ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
    ASSERT_TRUE(orders.approve(kind, *number, signedInOperator()).ok());

    purchasing::PurchaseReceiptForm receipt(db.data(), engine);
    // The lookup lists only this approved order, so RzButton5 imports it.
    whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton5"); });
    receipt.importOrder();
    ASSERT_TRUE(receipt.isEditing());
    const QString made = receipt.currentNumber();
    clickButton(receipt, "SBO1BC");
    ASSERT_FALSE(receipt.isEditing()) << prompts.last().toStdString();
    // The saved receipt's head 货位 is the order's head location, not the line's.
    EXPECT_EQ(db.value(QStringLiteral("select 货位 from 进货主 where 单号=?"), {made}).toString(),
              QStringLiteral("门店仓库"));
}

// 导入>> of the order lookup: the receipt's lines end in a spare row reading 0.00 in its number columns; the
// lookup lists the order without the menu order window's delivery date and completion.
TEST_F(ReturnOrderWindows, AnOrderImportedByItsLookupEndsInASpareRowOfZeros)
{
    purchasing::PurchaseOrderForm order(db.data(), orders);
    clickButton(order, "TBO5B");
    fillDocument(order, 8);
    clickButton(order, "SBO1BC");
    ASSERT_FALSE(order.isEditing()) << prompts.last().toStdString();
    ASSERT_TRUE(orders.approve(order.kind(), order.currentNumber(), signedInOperator()).ok());

    purchasing::PurchaseReceiptForm receipt(db.data(), engine);
    whenOpen([](QDialog &lookup) {
        // The import lookup's visible columns must leave out the delivery date and completion
        // columns.
        const QStringList titles = shownColumnTitles(lookup, "DBGrid1");
        EXPECT_FALSE(titles.contains("交货日期")) << titles.join(' ').toStdString();
        EXPECT_FALSE(titles.contains("完成标志")) << titles.join(' ').toStdString();
        clickButton(lookup, "RzButton5");
    });
    receipt.importOrder();
    ASSERT_TRUE(receipt.isEditing());
    G *grid = receipt.lineGrid();
    // The imported order has one line, and the grid adds a spare second row with empty code and
    // 0.00 in quantity, discount, price and amount.
    ASSERT_EQ(grid->lineCount(), 2);
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
    for (int column : {G::Quantity, G::Discount, G::Price, G::Amount})
        EXPECT_EQ(grid->cell(1, column), QStringLiteral("0.00")) << column;
    EXPECT_EQ(grid->cell(1, G::Code), QString());
}

// 修改 in the order lookup with nothing to hand over says so, keeps the lookup open and leaves the order window's
// 修改 disabled.
TEST_F(ReturnOrderWindows, AFailedHandOverDisablesTheOrderWindowsChange)
{
    purchasing::PurchaseOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 3);
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    // After a save, the change button TBO18C is enabled, which is the state the failed hand-over
    // must undo.
    auto *change = window.findChild<QToolButton *>(QStringLiteral("TBO18C"));
    ASSERT_TRUE(change->isEnabled());
    bool stayedOpen = false;
    // Searches for a number that matches nothing, then presses BitBtn5. Visibility is read while
    // the dialog is still open, to check it stays up after the message.
    whenOpen([this, &stayedOpen](QDialog &lookup) {
        userClick(lookup.findChild<QLineEdit *>(QStringLiteral("Edit1")));
        typeIntoFocus(QStringLiteral("NOSUCH"));
        clickButton(lookup, "BitBtn5");
        EXPECT_EQ(prompts.last(), QStringLiteral("当前无单据可修改或审核"));
        stayedOpen = lookup.isVisible();
    });
    // TBO7B opens the order lookup (its hint reads 查询以往的采购订单明细).
    clickButton(window, "TBO7B");
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(window.isEditing());
    EXPECT_FALSE(change->isEnabled());
}

} // namespace

// Locking the back office leaves a document window opened before it on the screen, but while the lock stands
// no click reaches it (保存 included); after the unlock it works again.
TEST_F(ReturnOrderWindows, WhileLockedAnOpenDocumentWindowTakesNoClick)
{
    // Stores the hash of "secret" for operator 001, so the lock screen can be unlocked with it
    // below.
    db.exec(QStringLiteral("update 权限密码 set 密码=? where 工号='001'"),
            {hashPassword(QStringLiteral("secret")).value()});
    // The main window reads the open account set, so one is set here and cleared at the end of the
    // test.
    openAccountSet() = OpenAccountSet{QStringLiteral("测试账套"), QStringLiteral("ZT009"), db.folder()};
    foundation::MainWindow main(db.data());
    purchasing::PurchaseOrderMenuForm window(db.data(), orders);
    window.show();
    clickButton(window, "TBO5B"); // 新增, before the lock
    ASSERT_TRUE(window.isEditing());
    fillDocument(window, 3);

    // N31 is the main window's lock entry, and triggering it shows a lock screen among the
    // top-level widgets.
    QAction *lockEntry = main.findChild<QAction *>(QStringLiteral("N31")); // 其它功能 → 系统锁定
    ASSERT_NE(lockEntry, nullptr);
    lockEntry->trigger();
    QPointer<foundation::LockScreenDialog> lock; // the unlocked screen deletes itself
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<foundation::LockScreenDialog *>(w); l && l->isVisible()) lock = l;
    ASSERT_FALSE(lock.isNull());
    // Each click (save, abandon, save) must leave the window editing with no order written while
    // the lock stands.
    for (const char *button : {"SBO1BC", "SBO2BC", "SBO1BC"}) { // 保存, 放弃, 保存
        SCOPED_TRACE(button);
        clickButton(window, button);
        EXPECT_TRUE(window.isEditing());
        EXPECT_EQ(db.count(QStringLiteral("采购订单主")), 0);
    }
    // Escape while locked must not close the document window.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());

    // Entering the right password and pressing SpeedButton1 unlocks; the screen may delete itself,
    // hence the null-or-hidden check.
    lock->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("secret"));
    clickButton(*lock, "SpeedButton1");
    ASSERT_TRUE(lock.isNull() || !lock->isVisible());
    // Once unlocked, the same save goes through and writes one order.
    clickButton(window, "SBO1BC");
    EXPECT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("采购订单主")), 1);
    main.hide();
    openAccountSet() = OpenAccountSet{};
}

// The order window lists suppliers while the name is typed; the menu's order window waits for Enter. Its 新增
// clears 附加说明 and keeps the delivery date shown.
TEST_F(ReturnOrderWindows, TheMenuOrderWindowsSupplierListWaitsForEnterAndItsNewClearsTheNote)
{
    // A second supplier starting with 丰 makes the typed character match two suppliers.
    db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS2','丰盛食品')"));
    purchasing::PurchaseOrderForm orderWindow(db.data(), orders);
    purchasing::PurchaseOrderMenuForm menuWindow(db.data(), orders);
    const struct {
        const char *name;
        TDocumentEntryForm *window;
        bool listWhileTyping;
    } cases[] = {{"order window", &orderWindow, true}, {"menu order window", &menuWindow, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        clickButton(*c.window, "TBO5B");
        auto *party = c.window->findChild<QLineEdit *>(QStringLiteral("Edit3"));
        auto *list = c.window->findChild<QFrame *>(QStringLiteral("Panel2"));
        party->setFocus();
        QInputMethodEvent typed; // Chinese comes through the input method
        typed.setCommitString(QStringLiteral("丰"));
        QCoreApplication::sendEvent(party, &typed);
        EXPECT_EQ(list->isVisible(), c.listWhileTyping);
        QTest::keyClick(party, Qt::Key_Return); // two suppliers match: the list opens
        EXPECT_TRUE(list->isVisible());
        // Each case abandons its new document and hides the window, so the next case and the note
        // check start clean.
        clickButton(*c.window, "SBO2BC");
        c.window->hide();
    }

    menuWindow.show();
    clickButton(menuWindow, "TBO5B");
    menuWindow.deliveryDateBox()->setDate(QDate(2026, 6, 1));
    fillDocument(menuWindow, 2);
    auto *note = menuWindow.findChild<QLineEdit *>(QStringLiteral("Edit14"));
    note->setFocus();
    // The note is typed key by key, as a user would type it.
    QTest::keyClicks(note, QStringLiteral("urgent"));
    clickButton(menuWindow, "SBO1BC");
    ASSERT_FALSE(menuWindow.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("附加说明='urgent'")), 1);
    // A second 新增 empties the note but keeps the delivery date last chosen.
    clickButton(menuWindow, "TBO5B");
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_EQ(menuWindow.deliveryDateBox()->date(), QDate(2026, 6, 1));
}

// A return line chosen by its code takes no production date along: the return stores none.
TEST_F(ReturnOrderWindows, AReturnStoresNoProductionDate)
{
    db.exec(QStringLiteral("update 商品 set 生产日期='2026-01-01' where 编码='S1'"));
    purchasing::PurchaseReturnForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    fillDocument(window, 4);
    G *grid = window.lineGrid();
    grid->setFocus();
    grid->setCurrentCell(0, G::Code);
    QTest::keyClick(grid, Qt::Key_Delete); // the row cleared, then its code typed again
    // Typing 'S' opens the cell editor, which then has focus and receives the rest of the code.
    QTest::keyClick(grid, 'S');
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); // the open cell editor
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1"));
    // Return commits S1, which fills the line's name from the product.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("可乐"));
    // Delete cleared the whole row, so the quantity is entered again.
    grid->setCell(0, G::Quantity, QStringLiteral("4"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("退货子"), QStringLiteral("数量=4")), 1);
    // Although the product has a production date, the saved return line has neither production
    // date nor shelf life.
    EXPECT_EQ(db.count(QStringLiteral("退货子"), QStringLiteral("coalesce(生产日期,'')='' and coalesce(保质期,'')=''")),
              1);
}

// Every toolbar button of the return and the order window carries its hint.
TEST_F(ReturnOrderWindows, TheReturnAndOrderToolbarsCarryTheirHints)
{
    purchasing::PurchaseReturnForm returnWindow(db.data(), engine);
    purchasing::PurchaseOrderForm orderWindow(db.data(), orders);
    const struct {
        QWidget *window;
        const char *button;
        const char *hint;
    } cases[] = {
        {&returnWindow, "TBO6B", "关闭窗体(F10)..."},
        {&returnWindow, "TBO5B", "新增采购退货单"},
        {&returnWindow, "TBO18C", "修改当前退货单据"},
        {&returnWindow, "SBO1BC", "保存当前编辑的退货单"},
        {&returnWindow, "SBO2BC", "放弃新增或修改(F6)..."},
        {&returnWindow, "TBO19C", "删除当前单据"},
        {&returnWindow, "SBO1BC9", "表格增加一行"},
        {&returnWindow, "SBO1BC10", "删除当前表格数据"},
        {&returnWindow, "TBO16C", "打印当前单据"},
        {&returnWindow, "TBO7B", "查询历史退货单"},
        {&returnWindow, "TBO17C", "审核退货单后，库存将减少数量"},
        {&returnWindow, "TBO88C", "返审退货单后库存将增加数量"},
        {&returnWindow, "ToolButton3", "更多功能点这下拉菜单"},
        {&orderWindow, "TBO6B", "关闭窗体"},
        {&orderWindow, "TBO5B", "新增一张采购订单"},
        {&orderWindow, "TBO18C", "修改当前采购订单"},
        {&orderWindow, "SBO1BC", "保存当前编辑的采购订单"},
        {&orderWindow, "SBO2BC", "放弃新增或修改"},
        {&orderWindow, "TBO19C", "删除当前采购订单"},
        {&orderWindow, "SBO1BC9", "表格增加一行"},
        {&orderWindow, "SBO1BC10", "删除表格当前行数据"},
        {&orderWindow, "TBO16C", "打印当前单据"},
        {&orderWindow, "TBO7B", "查询以往的采购订单明细"},
        {&orderWindow, "TBO17C", "审核采购订单后,进货管理可以将审核的订单直接导入为进货单"},
        {&orderWindow, "TBO88C", "如果已经导入进货单完成的采购订单将不能反审"},
        {&orderWindow, "TBO1B", "移动到首张未审核的单据"},
        {&orderWindow, "TBO2B", "移动到上一张未审核单据"},
        {&orderWindow, "TBO3B", "移动到下一张未审核单据"},
        {&orderWindow, "TBO4B", "移动到最后一张未审核单据"},
    };
    // ASSERT_NE stops the test at the first missing button. Hints are compared as UTF-8, the
    // encoding of these literals.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        auto *b = c.window->findChild<QToolButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
    }
}
