/*
 * Drives the customer order menu window through its full life with prompts answered by the
 * fixture. It is opened as a single modeless window, then saved, approved, handed back by its
 * lookup, and reversed. The second test covers state carried by New, closing while editing, and a
 * save after another program approved the order. The open flag string is shared with
 * `showSingleModelessWindow`, which sets it while the window exists and clears it when the window
 * is gone. `prompts.answers` must be filled before each click that asks a question, since each
 * answer is consumed by one question.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerOrderMenuLookup.h"

#include "foundation/windows/main/SingleModelessWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QToolButton>

using CustomerOrderMenuWindow = CustomerWindowFixture;

TEST_F(CustomerOrderMenuWindow, TheMenuTwiceGivesOneWindowThatSavesApprovesAndCloses)
{
    // Starts at "0" and is expected to read "1" while the window is open and "0" again after the
    // reversal closes it.
    QString flag = "0";
    int made = 0;
    // Counts factory calls, so the second open can be shown to reuse the window instead of
    // building another.
    const auto make = [&]() -> QWidget * {
        ++made;
        return new sales::CustomerOrderMenuForm(db.data(), orders);
    };
    // A `QPointer` nulls itself when the window is deleted, which the end of the test relies on.
    QPointer<QWidget> first = showSingleModelessWindow("Tfrm_xsdjgl_modi", flag, make);
    EXPECT_EQ(showSingleModelessWindow("Tfrm_xsdjgl_modi", flag, make), first.data());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(flag, "1");
    // This cast is valid because `make` is the only factory given for this key.
    auto &window = *static_cast<sales::CustomerOrderMenuForm *>(first.data());
    EXPECT_FALSE(window.isModal());

    clickButton(window, "TBO5B");
    // The new number is the prefix followed by the fixture clock's date and time.
    EXPECT_EQ(window.currentNumber(), "DD20260520093000");
    window.deliveryDateBox()->setDate(QDate(2026, 6, 1));
    window.summaryBox()->setCurrentText("急送");
    fillDocument(window, 3);
    EXPECT_EQ(window.lineGrid()->cell(0, G::Location), "一号仓库");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price), "3.50"); // the customer's 价格6 names 价格六
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    EXPECT_EQ(head("客户订单主", number, "交货日期"), "2026-06-01");
    EXPECT_EQ(head("客户订单主", number, "摘要"), "急送");
    EXPECT_EQ(head("客户订单主", number, "时间"), "09:30:00");
    // Saving an order must not record a customer price.
    EXPECT_EQ(db.count("客户售价"), 0);
    grab(window, "CustomerOrderMenuForm");

    // The single true answer confirms the forced approval of an order that is not yet complete.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.saw("此订单还没有完成,你要强制审核吗？？"));
    EXPECT_TRUE(prompts.saw("审核成功！"));
    EXPECT_EQ(head("客户订单主", number, "审核标志"), "1");

    // the lookup hands the approved order back for reversal; the reversal closes the window
    {
        // The lookup lives only in this block, so it is destroyed before the window's buttons are
        // checked.
        sales::CustomerOrderMenuLookup lookup(db.data(), orders, &window);
        lookup.queryClicked();
        ASSERT_EQ(lookup.currentNumber(), number);
        grab(lookup, "CustomerOrderMenuLookup");
        clickButton(lookup, "BitBtn4");
    }
    // After the hand-back the window is in reverse mode: the reverse button shows and the two
    // neighbouring buttons are disabled.
    auto *reverse = window.findChild<QToolButton *>("TBO88C");
    EXPECT_TRUE(reverse->isVisibleTo(&window));
    EXPECT_FALSE(window.findChild<QToolButton *>("TBO18C")->isEnabled());
    EXPECT_FALSE(window.findChild<QToolButton *>("TBO19C")->isEnabled());
    prompts.answers = {true};
    clickButton(window, "TBO88C");
    EXPECT_TRUE(prompts.saw("此单据已完成,你真的要反审单据吗？"));
    EXPECT_TRUE(prompts.saw("反审核成功!"));
    EXPECT_EQ(head("客户订单主", number, "审核标志"), "0");
    // The reversal closes the window with a deferred delete, so posted deletions are flushed
    // before the pointer is checked for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(flag, "0");
    EXPECT_EQ(singleModelessWindow("Tfrm_xsdjgl_modi"), nullptr);
}

TEST_F(CustomerOrderMenuWindow, NewClearsTheHiddenBoxesClosingAsksAndAStaleSaveIsRefused)
{
    // `show()` is needed so that `close()` raises the close question and `isVisible` reflects
    // whether the window stayed.
    sales::CustomerOrderMenuForm window(db.data(), orders);
    window.show();
    clickButton(window, "TBO5B");
    fillDocument(window, 2);
    clickButton(window, "SBO1BC");
    const QString shown = window.currentNumber();
    // an order made elsewhere with an order number, invoice and remark the user cannot all see
    db.exec("update 客户订单主 set 发票号='X99',发票号码='FP1',备注='旧备注' where 单号=?", {shown});
    ASSERT_TRUE(window.openBill(shown, TDocumentEntryForm::OpenMode::Approve));
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit1")->text(), "X99");
    // Moves the clock so the next New gets a number different from the loaded one.
    clock.advance(5);
    clickButton(window, "TBO5B");
    // New blanks the hidden order-number and remark boxes, while the visible invoice choice stays.
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit1")->text(), "");
    EXPECT_EQ(window.findChild<QComboBox *>("ComboBox5")->currentText(), "");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit5")->text(), "FP1"); // a visible choice carries over
    fillDocument(window, 1);
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(head("客户订单主", window.currentNumber(), "发票号"), "");
    EXPECT_EQ(head("客户订单主", window.currentNumber(), "备注"), "");

    // closing while editing asks; No keeps the window
    clickButton(window, "TBO18C");
    prompts.answers = {false};
    window.close();
    EXPECT_TRUE(prompts.saw("您现正在录入客户订单,要退出吗？"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEditing());

    // approved by another program meanwhile: the save is refused in words and nothing changes
    const QString number = window.currentNumber();
    // Approving through the actions directly stands in for a second program changing the order
    // behind the window.
    ASSERT_TRUE(orders.approve(documentKind(TDocumentKind::dkCustomerOrderMenu), number, signedInOperator()).ok());
    window.lineGrid()->setCell(0, G::Quantity, "9");
    clickButton(window, "SBO1BC");
    EXPECT_TRUE(prompts.last().contains("此订单已经被审核或已经完成业务,不能保存修改!"))
        << prompts.last().toStdString();
    EXPECT_TRUE(window.isEditing());
    // The stored quantity is still the 1 from the last save, not the 9 typed in.
    EXPECT_DOUBLE_EQ(db.value("select 件数量 from 客户订单子 where 单号=?", {number}).toDouble(), 1);
    // Abandons the refused edit, so the window leaves the test out of editing.
    clickButton(window, "SBO2BC");
}
