/*
 * Covers the customer order window (GX): saving, approving without a question, and importing the
 * approved order into a new sale. Approving that sale marks the order complete, after which the
 * order window refuses its reversal outright. A second test deletes the order while the sale's
 * lookup is open, so the import fails and leaves an unsaved sale. A third checks that New after a
 * lookup load clears the hidden boxes and the invoice box. `whenOpen` registers a callback that
 * runs on the next modal lookup, so it must be set before the call that opens it.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderLookup.h"
#include "sales/windows/SaleForm.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

using CustomerOrderWindow = CustomerWindowFixture;

TEST_F(CustomerOrderWindow, AnOrderIsSavedApprovedWithoutQuestionAndImportedIntoASale)
{
    // Adds a salesman so the salesman box has this entry to select.
    db.exec("insert into 业务员(业务员姓名) values('王五')");
    sales::CustomerOrderForm window(db.data(), orders);
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox4")->isChecked());
    clickButton(window, "TBO5B");
    EXPECT_EQ(window.currentNumber(), "GX20260520093000");
    // Enters a quantity of 4 at the customer's price of 3.50, which later shows as 14.00 on the
    // imported sale.
    fillDocument(window, 4);
    window.findChild<QComboBox *>("ComboBox1")->setCurrentText("王五");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price), "3.50");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Location), "一号仓库");
    // The saved time reads 09:30:07, so it is taken at save, not when New was clicked.
    clock.advance(7);
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    EXPECT_EQ(head("客户订单主", number, "摘要"), "良品入库");
    EXPECT_EQ(head("客户订单主", number, "时间"), "09:30:07");
    EXPECT_EQ(head("客户订单主", number, "完成标志"), "未完成");
    EXPECT_EQ(db.count("客户售价"), 0);
    grab(window, "CustomerOrderForm");

    // Questions are cleared first, so the empty list proves approval here asks nothing.
    prompts.questions.clear();
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(head("客户订单主", number, "审核标志"), "1");

    // the sale's N14: the order lookup lists it; 导入>> makes a new unsaved sale of it
    sales::SaleForm sale(db.data(), engine);
    // The head count before the import shows that importing writes no sale head until the sale is
    // saved.
    const int heads = db.count("销售主");
    whenOpen([](QDialog &lookup) {
        auto *list = lookup.findChild<DataGrid *>("DBGrid1");
        // The lookup lists only approved, open orders; this is the single one saved above.
        ASSERT_EQ(list->rowCount(), 1);
        grab(lookup, "CustomerOrderLookup_import");
        lookup.findChild<QAbstractButton *>("RzButton1")->click();
    });
    sale.importOrder();
    ASSERT_TRUE(sale.isEditing());
    EXPECT_EQ(db.count("销售主"), heads);
    EXPECT_EQ(sale.findChild<QLineEdit *>("Edit1")->text(), number);
    EXPECT_EQ(sale.findChild<QLineEdit *>("Edit4")->text(), "K01");
    EXPECT_EQ(sale.findChild<QLineEdit *>("Edit13")->text(), "价格6"); // the customer read again by its code
    EXPECT_EQ(sale.findChild<QComboBox *>("ComboBox1")->currentText(), "王五");
    EXPECT_EQ(sale.lineGrid()->cell(0, G::Code), "S1");
    EXPECT_EQ(sale.lineGrid()->cell(0, G::Quantity), "4");
    // 4 × 3.50 = 14.00, the imported lines' total.
    EXPECT_EQ(sale.findChild<QLineEdit *>("Edit7")->text(), "14.00");
    clickButton(sale, "SBO1BC");
    ASSERT_FALSE(sale.isEditing()) << prompts.last().toStdString();
    prompts.answers = {true};
    clickButton(sale, "TBO17C");
    // Approving the sale that imported the order marks the order complete.
    EXPECT_EQ(head("客户订单主", number, "完成标志"), "已完成");

    // a completed order is not reversed here: refused at once, nothing asked
    ASSERT_TRUE(window.openBill(number, TDocumentEntryForm::OpenMode::Reverse));
    prompts.questions.clear();
    clickButton(window, "TBO88C");
    EXPECT_EQ(prompts.last(), "本订单已经在销售开单中完成了订单导入!本单不能反审核");
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(head("客户订单主", number, "审核标志"), "1");
}

TEST_F(CustomerOrderWindow, AFailedImportIsReportedAndTheNewSaleStaysUnsaved)
{
    sales::CustomerOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 2);
    clickButton(window, "SBO1BC");
    const QString number = window.currentNumber();
    clickButton(window, "TBO17C");

    sales::SaleForm sale(db.data(), engine);
    // Deletes the order after the lookup has read its list, so the hand-back finds nothing.
    whenOpen([this, number](QDialog &lookup) {
        // the order is deleted by another program after the list was read
        db.exec("delete from 客户订单主 where 单号=?", {number});
        lookup.findChild<QAbstractButton *>("RzButton1")->click();
    });
    sale.importOrder();
    EXPECT_TRUE(prompts.last().contains("不存在")) << prompts.last().toStdString();
    EXPECT_TRUE(sale.isEditing());
    // The failed import fills no order number and saves nothing, but the new sale stays open for
    // editing.
    EXPECT_EQ(sale.findChild<QLineEdit *>("Edit1")->text(), "");
    EXPECT_EQ(db.count("销售主"), 0);
}

TEST_F(CustomerOrderWindow, NewAfterALoadedOrderClearsTheHiddenBoxes)
{
    sales::CustomerOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 2);
    clickButton(window, "SBO1BC");
    const QString shown = window.currentNumber();
    db.exec("update 客户订单主 set 发票号='X1',发票号码='FP1',备注='旧' where 单号=?", {shown});
    // The lookup in full mode can hand a row back to the window, which loads it with its hidden
    // columns.
    sales::CustomerOrderLookup lookup(db.data(), orders, sales::CustomerOrderLookup::Mode::Full, &window);
    lookup.queryClicked();
    clickButton(lookup, "BitBtn4");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit5")->text(), "FP1");
    clock.advance(3);
    clickButton(window, "TBO5B");
    // Unlike the menu window, which keeps the invoice number on New, this window clears `Edit5` as
    // well.
    for (const char *box : {"Edit1", "Edit5"})
        EXPECT_EQ(window.findChild<QLineEdit *>(box)->text(), "") << box;
    EXPECT_EQ(window.findChild<QComboBox *>("ComboBox5")->currentText(), "");
    fillDocument(window, 1);
    clickButton(window, "SBO1BC");
    EXPECT_EQ(head("客户订单主", window.currentNumber(), "发票号码"), "");
    EXPECT_EQ(head("客户订单主", window.currentNumber(), "发票号"), "");
}
