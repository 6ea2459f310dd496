// The sales window's head boxes while browsing, the price a 性质 outside the price table leaves, its design
// labels and 功能, and the collector import beside the disabled window, by mouse and keys.
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/SaleCollectorImportForm.h"
#include "sales/windows/SaleForm.h"

#include "tests/support/ScriptedFileDialogs.h"

#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class SaleWindowDetails : public CustomerWindowFixture {
  protected:
    // A click on a cell of the line grid, where the user clicks it.
    static void clickCell(sales::SaleForm &window, int row, int column)
    {
        QTableWidget *grid = window.lineGrid();
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // 新增, then the customer typed into 客户名称 and taken with Enter.
    static void newSaleFor(sales::SaleForm &window, const QString &customer)
    {
        window.show();
        clickButton(window, "TBO5B");
        window.findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus(customer + "\n");
    }
    // A sale to `customer` of one S1, saved; the window shows it afterwards.
    void saveSaleFor(sales::SaleForm &window, const QString &customer)
    {
        newSaleFor(window, customer);
        typeIntoFocus("S1\n");
        clickButton(window, "SBO1BC");
        ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    }
    // The 功能 menu opened by a click and its item `name` clicked.
    static void chooseFunction(sales::SaleForm &window, const char *name)
    {
        QAction *item = window.findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        const QString opened =
            closeWhatOpens([&] { clickButton(window, "ToolButton4"); },
                           [item](QWidget *up) {
                               auto *menu = qobject_cast<QMenu *>(up);
                               ASSERT_NE(menu, nullptr);
                               QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                           });
        EXPECT_EQ(opened, "QMenu");
    }
};

} // namespace

// 业务员, 性质 and 合计欠款金额 take no input while a document is only shown: they follow the other head boxes.
TEST_F(SaleWindowDetails, SalesmanKindAndDebtBoxesAreDisabledWhileBrowsing)
{
    sales::SaleForm window(db.data(), engine);
    saveSaleFor(window, "K01");
    if (HasFatalFailure()) return;
    const QStringList boxes{"ComboBox1", "Edit13", "Edit14"};
    sales::SaleForm opened(db.data(), engine);
    opened.show();
    clickButton(opened, "TBO1B"); // paging onto the saved sale
    ASSERT_FALSE(opened.currentNumber().isEmpty());
    for (const QString &name : boxes)
        EXPECT_FALSE(opened.findChild<QWidget *>(name)->isEnabled()) << name.toStdString() << " after paging";
    clickButton(opened, "TBO18C");
    for (const QString &name : boxes)
        EXPECT_TRUE(opened.findChild<QWidget *>(name)->isEnabled()) << name.toStdString() << " while editing";
    clickButton(opened, "SBO2BC");
    for (const QString &name : boxes)
        EXPECT_FALSE(opened.findChild<QWidget *>(name)->isEnabled()) << name.toStdString() << " after 放弃";
}

// A customer whose 性质 names no price column: a new line starts at 0.00, a line refilled with another product
// keeps the price it holds.
TEST_F(SaleWindowDetails, AKindOutsideThePriceTableKeepsTheLinesPrice)
{
    db.exec("insert into 客户(编码,公司名,性质) values('K09','北街小卖部','其它')");
    sales::SaleForm window(db.data(), engine);
    newSaleFor(window, "K09");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit13")->text(), "其它");
    typeIntoFocus("S1\n");
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->cell(0, G::Code), "S1");
    EXPECT_EQ(grid->cell(0, G::Price), "0.00");
    clickCell(window, 0, G::Price);
    typeIntoFocus("6\n");
    ASSERT_EQ(grid->cell(0, G::Price), "6.00");
    clickCell(window, 0, G::Code);
    typeIntoFocus("S2\n");
    ASSERT_EQ(grid->cell(0, G::Code), "S2");
    EXPECT_EQ(grid->cell(0, G::Price), "6.00");
    clickButton(window, "SBO2BC");
}

// 功能 is ToolButton4; ▲ and "|编辑报表格式" both open the print-format menu.
TEST_F(SaleWindowDetails, FunctionButtonAndBothDesignLabelsOpenTheirMenus)
{
    sales::SaleForm window(db.data(), engine);
    window.show();
    EXPECT_EQ(window.findChild<QToolButton *>("ToolButton2"), nullptr);
    auto *more = window.findChild<QToolButton *>("ToolButton4");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), "功能");
    auto *label = window.findChild<QToolButton *>("Label36");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "|编辑报表格式");
    for (const char *name : {"Label33", "Label36"}) {
        SCOPED_TRACE(name);
        QMenu *shown = nullptr;
        closeWhatOpens([&] { clickButton(window, name); }, [&](QWidget *up) { shown = qobject_cast<QMenu *>(up); });
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), "PopupMenu2");
    }
}

// 从(盘点机/PAD)导入销售数据 opens the collector beside the sale, which takes no clicks until the collector closes;
// 导入数据 brings the rows into the sale and closes the collector.
TEST_F(SaleWindowDetails, TheCollectorOpensModelessOverTheDisabledSale)
{
    db.exec("update 商品 set 备注='6900000000011' where 编码='S1'");
    QFile file(db.folder() + "sell.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gbk::encode("6900000000011,3\r\n"));
    file.close();
    ScriptedFileDialogs files;
    files.answers << file.fileName();

    sales::SaleForm window(db.data(), engine);
    newSaleFor(window, "K01");
    chooseFunction(window, "N8");
    QPointer<sales::SaleCollectorImportForm> collector = window.findChild<sales::SaleCollectorImportForm *>();
    ASSERT_FALSE(collector.isNull());
    EXPECT_TRUE(collector->isVisible());
    EXPECT_FALSE(collector->isModal());
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(collector->isEnabled());

    clickButton(*collector, "RzButton1"); // 选择文件...
    clickButton(*collector, "RzButton2"); // 读取数据
    clickButton(*collector, "RzButton3"); // 导入数据
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(collector.isNull());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), "S1");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), "3");

    // 取 消 gives the sale back as well
    chooseFunction(window, "N8");
    collector = window.findChild<sales::SaleCollectorImportForm *>();
    ASSERT_FALSE(collector.isNull());
    EXPECT_FALSE(window.isEnabled());
    clickButton(*collector, "RzButton4");
    EXPECT_TRUE(window.isEnabled());
    clickButton(window, "SBO2BC");
}

// 复制销售单 lists the approved sales with the first one current, but shows a sale's lines only once the user has
// chosen it in the list.
TEST_F(SaleWindowDetails, TheCopyListShowsLinesOnlyOfTheSaleChosen)
{
    sales::SaleForm window(db.data(), engine);
    saveSaleFor(window, "K01");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkSale), window.currentNumber(), signedInOperator()).ok());
    bool looked = false;
    whenOpen([&looked](QDialog &lookup) {
        looked = true;
        DataGrid *heads = lookup.findChild<DataGrid *>("DBGrid1");
        DataGrid *lines = lookup.findChild<DataGrid *>("DBGrid2");
        ASSERT_EQ(heads->rowCount(), 1);
        EXPECT_EQ(heads->currentRow(), 0);
        EXPECT_EQ(lines->rowCount(), 0) << "lines before a sale is chosen";
        clickGridRows(heads, {0});
        EXPECT_EQ(lines->rowCount(), 1);
    });
    chooseFunction(window, "N13");
    EXPECT_TRUE(looked);
}

// 结账方式 of the sale and the customer return offers the ways of paying (科目名称 of 银行账户, in their stored
// order), not the bank accounts; a customer brings its own, and the save stores it as 帐户.
TEST_F(SaleWindowDetails, TheAccountBoxOffersTheWaysOfPaying)
{
    db.exec("insert into 银行账户(科目编码,科目名称) values('01','现金'),('02','银行转账'),('03','微信')");
    db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','工商银行',0,0)");
    db.exec("insert into 客户(编码,公司名,性质,结账方式) values('K03','南城便利','售价','微信')");
    const QList<std::pair<const char *, std::function<std::unique_ptr<TDocumentEntryForm>()>>> windows{
        {"销售主", [&] { return std::make_unique<sales::SaleForm>(db.data(), engine); }},
        {"销售退货主", [&] { return std::make_unique<sales::CustomerReturnForm>(db.data(), engine); }},
    };
    for (const auto &[table, make] : windows) {
        SCOPED_TRACE(table);
        std::unique_ptr<TDocumentEntryForm> window = make();
        auto *accounts = window->findChild<QComboBox *>("ComboBox2");
        QStringList offered;
        for (int i = 0; i < accounts->count(); ++i)
            offered << accounts->itemText(i);
        EXPECT_EQ(offered, QStringList({"现金", "银行转账", "微信"}));
        window->show();
        clickButton(*window, "TBO5B");
        window->findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus("K03\n");
        EXPECT_EQ(accounts->currentText(), "微信");
        typeIntoFocus("S1\n");
        const QString number = window->currentNumber();
        clickButton(*window, "SBO1BC");
        ASSERT_FALSE(window->isEditing()) << prompts.last().toStdString();
        EXPECT_EQ(head(table, number, "帐户"), "微信");
    }
}

// A sale whose gift line holds its price beside 金额 0 (as older demo sets hold them): 复制销售单 and 整单退货 show
// the sale's total, the gift at price 0, and saving them as shown stores that total.
TEST_F(SaleWindowDetails, ACopyAndAWholeReturnOfAGiftStoreTheTotalTheyShow)
{
    db.exec("insert into 销售主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,摘要,结算标志) "
            "values('X20260519100000','K01','东方超市',30,1,'2026-05-19','10:00:00','张经理','销售出货','未付清')");
    db.exec("insert into "
            "销售子(序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,出货仓库,成本价,客户编码) "
            "values(1,'X20260519100000','S1','可乐','个',3,10,30,'个',10,1,3,'一号仓库',2.5,'K01'),"
            "(2,'X20260519100000','S2','雪碧','个',4,3,0,'个',3,1,4,'一号仓库',3,'K01')");
    db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
    const auto expectShownAndStored = [this](TDocumentEntryForm &window, const char *table) {
        ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
        EXPECT_EQ(window.findChild<QLineEdit *>("Edit7")->text(), "30.00");
        EXPECT_EQ(window.lineGrid()->cell(1, G::Price), "0.00");
        EXPECT_EQ(window.lineGrid()->cell(1, G::Amount), "0.00");
        clickButton(window, "SBO1BC");
        ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
        EXPECT_EQ(head(table, window.currentNumber(), "金额合计"), "30");
    };

    sales::SaleForm sale(db.data(), engine);
    sale.show();
    whenOpen([](QDialog &lookup) {
        clickGridRows(lookup.findChild<DataGrid *>("DBGrid1"), {0});
        clickButton(lookup, "RzButton3");
    });
    chooseFunction(sale, "N13");
    expectShownAndStored(sale, "销售主");

    clock.advance(1);
    sales::CustomerReturnForm wholeReturn(db.data(), engine);
    whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton1"); });
    pickMenuItem(wholeReturn, "ToolButton3", wholeReturn.findChild<QAction *>("N7"));
    expectShownAndStored(wholeReturn, "销售退货主");
}

// 导入销售订单: the order's lines come in with a spare row of zeros after them, and the sale is stored with the
// sale's 摘要.
TEST_F(SaleWindowDetails, AnOrderImportedIntoASaleLeavesAZeroSpareRowAndIsStoredAsASale)
{
    // an approved order of 2 S1 at 3.50, not yet delivered
    db.exec("insert into 客户订单主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,完成标志) "
            "values('GX20260520090000','K01','东方超市',7,1,'2026-05-20','09:00:00','张经理','未完成')");
    db.exec("insert into 客户订单子(序号,单号,编码,品名,单位,数量,金额,大单位,件数量,进率,件售价,出货仓库,客户编码) "
            "values(1,'GX20260520090000','S1','可乐','个',2,7,'个',2,1,3.5,'一号仓库','K01')");

    sales::SaleForm window(db.data(), engine);
    window.show();
    whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton1"); });
    chooseFunction(window, "N14");
    ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->lineCount(), 2);
    EXPECT_EQ(grid->cell(0, G::Code), "S1");
    for (int column : {G::Quantity, G::Discount, G::Price, G::Amount})
        EXPECT_EQ(grid->cell(1, column), "0.00") << column;
    for (int column : {G::Code, G::Unit, G::Location, G::Name})
        EXPECT_EQ(grid->cell(1, column), "") << column;
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit7")->text(), "7.00");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(head("销售主", window.currentNumber(), "摘要"), "销售出货");
    EXPECT_EQ(head("销售主", window.currentNumber(), "发票号"), "GX20260520090000");
}
