/*
 * Drives the open-order import window beside a receipt window through real clicks, key presses and
 * input-method events, and checks what the import lists, what it writes into the receipt window
 * and when it refuses. The fixture seeds four orders through addOrder that share the same two
 * lines and differ only in approval flag, finish state and supplier. SetUp shows the receipt
 * window so the import has a window to target. The helpers listed and clickOrder read and click
 * the order grid by 单号, and box reads a text box of the receipt window. The tests read the last
 * message shown through prompts.last().
 */
#include "purchasing/windows/OpenOrderImportForm.h"
#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/OrderDocumentActions.h"
#include "masterdata/windows/SupplierPicker.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/ReportPreview.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

using G = DocumentLineGrid;

// The receipt window open beside the open-order import window it receives the orders from; orders GJ1 (open,
// two lines), GJ2 (approved), GJ3 (finished) and GJ4 (open, another supplier).
class OpenOrderImportWindow : public DocumentFixture {
  protected:
    void SetUp() override
    {
        // The base SetUp runs first so the database is ready before supplier G02 and the orders
        // are inserted.
        DocumentFixture::SetUp();
        // loginState() is shared by the whole process, which is why TearDown puts back a default
        // LoginState for the next test.
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        // G02 exists so that GJ4 has a supplier of its own, which the supplier picker in the
        // second test can find.
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('G02','蓝天商行')"));
        // Of these four orders, only GJ1 and GJ4 pass the open-order query, and the first test
        // expects exactly those two.
        addOrder(QStringLiteral("GJ1"), QStringLiteral("G01"), QStringLiteral("红星批发"), 0, QStringLiteral("未完成"));
        addOrder(QStringLiteral("GJ2"), QStringLiteral("G01"), QStringLiteral("红星批发"), 1, QStringLiteral("未完成"));
        addOrder(QStringLiteral("GJ3"), QStringLiteral("G01"), QStringLiteral("红星批发"), 0, QStringLiteral("已完成"));
        addOrder(QStringLiteral("GJ4"), QStringLiteral("G02"), QStringLiteral("蓝天商行"), 0, QStringLiteral("未完成"));
        // The third test shows that openReceiptWindow() returns this window while it is shown, and
        // the second test hides it to get the refusal for a missing window.
        receiptWindow.show();
    }
    void TearDown() override { loginState() = LoginState(); }

    // The head's 金额合计 of 253.5 is the sum of the two line amounts, 240 + 13.5. The receipt window
    // later shows it as 253.50 in Edit7, and 本次付款 1.5 becomes the receipt's 去零头.
    void addOrder(const QString &number, const QString &code, const QString &name, int approved, const QString &state)
    {
        // The placeholders are filled in order: number, code, name, approved, state. The line
        // insert below binds number twice, once per row.
        db.exec(
            QStringLiteral("insert into 采购订单主(单号,供应商,公司名,账户,货位,摘要,审核标志,完成标志,交货日期,日期,"
                           "本次付款,发票号码,附加说明,数量合计,金额合计) "
                           "values(?,?,?,'现金','',  '急单',?,?,'2026-03-04','2026-03-01',1.5,'FP9','周五到',0,253.5)"),
            {number, code, name, approved, state});
        db.exec(
            QStringLiteral("insert into 采购订单子(序号,单号,编码,大单位,件数量,入库仓库,进率,件进价,金额,品名,保质期) "
                           "values (1,?,'S3','箱',2,'一号库',1,120,240,'铅笔','易碎'),"
                           "(2,?,'S1','个',5,'二号库',0.9,3,13.5,'毛巾','')"),
            {number, number});
    }
    // DBGrid1 is the order list, and DBGrid2 holds the chosen order's lines.
    DataGrid *orders(QWidget &import) { return import.findChild<DataGrid *>(QStringLiteral("DBGrid1")); }
    // The numbers come back in grid row order, so comparing against a QStringList also checks the
    // order of the list.
    QStringList listed(QWidget &import)
    {
        QStringList numbers;
        DataGrid *grid = orders(import);
        for (int r = 0; r < grid->rowCount(); ++r)
            numbers << grid->value(r, QStringLiteral("单号")).toString();
        return numbers;
    }
    // A click on the row of `number` in the order list, as the mouse gives it.
    void clickOrder(QWidget &import, const QString &number)
    {
        DataGrid *grid = orders(import);
        // indexOf gives -1 for an order that is not listed, and the ASSERT catches that. The cast
        // to int is needed because indexOf returns qsizetype.
        const int row = int(listed(import).indexOf(number));
        ASSERT_GE(row, 0) << number.toStdString();
        QTableView *view = grid->view();
        // Clicking the centre of the row's first cell makes the view's own mouse handling choose
        // the row, as a user's click would, instead of setting the current row directly.
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // This confirms that the click really moved the grid's current row onto the order.
        ASSERT_EQ(grid->value(grid->currentRow(), QStringLiteral("单号")).toString(), number);
    }
    QString box(const char *name) { return receiptWindow.findChild<QLineEdit *>(QString::fromLatin1(name))->text(); }

    ScriptedPrompts prompts;
    // Declared after prompts, so the window is built after the scripted prompts and destroyed
    // before them.
    purchasing::PurchaseReceiptForm receiptWindow{db.data(), engine};
};

// The open orders are listed under the Part's titles; "$" in 供商名称 queries; a click on an order and on
// "<导入进货" makes it a new unsaved receipt, which saved and approved finishes the order.
TEST_F(OpenOrderImportWindow, AClickedOrderBecomesTheReceiptWindowsNewReceipt)
{
    // The second argument is the window the import writes into. Here it comes from
    // openReceiptWindow(), which finds the receiptWindow shown in SetUp.
    purchasing::OpenOrderImportForm import(db.data(), purchasing::OpenOrderImportForm::openReceiptWindow(),
                                           &receiptWindow);
    import.show();
    clickButton(import, "BitBtn1");
    EXPECT_EQ(listed(import), (QStringList{"GJ1", "GJ4"})); // by 公司名: approved and finished ones are not listed
    // The titles are checked with contains, so their column order is left free.
    for (const char *title : {"订货数量合计", "订货金额合计", "下单日期", "去零头", "订单性质", "完成标志"})
        EXPECT_TRUE(orders(import)->columnTitles().contains(QString::fromUtf8(title))) << title;

    auto *partyName = import.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    partyName->setFocus();
    // The commit string stands in for typing through the input method, and the '$' key that
    // follows starts the query. The box keeps only 红星, and GJ4, from 蓝天商行, drops out.
    QInputMethodEvent typed; // Chinese comes through the input method
    typed.setCommitString(QStringLiteral("红星"));
    QCoreApplication::sendEvent(partyName, &typed);
    QTest::keyClick(partyName, '$');
    EXPECT_EQ(partyName->text(), QStringLiteral("红星"));
    EXPECT_EQ(listed(import), QStringList{"GJ1"});
    auto *lines = import.findChild<DataGrid *>(QStringLiteral("DBGrid2"));
    EXPECT_EQ(lines->rowCount(), 2);
    keepPicture(&import, QStringLiteral("OpenOrderImportForm"));

    // BitBtn5 is "<导入进货". On success the import window hides itself.
    clickOrder(import, QStringLiteral("GJ1"));
    clickButton(import, "BitBtn5");
    EXPECT_FALSE(import.isVisible());
    ASSERT_TRUE(receiptWindow.isEditing()) << prompts.last().toStdString();
    EXPECT_TRUE(receiptWindow.currentNumber().startsWith(QStringLiteral("J")));
    // Edit1 receives the order number, which the save stores as the receipt's 发票号. The order's own
    // 发票号码 FP9 goes to Edit5.
    EXPECT_EQ(box("Edit1"), QStringLiteral("GJ1"));
    EXPECT_EQ(box("Edit3"), QStringLiteral("红星批发"));
    EXPECT_EQ(box("Edit4"), QStringLiteral("G01"));
    EXPECT_EQ(box("Edit5"), QStringLiteral("FP9"));
    EXPECT_EQ(box("Edit14"), QStringLiteral("周五到"));
    EXPECT_EQ(box("Edit2"), QStringLiteral("1.5")); // 去零头 from the order's 本次付款
    G *grid = receiptWindow.lineGrid();
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S3"));
    EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("箱"));
    EXPECT_EQ(grid->cell(0, G::Free9), QString()); // this import takes columns 1 to 8
    EXPECT_EQ(grid->cell(1, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(1, G::Location), QStringLiteral("二号库"));
    // The two imported lines plus one empty, chosen row give three lines. The empty row's quantity
    // shows as 0.00.
    EXPECT_EQ(grid->cell(2, G::Code), QString()); // one empty row after the lines, chosen
    EXPECT_EQ(grid->cell(2, G::Quantity), QStringLiteral("0.00"));
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->lineCount(), 3);
    EXPECT_EQ(box("Edit7"), QStringLiteral("253.50"));
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 0); // not saved by the import

    clickButton(receiptWindow, "SBO1BC");
    ASSERT_FALSE(receiptWindow.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("进货主"), QStringLiteral("发票号='GJ1' and 本次付款=1.5")), 1);
    EXPECT_EQ(db.count(QStringLiteral("进货子")), 2);
    // The scripted true answers the approval confirmation. Approval marks GJ1 approved and
    // finished, and with 红星 still in Edit3 the next query lists nothing.
    prompts.answers = {true};
    clickButton(receiptWindow, "TBO17C");
    EXPECT_EQ(db.count(QStringLiteral("采购订单主"), QStringLiteral("单号='GJ1' and 审核标志=1 and 完成标志='已完成'")),
              1);
    clickButton(import, "BitBtn1");
    EXPECT_TRUE(listed(import).isEmpty());
}

// The import never drops a receipt being edited, and writes into no window when none is open; 查找客户 fills
// both supplier filters; 明细打印 previews the chosen order.
TEST_F(OpenOrderImportWindow, RefusalsThePickerAndTheDetailPrint)
{
    // TBO5B puts the receipt window into editing, and the test records that receipt's number to
    // compare after the refusal.
    clickButton(receiptWindow, "TBO5B");
    const QString editing = receiptWindow.currentNumber();
    purchasing::OpenOrderImportForm import(db.data(), &receiptWindow, &receiptWindow);
    import.show();
    clickButton(import, "BitBtn1");
    clickOrder(import, QStringLiteral("GJ1"));
    clickButton(import, "BitBtn5");
    // After the refusal the import stays open, and the receipt being edited keeps its number and
    // its empty first line.
    EXPECT_EQ(prompts.last(), QStringLiteral("当前正在编辑进货单，请保存或取消后再使用导入功能!"));
    EXPECT_TRUE(import.isVisible());
    EXPECT_EQ(receiptWindow.currentNumber(), editing);
    EXPECT_TRUE(receiptWindow.lineGrid()->cell(0, G::Code).isEmpty());

    // With the receipt window hidden, openReceiptWindow() yields no window, so alone is built with
    // nothing to write into.
    receiptWindow.hide();
    purchasing::OpenOrderImportForm alone(db.data(), purchasing::OpenOrderImportForm::openReceiptWindow());
    alone.show();
    clickButton(alone, "BitBtn1");
    clickOrder(alone, QStringLiteral("GJ1"));
    clickButton(alone, "BitBtn5");
    EXPECT_EQ(prompts.last(), QStringLiteral("请先打开商品进货管理窗口,再导入订单!"));
    EXPECT_TRUE(alone.isVisible());

    EXPECT_EQ(alone.findChild<QAbstractButton *>(QStringLiteral("BitBtn7"))->toolTip(), QStringLiteral("查找客户"));
    // The handler is set up before the click on BitBtn7 that opens the picker. It chooses the row
    // whose first column is G02.
    whenOpen<masterdata::SupplierPicker>([](masterdata::SupplierPicker &picker) {
        QTableView *view = picker.grid()->view();
        int row = 0;
        while (row < view->model()->rowCount() && view->model()->index(row, 0).data().toString() != "G02")
            ++row;
        ASSERT_LT(row, view->model()->rowCount());
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        // A single click followed by a double click matches the event sequence a real double click
        // produces.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); // a double click's first click
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    clickButton(alone, "BitBtn7");
    // The picker fills both filters, the name in Edit3 and the code in Edit4, so the next query
    // lists only GJ4.
    EXPECT_EQ(alone.findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(), QStringLiteral("蓝天商行"));
    EXPECT_EQ(alone.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QStringLiteral("G02"));
    clickButton(alone, "BitBtn1");
    EXPECT_EQ(listed(alone), QStringList{"GJ4"});

    // The program folder is pointed at STORELEDGER_PROGRAM_DIR, or ../program beside the
    // executable, with a trailing slash, so 明细打印 reads its files from there. The old folder is
    // restored straight after the click.
    const QString savedFolder = ProgramFolder();
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
    clickButton(alone, "BitBtn2");
    setProgramFolder(savedFolder);
    // The preview is looked up as a child of the import window.
    auto *preview = alone.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
    EXPECT_TRUE(preview->windowTitle().contains(QStringLiteral("销售明细报表")))
        << preview->windowTitle().toStdString();
    EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(PreviewPageSetup::Offered));
}

// The order window's 导入订单> stays hidden and disabled, as designed.
TEST_F(OpenOrderImportWindow, TheOrderWindowKeepsItsImportButtonHidden)
{
    // The order window needs OrderDocumentActions built over the same database and engine.
    inventory::OrderDocumentActions orderActions(db.data(), engine);
    purchasing::PurchaseOrderForm orderWindow(db.data(), orderActions);
    auto *importButton = orderWindow.findChild<QAbstractButton *>(QStringLiteral("SBO3BC"));
    ASSERT_NE(importButton, nullptr);
    EXPECT_TRUE(importButton->isHidden());
    EXPECT_FALSE(importButton->isEnabled());
    // Creating an order window leaves openReceiptWindow() returning the fixture's receipt window.
    EXPECT_EQ(purchasing::OpenOrderImportForm::openReceiptWindow(), &receiptWindow);
}

} // namespace
