/*
 * Exercises the sales return window (XT) through save, browsing, approval into stock and
 * receivables, and reversal started from its lookup. Approval adds the returned quantity to stock
 * and writes a negative receivable. Reversal removes both, but is refused while a receipt names
 * the return. A whole return copied from an approved sale is saved on creation, so abandoning it
 * asks whether to delete it. The main window's open flags are a shared global that the window
 * resets on close and that the last test clears.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/CustomerReturnLookup.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/MainWindowFlags.h"

#include <QToolButton>

using CustomerReturnWindow = CustomerWindowFixture;

TEST_F(CustomerReturnWindow, AReturnIsSavedApprovedIntoStockAndReversedFromItsLookup)
{
    sales::CustomerReturnForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    // The number is the prefix followed by the fixture clock's date and time.
    EXPECT_EQ(window.currentNumber(), "XT20260520093000");
    fillDocument(window, 3);
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price), "3.50");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    EXPECT_EQ(head("销售退货主", number, "摘要"), "良品入库");
    EXPECT_EQ(head("销售退货主", number, "时间"), "09:30:00");
    EXPECT_EQ(db.count("客户售价"), 0);

    // browsing shows quantity × price × discount, whatever the stored amount says
    db.exec("update 销售退货子 set 金额=99 where 单号=?", {number});
    clickButton(window, "TBO4B");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Amount), "10.50");
    grab(window, "CustomerReturnForm");

    prompts.questions.clear();
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.questions.isEmpty());
    // Approval asks nothing and reports that a receivable was generated.
    EXPECT_TRUE(prompts.saw("应收款已生成!审核成功."));
    // Stock rises by the returned 3, from 20 to 23, and falls back to 20 on reversal.
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='S1'").toDouble(), 23);
    // A return is owed back to the customer, so its receivable is −10.50.
    EXPECT_DOUBLE_EQ(db.value("select 应收款 from 销售应收款表 where 处理单据=?", {number}).toDouble(), -10.5);

    sales::CustomerReturnLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    lookup.queryClicked();
    ASSERT_EQ(lookup.currentNumber(), number);
    grab(lookup, "CustomerReturnLookup");
    // Hands the return back into the window, ready for reversal.
    clickButton(lookup, "BitBtn4");
    // while a receipt names the return the reversal is refused before anything is asked
    db.exec("insert into 销售收款表(客户名称,收款单编码,收款金额,处理单号) values('东方超市','SK1',5,?)", {number});
    prompts.questions.clear();
    clickButton(window, "TBO88C");
    EXPECT_TRUE(prompts.last().startsWith("对不起,此单据已经有对应的收款业务发生,不能反审单据"))
        << prompts.last().toStdString();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(db.count("销售应收款表"), 1);
    db.exec("delete from 销售收款表");
    prompts.answers = {true};
    clickButton(window, "TBO88C");
    EXPECT_TRUE(prompts.saw("真的要反审单据吗？(如果存在相应的应收款也会被同时删除)"));
    EXPECT_TRUE(prompts.saw("反审核成功!"));
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='S1'").toDouble(), 20);
    EXPECT_EQ(db.count("销售应收款表"), 0);

    // from the main window the lookup only browses
    sales::CustomerReturnLookup browse(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    browse.queryClicked();
    EXPECT_FALSE(browse.findChild<QAbstractButton *>("BitBtn4")->isVisibleTo(&browse));
    EXPECT_FALSE(browse.findChild<QAbstractButton *>("BitBtn5")->isVisibleTo(&browse));
}

TEST_F(CustomerReturnWindow, AWholeReturnAbandonedIsDeletedOnYesAndKeptOnNo)
{
    sales::SaleForm sale(db.data(), engine);
    clickButton(sale, "TBO5B");
    fillDocument(sale, 5);
    clickButton(sale, "SBO1BC");
    ASSERT_FALSE(sale.isEditing()) << prompts.last().toStdString();
    prompts.answers = {true};
    clickButton(sale, "TBO17C");
    const QString sold = sale.currentNumber();
    // The sale's invoice number is set so the copied return can be shown to take it over.
    db.exec("update 销售主 set 发票号='GX7' where 单号=?", {sold});

    sales::CustomerReturnForm window(db.data(), engine);
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "Yes deletes" : "No keeps");
        clock.advance(1);
        whenOpen([](QDialog &lookup) {
            auto *list = lookup.findChild<DataGrid *>("DBGrid1");
            ASSERT_EQ(list->rowCount(), 1);
            lookup.findChild<QAbstractButton *>("RzButton1")->click();
        });
        // Copies the whole approved sale into a new, already stored return, which is why
        // abandoning it can delete rows.
        window.wholeReturn();
        ASSERT_TRUE(window.isEditing());
        const QString made = window.currentNumber();
        EXPECT_TRUE(made.startsWith("XT"));
        // The copy carries the sale's invoice number and its full quantity of 5.
        EXPECT_EQ(window.findChild<QLineEdit *>("Edit1")->text(), "GX7");
        EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), "5");
        prompts.answers = {remove};
        // Abandoning a copied return asks whether to delete it. Yes removes its head and lines; No
        // keeps both.
        clickButton(window, "SBO2BC");
        EXPECT_TRUE(prompts.saw("当前放弃的销售单是复制旧单产生的，需要删除吗？"));
        EXPECT_EQ(db.count("销售退货主", "单号=?", {made}), remove ? 0 : 1);
        EXPECT_EQ(db.count("销售退货子", "单号=?", {made}), remove ? 0 : 1);
    }
}

TEST_F(CustomerReturnWindow, ClosingSetsItsOpenFlagBackToZero)
{
    QHash<QString, QString> &flags = mainWindowFlags().FormOpenFlags;
    // Sets the flag as the main window would when it opens this form.
    flags.insert("Tfrm_xsthgl_modi", "1");
    sales::CustomerReturnForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    // while editing, No to the close question keeps the window and its flag
    prompts.answers = {false};
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(flags.value("Tfrm_xsthgl_modi"), "1");
    prompts.answers = {true};
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(flags.value("Tfrm_xsthgl_modi"), "0");
    // The flags are global state, so they are cleared for the tests that follow.
    flags.clear();
}
