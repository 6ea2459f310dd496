/*
 * Drives the purchase receipt window through its real widgets: typing into line-grid cells,
 * scanning bar codes, importing collector files and open purchase orders, printing, paging and
 * approval. Two fixtures build on DocumentFixture. ReceiptWindowTools shows one window already
 * editing a new receipt. ReceiptWindowPaging only sets the operator and lets each test build its
 * own windows over receipts stored with saved(). ScriptedPrompts records the messages the window
 * shows so tests check prompts.last(), and tests preload prompts.answers before steps that ask a
 * question.
 */
#include "purchasing/windows/OpenOrderImportForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchasingWindows.h"
#include "purchasing/windows/ReceiptCollectorImportForm.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/ReportPreview.h"
#include "printing/windows/designer/ReportDesigner.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using G = DocumentLineGrid;

// The receipt window on the document fixture (S1 in 个; S3 in 箱, 盒 and 个), editing a new receipt for G01.
class ReceiptWindowTools : public DocumentFixture {
  protected:
    // Order matters here: the window is shown and activated before any key click, so the keys
    // reach it. TBO5B then starts the new receipt, and the supplier search in Edit3 runs on Enter.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The operator fields live in shared login state, so TearDown puts back a default
        // LoginState and no later test inherits them.
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        window.show(); // typing reaches a shown window's focused cell
        window.activateWindow();
        clickButton(window, "TBO5B");
        window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("红星"));
        // Enter runs the supplier search on the typed text; TypedCodeFillsTheLine later checks
        // that this leaves G01 in Edit4.
        QTest::keyClick(window.findChild<QLineEdit *>(QStringLiteral("Edit3")), Qt::Key_Return);
    }
    void TearDown() override { loginState() = LoginState(); }

    // Types into a cell as the user does: select it, then the keys and Enter into whatever has the focus (the first
    // key opens the cell's editor, which takes the others).
    void type(int row, int column, const QString &keys)
    {
        G *grid = window.lineGrid();
        // The grid takes the focus before the current cell is set, so typeIntoFocus reaches the
        // grid and not the bar-code box. The appended newline commits the editor.
        grid->setFocus();
        grid->setCurrentCell(row, column);
        typeIntoFocus(keys + QLatin1Char('\n'));
    }

    // A click on a cell of the line grid.
    void clickCell(int row, int column)
    {
        G *grid = window.lineGrid();
        // The click point is the centre of the cell's visual rect in viewport coordinates, the
        // same place a real mouse click lands.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    // A bar code typed into the bar-code box after a click on it, ended by Enter.
    void scanByKeys(const QString &barcode)
    {
        // The click moves the focus into the bar-code box, so the typed keys and Enter go there
        // instead of the grid.
        userClick(window.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(barcode + QLatin1Char('\n'));
    }

    // A collector file of `text` in the test's folder; its path.
    QString collectorFile(const QString &name, const QString &text)
    {
        // The text is written GBK-encoded. QFile's destructor closes and flushes the file on
        // return, so its bytes are on disk before the caller uses the path. A failed open is
        // recorded as a test failure, but the path is still returned.
        QFile file(db.folder() + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gbk::encode(text));
        return file.fileName();
    }
    // The menu entry 从盘点机/PAD导入进货数据.
    QAction *collectorEntry()
    {
        // The entry is matched by its visible text among PopupMenu1's actions; nullptr means no
        // such entry, which the modeless test asserts against.
        for (QAction *a : window.findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions())
            if (a->text() == QStringLiteral("从盘点机/PAD导入进货数据")) return a;
        return nullptr;
    }

    // Declared before window, so it exists when the window is built and is destroyed after it,
    // since members are destroyed in reverse order.
    ScriptedPrompts prompts;
    // The default initializer can use db and engine because the DocumentFixture base is fully
    // constructed before members are.
    purchasing::PurchaseReceiptForm window{db.data(), engine};
};

// A text that is no code or bar code but that the search finds in exactly one product fills the line; the
// product panel opens only for a text that finds several.
TEST_F(ReceiptWindowTools, ATextTheSearchFindsInOneProductFillsTheLine)
{
    // Both bar codes contain XP, but only S3's contains QB. So QB finds one product and XP finds
    // two.
    db.exec(QStringLiteral("update 商品 set 条码='QBXP' where 编码='S3'"));
    db.exec(QStringLiteral("update 商品 set 条码='MJXP' where 编码='S1'"));
    G *grid = window.lineGrid();
    clickCell(0, G::Code);
    typeIntoFocus(QStringLiteral("QB\n"));
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S3"));
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("铅笔"));
    // Filling the line from a single match moves the cursor on to the Unit column.
    EXPECT_EQ(grid->currentColumn(), int(G::Unit));
    auto *panel = window.findChild<QWidget *>(QStringLiteral("Panel4"));
    EXPECT_FALSE(panel->isVisible());

    clickCell(0, G::Code);
    typeIntoFocus(QStringLiteral("XP\n")); // both products
    EXPECT_TRUE(panel->isVisible());
}

// Enter in 实进金额 moves on along the line on a row that is not the last; on the last row it adds a row.
TEST_F(ReceiptWindowTools, EnterInTheAmountAddsARowOnlyOnTheLastRow)
{
    scanByKeys(QStringLiteral("6900000000011"));
    scanByKeys(QStringLiteral("6900000000035"));
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->lineCount(), 3); // two lines and the spare one
    clickCell(0, G::Amount);
    // On row 0 of three, Enter in Amount moves to the Name column of the same row and adds no row.
    typeIntoFocus(QStringLiteral("\n"));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), int(G::Name));
    EXPECT_EQ(grid->lineCount(), 3);
    clickCell(2, G::Amount);
    // Row 2 is the spare last row, so Enter there appends row 3 and puts the cursor in its Code
    // column.
    typeIntoFocus(QStringLiteral("\n"));
    EXPECT_EQ(grid->lineCount(), 4);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), int(G::Code));
}

// A scan while the current row holds a product goes into the spare row: no empty row between the lines.
TEST_F(ReceiptWindowTools, AScanFromAFilledRowLeavesNoBlankRowBetweenLines)
{
    scanByKeys(QStringLiteral("6900000000011"));
    // Clicking Name makes a filled row current before the second scan, which is the case where the
    // scan must not leave a gap.
    clickCell(0, G::Name);
    scanByKeys(QStringLiteral("6900000000035"));
    G *grid = window.lineGrid();
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(1, G::Code), QStringLiteral("S3"));
    EXPECT_EQ(grid->lineCount(), 3);
    EXPECT_EQ(grid->cell(2, G::Code), QString());
}

// 导入数据 of the collector, clicked: one report line per row in file order, the lines followed by a spare row.
TEST_F(ReceiptWindowTools, ACollectorImportReportsEachRowAndLeavesASpareRow)
{
    // Three rows; the middle bar code matches no product.
    const QString file = collectorFile(QStringLiteral("rows.txt"),
                                       QStringLiteral("6900000000011,4\r\n1234567890123,5\r\n6900000000035,2\r\n"));
    // The collector is opened through ToolButton2's menu, the same way a user opens it.
    pickMenuItem(window, "ToolButton2", collectorEntry());
    auto *collector = window.findChild<inventory::CollectorImportForm *>();
    ASSERT_NE(collector, nullptr);
    collector->setFile(file);
    clickButton(*collector, "BitBtn2");
    clickButton(*collector, "BitBtn3");
    // The unknown bar code gets its own message in the one joined report and does not stop the row
    // after it.
    EXPECT_EQ(prompts.last(), QStringLiteral("6900000000011 导入成功!\n"
                                             "1234567890123: 没有找到该商品条码,不能导入\n"
                                             "6900000000035 导入成功!"));
    G *grid = window.lineGrid();
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(1, G::Code), QStringLiteral("S3"));
    ASSERT_EQ(grid->lineCount(), 3);
    EXPECT_EQ(grid->cell(2, G::Code), QString());
    // After the import, the cursor is left on the spare row.
    EXPECT_EQ(grid->currentRow(), 2);
}

TEST_F(ReceiptWindowTools, TypedCodeFillsTheLineAndUnitDigitsChooseUnitAndPrice)
{
    // G01 is the supplier found by the search in SetUp.
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QStringLiteral("G01"));
    G *grid = window.lineGrid();
    // A typed code fills the line in the product's base unit 个 at 0.50, with discount 1.00.
    type(0, G::Code, QStringLiteral("S3"));
    EXPECT_EQ(grid->cell(0, G::Name), QStringLiteral("铅笔"));
    EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("个"));
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("0.50"));
    EXPECT_EQ(grid->cell(0, G::Discount), QStringLiteral("1.00"));

    grid->setCurrentCell(0, G::Unit);
    // The label lists the product's units in 换算数 order; each digit key picks one of them.
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Panel6"))->text(),
              QStringLiteral("单位转换:按1为 箱/  按2为 盒/  按3为 个"));
    auto *unitKeys = window.findChild<QLabel *>(QStringLiteral("Panel6"));
    EXPECT_TRUE(unitKeys->isVisible()); // under the unit cell, until a click
    // The label's top lies below the top of the unit cell, so the label sits under the cell.
    EXPECT_GT(unitKeys->y(), grid->visualRect(grid->model()->index(0, G::Unit)).top());
    EXPECT_EQ(grid->toolTip(), QStringLiteral("如需增加行,请持续按(Enter)回车键，请按(Enter)回车键确认输入的数据!"));
    QTest::mouseClick(unitKeys, Qt::LeftButton);
    EXPECT_FALSE(unitKeys->isVisible());
    // Leaving the unit cell and entering it again shows the label again after the click hid it.
    grid->setCurrentCell(0, G::Quantity);
    grid->setCurrentCell(0, G::Unit);
    EXPECT_TRUE(unitKeys->isVisible());
    type(0, G::Unit, QStringLiteral("1")); // the first unit of 换算数: 箱 = 120 个
    EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("箱"));
    // The price follows the unit: 0.50 per 个 × 120 = 60.00 per 箱.
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("60.00"));
    type(0, G::Quantity, QStringLiteral("2x")); // the letter never reaches the cell
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("2"));
    // The amount is 2 × 60.00 = 120.00.
    EXPECT_EQ(grid->cell(0, G::Amount), QStringLiteral("120.00"));

    type(0, G::Unit, QStringLiteral("5")); // no fifth unit: refused, the digit stays and the price too
    EXPECT_EQ(prompts.last(), QStringLiteral("此产品没有定义此单位！"));
    EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("5"));
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("60.00"));
    // SBO1BC tries to save the receipt.
    window.findChild<QAbstractButton *>(QStringLiteral("SBO1BC"))->click();
    EXPECT_TRUE(window.isEditing()); // the engine refuses the undefined unit: nothing stored
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 0);

    type(0, G::Unit, QStringLiteral("2"));
    EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("盒"));
    window.findChild<QAbstractButton *>(QStringLiteral("SBO1BC"))->click();
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    // The quantity is stored in the base unit, so 盒 converts at 10 个 each.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 数量 from 进货子")).toDouble(), 20.0); // 2 盒 = 20 个
}

TEST_F(ReceiptWindowTools, ScanningTheSameBarCodeAddsToItsLine)
{
    auto *scan = window.findChild<QLineEdit *>(QStringLiteral("Txminput"));
    // Three scans of the same code merge into one line of quantity 3, and no second line appears.
    for (int i = 0; i < 3; ++i) {
        scan->setText(QStringLiteral("6900000000011"));
        QTest::keyClick(scan, Qt::Key_Return);
    }
    G *grid = window.lineGrid();
    EXPECT_EQ(grid->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("3"));
    EXPECT_EQ(grid->cell(1, G::Code), QString());
    scan->setText(QStringLiteral("1234"));
    // The text 1234 is refused with 条码错, and the box is emptied for the next scan.
    QTest::keyClick(scan, Qt::Key_Return);
    EXPECT_EQ(prompts.last(), QStringLiteral("条码错"));
    EXPECT_TRUE(scan->text().isEmpty());
}

// Each merge mode of the bar-code box on a line of the scanned product in its base unit, then a new line.
TEST_F(ReceiptWindowTools, ScanSettingsChooseWhatAScanDoesToItsLine)
{
    auto *scan = window.findChild<QLineEdit *>(QStringLiteral("Txminput"));
    const auto scanOnce = [&] {
        scan->setText(QStringLiteral("6900000000011"));
        QTest::keyClick(scan, Qt::Key_Return);
        return window.lineGrid()->cell(0, G::Quantity);
    };
    // ScanQuantity is held as text and used as the quantity of a new line.
    window.ScanQuantity = QStringLiteral("5");
    EXPECT_EQ(scanOnce(), QStringLiteral("5")); // a new line takes ScanQuantity
    using Merge = TDocumentEntryForm::ScanMerge;
    struct Case {
        Merge mode;
        const char *quantity;
    };
    // Traced from quantity 5: AddOne gives 6; AddScanQuantity gives 6 + 5 = 11; KeepQuantity
    // leaves 11; SetScanQuantity resets the line to 5.
    for (const Case c : {Case{Merge::AddOne, "6"}, Case{Merge::AddScanQuantity, "11"}, Case{Merge::KeepQuantity, "11"},
                         Case{Merge::SetScanQuantity, "5"}}) {
        window.ScanMergeMode = c.mode;
        EXPECT_EQ(scanOnce(), QString::fromLatin1(c.quantity)) << int(c.mode);
    }
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit7"))->text(), QStringLiteral("10.00")); // 5 × 2
    EXPECT_EQ(window.lineGrid()->cell(1, G::Code), QString());
    // Cancelling and starting a new receipt restore the scan defaults of "1" and AddOne.
    window.findChild<QAbstractButton *>(QStringLiteral("SBO2BC"))->click();
    window.findChild<QAbstractButton *>(QStringLiteral("TBO5B"))->click();
    EXPECT_EQ(window.ScanQuantity, QStringLiteral("1"));
    EXPECT_EQ(window.ScanMergeMode, TDocumentEntryForm::ScanMerge::AddOne);
}

TEST_F(ReceiptWindowTools, CollectorGridSortsByItsTitlesAndTotalsInItsFooter)
{
    QFile file(db.folder() + QStringLiteral("sorted.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three rows, one with an unknown bar code, so the footers show whether unknown rows are
    // counted.
    file.write(gbk::encode(QStringLiteral("6900000000011,12\r\n1234567890123,5\r\n6900000000028,7\r\n")));
    file.close();
    purchasing::ReceiptCollectorImportForm collector(db.data(), window);
    collector.setFile(file.fileName());
    collector.readFile();
    auto *grid = collector.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    // The footer counts every row, including the unknown one (3), and sums their quantities: 12 +
    // 5 + 7 = 24.00.
    EXPECT_EQ(grid->footerText(QStringLiteral("条形码")), QStringLiteral("3"));
    EXPECT_EQ(grid->footerText(QStringLiteral("数量")), QStringLiteral("24.00"));
    const int quantity = grid->columnOf(QStringLiteral("数量"));
    const auto shownQuantities = [&] {
        QStringList shown;
        for (int position = 0; position < grid->rowCount(); ++position)
            shown << grid->displayText(grid->rowAtPosition(position), quantity);
        return shown.join(QLatin1Char(' '));
    };
    // The first title click sorts ascending under the Down marker; the second click reverses it
    // under Up.
    grid->view()->horizontalHeader()->sectionClicked(quantity); // a title click, as the mouse gives it
    EXPECT_EQ(grid->sortMarker(quantity), DataGrid::SortMarker::Down);
    EXPECT_EQ(shownQuantities(), QStringLiteral("5 7 12"));
    grid->view()->horizontalHeader()->sectionClicked(quantity);
    EXPECT_EQ(grid->sortMarker(quantity), DataGrid::SortMarker::Up);
    EXPECT_EQ(shownQuantities(), QStringLiteral("12 7 5"));
}

// 从盘点机/PAD导入进货数据 opens the collector beside the receipt, which stays disabled until the collector
// closes; 导入数据 puts the rows into the receipt and closes the collector.
TEST_F(ReceiptWindowTools, TheCollectorOpensModelessOverTheDisabledReceiptAndClosesAfterItsImport)
{
    // A file with one known row.
    const QString file = collectorFile(QStringLiteral("modeless.txt"), QStringLiteral("6900000000011,4\r\n"));
    QAction *entry = collectorEntry();
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QPointer<inventory::CollectorImportForm> collector = window.findChild<inventory::CollectorImportForm *>();
    ASSERT_FALSE(collector.isNull());
    EXPECT_TRUE(collector->isVisible());
    // The collector is modeless, yet the receipt window is disabled while the collector stays
    // enabled.
    EXPECT_FALSE(collector->isModal());
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(collector->isEnabled());
    entry->trigger(); // a second call brings the open one forward
    EXPECT_EQ(window.findChildren<inventory::CollectorImportForm *>().size(), 1);

    collector->setFile(file);
    QTest::mouseClick(collector->findChild<QAbstractButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QTest::mouseClick(collector->findChild<QAbstractButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    // The collector closes through deferred deletion. Posted DeferredDelete events must be flushed
    // before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(collector.isNull());
    // Closing the collector enables the receipt window again.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), QStringLiteral("4"));
}

TEST_F(ReceiptWindowTools, CollectorFileAndOpenOrderBecomeLines)
{
    QFile file(db.folder() + QStringLiteral("pdj.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gbk::encode(QStringLiteral("6900000000011,12\r\n1234567890123,5\r\n")));
    file.close();
    {
        // The block scope ends the collector's life before the checks below, so they see only what
        // the import left behind.
        purchasing::ReceiptCollectorImportForm collector(db.data(), window);
        collector.setFile(file.fileName());
        collector.readFile();
        // readFile and importRows are called directly, with no button clicks.
        collector.importRows();
    }
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), QStringLiteral("12"));
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("1234567890123"))) << prompts.last().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("input_pdj_tab")), 1); // the unknown bar code stays

    // an order is imported only outside editing
    window.importOrder();
    // An import while a receipt is being edited is refused with this message.
    EXPECT_EQ(prompts.last(), QStringLiteral("当前正在编辑进货单，请保存或取消后再使用导入功能!"));
    // SBO2BC cancels the edit, so the next importOrder call may proceed.
    window.findChild<QAbstractButton *>(QStringLiteral("SBO2BC"))->click();
    // the purchase-order lookup offers the approved orders not yet finished
    db.exec(QStringLiteral("insert into 采购订单主(单号,供应商,公司名,审核标志,完成标志,交货日期,日期) "
                           "values('GJ1','G01','红星批发',1,'未完成','2026-03-04','2026-03-04')"));
    db.exec(QStringLiteral("insert into 采购订单子(序号,单号,编码,大单位,件数量,入库仓库,进率,件进价,品名) "
                           "values(1,'GJ1','S3','箱',2,'一号库',1,60,'铅笔')"));
    // whenOpen sets what happens once the order dialog opens: RzButton5 is clicked.
    whenOpen([](QDialog &orders) { clickButton(orders, "RzButton5"); });
    window.importOrder();
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("GJ1"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Unit), QStringLiteral("箱"));
    // The total is 2 箱 × 60 = 120.00.
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Edit7"))->text(), QStringLiteral("120.00"));
}

TEST_F(ReceiptWindowTools, PrintsAndTheDesignMenuUseTheShippedTemplate)
{
    const QString savedFolder = ProgramFolder();
    // The program folder points at the shipped templates, taken from STORELEDGER_PROGRAM_DIR or
    // else from program beside the application directory, with a trailing slash.
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
    // saved() stores a receipt with one S1 line and returns its number.
    const QString number = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 4, 2)});
    window.findChild<QAbstractButton *>(QStringLiteral("SBO2BC"))->click();
    ASSERT_TRUE(window.openBill(number, TDocumentEntryForm::OpenMode::Approve));
    // TBO16C prints the receipt; success shows as a ReportPreview child of the window.
    window.findChild<QAbstractButton *>(QStringLiteral("TBO16C"))->click();
    EXPECT_NE(window.findChild<ReportPreview *>(), nullptr) << prompts.last().toStdString();

    auto *design = window.findChild<QToolButton *>(QStringLiteral("Label33"));
    ASSERT_NE(design, nullptr);
    // The first entry of Label33's menu opens the designer; its title names the template in use.
    design->menu()->actions().value(0)->trigger();
    auto *designer = window.findChild<ReportDesigner *>();
    ASSERT_NE(designer, nullptr) << prompts.last().toStdString();
    EXPECT_TRUE(designer->windowTitle().contains(QStringLiteral("printreport_input_modi_new_1")))
        << designer->windowTitle().toStdString();

    // A lookup in Browse mode hides BitBtn4 and BitBtn5, yet its BitBtn3 still prints.
    purchasing::PurchaseReceiptLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    lookup.findChild<QDateEdit *>(QStringLiteral("dt1"))->setDate(QDate(2026, 3, 1));
    lookup.queryClicked();
    EXPECT_TRUE(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->isHidden());
    EXPECT_TRUE(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn5"))->isHidden());
    lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn3"))->click();
    EXPECT_NE(lookup.findChild<ReportPreview *>(), nullptr) << prompts.last().toStdString();
    setProgramFolder(savedFolder);

    // Registration makes both window classes available under these names.
    registerPurchasingWindows();
    EXPECT_TRUE(hasRegisteredWindow(QStringLiteral("Tfrm_input_modi")));
    EXPECT_TRUE(hasRegisteredWindow(QStringLiteral("Tfrm_locate_modi_input")));
}

} // namespace

namespace {

class ReceiptWindowPaging : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
    }
    void TearDown() override { loginState() = LoginState(); }
    ScriptedPrompts prompts;
};

// The receipt window pages through the unapproved receipts; it deletes none (no 删除 on its toolbar).
TEST_F(ReceiptWindowPaging, PagesThroughUnapprovedReceiptsAndOffersNoDeletion)
{
    const QString first = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 1, 2)});
    // Advancing the clock makes the second receipt later than the first.
    clock.advance(1);
    const QString second = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 2, 2)});
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    const struct {
        const char *button;
        QString shown;
    } steps[] = {{"TBO4B", second}, {"TBO3B", second}, {"TBO1B", first}, {"TBO2B", first}, {"TBO3B", second}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.button);
        clickButton(window, s.button);
        EXPECT_EQ(window.currentNumber(), s.shown);
    }
    // TBO19C stays hidden, so no deletion is offered.
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("TBO19C"))->isVisibleTo(&window));
    clickButton(window, "TBO1B");
    EXPECT_EQ(window.currentNumber(), first);
}

TEST_F(ReceiptWindowPaging, ASecondWindowsApprovalPostsNothingAndSaysWhy)
{
    const QString number = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 3, 2)});
    purchasing::PurchaseReceiptForm one(db.data(), engine);
    purchasing::PurchaseReceiptForm two(db.data(), engine);
    // Both windows load the same unapproved receipt before either window approves it.
    clickButton(one, "TBO1B");
    clickButton(two, "TBO1B");
    // One confirmation answer is given for each approval attempt.
    prompts.answers = {true, true};
    clickButton(one, "TBO17C");
    EXPECT_EQ(prompts.last(), QStringLiteral("应付款已生成!审核成功."));
    clickButton(two, "TBO17C");
    EXPECT_NE(prompts.last(), QStringLiteral("应付款已生成!审核成功."));
    EXPECT_FALSE(prompts.last().contains(QStringLiteral("审核成功"))) << prompts.last().toStdString();
    // Stock, the payable and the 库存3 row are each posted once, by the first approval alone.
    EXPECT_DOUBLE_EQ(total(QStringLiteral("S1")), 3.0);
    EXPECT_EQ(db.count(QStringLiteral("采购应付款表"), QStringLiteral("处理单据=?"), {number}), 1);
    EXPECT_EQ(db.count(QStringLiteral("库存3"), QStringLiteral("编码='S1'")), 1);
}

// A receipt of 6.00 whose payable stood before its approval (entered by hand) is no zero receipt: the message
// follows the total.
TEST_F(ReceiptWindowPaging, AnApprovalWhosePayableAlreadyStoodSaysThePayableIsThere)
{
    const QString number = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 3, 2)});
    // The payable is 6, which is the receipt's total of 3 × 2, entered before approval.
    db.exec(QStringLiteral("insert into 采购应付款表(处理单据,应付金额,还欠进货款,付清状态) values(?,6,6,'未付清')"),
            {number});
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    clickButton(window, "TBO1B");
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.last(), QStringLiteral("应付款已生成!审核成功."));
    // The approval adds no second payable row.
    EXPECT_EQ(db.count(QStringLiteral("采购应付款表")), 1);
}

} // namespace
