// What the sales windows show before anything is entered: their buttons' hints, the print-style chooser's size,
// the salesman of an empty window, and the columns of the return's customer list.
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <memory>

using SalesWindowTexts = CustomerWindowFixture;

// Each button's hint as its users read it: the customer windows look up customers with BitBtn1, the sales
// lookup names its prints and hand-overs, the customer order window closes, abandons and adds a row as the sale.
TEST_F(SalesWindowTexts, EachButtonCarriesTheHintItsUsersRead)
{
    sales::SaleForm sale(db.data(), engine);
    sales::CustomerReturnForm customerReturn(db.data(), engine);
    sales::CustomerOrderForm order(db.data(), orders);
    sales::CustomerOrderMenuForm menuOrder(db.data(), orders);
    sales::SaleLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &sale);
    struct Case {
        QWidget *window;
        const char *button, *hint;
    };
    const Case cases[] = {
        {&sale, "BitBtn1", "查找客户"},
        {&customerReturn, "BitBtn1", "查找客户"},
        {&order, "BitBtn1", "查找客户"},
        {&menuOrder, "BitBtn1", "查找客户"},
        {&order, "TBO6B", "关闭窗体"},
        {&order, "SBO2BC", "放弃新增或修改"},
        {&order, "SBO1BC9", "表格增加一行"},
        {&lookup, "BitBtn2", "打印销售明细"},
        {&lookup, "BitBtn3", "打印销售对账单"},
        {&lookup, "BitBtn4", "审核单据"},
        {&lookup, "BitBtn5", "修改单据"},
        {&lookup, "BitBtn7", "查找客户"},
        {&lookup, "RzButton1", "复制当前选中单据供客户销售整单退货编辑"},
        {&lookup, "RzButton3", "复制当前选中单据供新增销售单编辑"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.button);
        auto *button = c.window->findChild<QAbstractButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
    }
}

// ▲ > 选择报表格式 opens the chooser of print styles maximised.
TEST_F(SalesWindowTexts, ThePrintStyleChooserOpensMaximised)
{
    sales::SaleForm window(db.data(), engine);
    window.show();
    bool looked = false;
    whenOpen([&looked](QDialog &chooser) {
        looked = true;
        EXPECT_EQ(chooser.windowTitle(), "报表样式选择");
        EXPECT_TRUE(chooser.windowState().testFlag(Qt::WindowMaximized));
    });
    auto *design = window.findChild<QToolButton *>("Label33");
    ASSERT_NE(design, nullptr);
    pickMenuItem(window, "Label33", design->menu()->findChild<QAction *>("N18"));
    EXPECT_TRUE(looked);
}

// A customer window opened on no document shows no salesman, though the list offers some.
TEST_F(SalesWindowTexts, AWindowOpenedEmptyShowsNoSalesman)
{
    db.exec("insert into 业务员(业务员姓名,客服代号) values('王五','01'),('李强','02')");
    const QList<std::pair<const char *, std::function<std::unique_ptr<TDocumentEntryForm>()>>> windows{
        {"sale", [&] { return std::make_unique<sales::SaleForm>(db.data(), engine); }},
        {"customer return", [&] { return std::make_unique<sales::CustomerReturnForm>(db.data(), engine); }},
        {"customer order", [&] { return std::make_unique<sales::CustomerOrderForm>(db.data(), orders); }},
    };
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<TDocumentEntryForm> window = make();
        window->show();
        auto *salesman = window->findChild<QComboBox *>("ComboBox1");
        ASSERT_NE(salesman, nullptr);
        EXPECT_EQ(salesman->count(), 2);
        EXPECT_EQ(salesman->currentText(), "");
    }
}

// Typing a customer's name lists the matches: the return shows every column under its own name, the sale four,
// 电话一 titled 电话.
TEST_F(SalesWindowTexts, TheReturnsCustomerListShowsEveryColumnUnderItsName)
{
    db.exec(
        "insert into 客户(编码,公司名,联系人,电话一,电话二,应收款) values('K02','东城商行','刘一','1301','1302',120)");
    const QList<std::pair<std::function<std::unique_ptr<TDocumentEntryForm>()>, QStringList>> windows{
        {[&] { return std::make_unique<sales::CustomerReturnForm>(db.data(), engine); },
         {"编码", "公司名", "联系人", "电话一", "电话二", "应收款"}},
        {[&] { return std::make_unique<sales::SaleForm>(db.data(), engine); }, {"编码", "公司名", "联系人", "电话"}},
    };
    for (const auto &[make, titles] : windows) {
        std::unique_ptr<TDocumentEntryForm> window = make();
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        clickButton(*window, "TBO5B");
        window->findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus("东城");
        auto *list = window->findChild<QTableWidget *>("DBGrid1");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        QStringList shown;
        for (int c = 0; c < list->columnCount(); ++c)
            shown << list->horizontalHeaderItem(c)->text();
        EXPECT_EQ(shown, titles);
        ASSERT_EQ(list->rowCount(), 1);
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->item(0, c)->text();
        const QStringList all{"K02", "东城商行", "刘一", "1301", "1302", "120.00"};
        EXPECT_EQ(row, all.mid(0, titles.size()));
        clickButton(*window, "SBO2BC");
    }
}
