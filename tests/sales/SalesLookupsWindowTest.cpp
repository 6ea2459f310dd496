/*
 * Drives the sale, customer return, customer order and purchase return windows and their lookup
 * dialogs through their widgets. The fixture adds a supplier row, and saved() stores one
 * unapproved, single-line document through the given DocumentActions. It uses that supplier for
 * purchase returns and a customer for every other kind. Each test builds a window, registers a
 * handler with whenOpen and only then clicks the button that opens the dialog, so the handler is
 * in place when the lookup appears. The tests then read back what the lists and windows show.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseReturnForm.h"
#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderLookup.h"
#include "sales/windows/CustomerOrderMenuLookup.h"
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/CustomerReturnLookup.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A click on row `row` of a lookup's header list, where the user clicks it.
void clickListRow(QDialog &lookup, int row)
{
    // The header list is the DataGrid named DBGrid1. The click goes to the view's viewport, so the
    // view's own mouse handling selects the row as a user's click would.
    QTableView *view = lookup.findChild<DataGrid *>("DBGrid1")->view();
    // Column 0 of the row. The row must already be listed.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// The fixture behind every test here. Its documents are counted on by row position in the lookups,
// so each test stores only the documents it means to find.
class SalesLookupsWindow : public CustomerWindowFixture {
  protected:
    void SetUp() override
    {
        CustomerWindowFixture::SetUp();
        db.actor({"采购退货开票"});
        // saved() names this supplier, GYS1 with 丰收粮油, on every purchase return.
        db.exec("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')");
    }
    // A saved, unapproved document of `kind` with one line of S1.
    QString saved(DocumentActions &actions, TDocumentKind kind, const QString &customer = "K01",
                  const QString &date = "2026-05-20")
    {
        const DocumentKindInfo &k = documentKind(kind);
        // Only a purchase return takes the supplier. Every other kind takes `customer`, and its
        // name comes from 客户, so the code must already be a 客户 row.
        const bool supplier = kind == TDocumentKind::dkPurchaseReturn;
        DocumentRecord r;
        // The number comes from the same DocumentActions that saves the document, so order kinds
        // use `orders` and the rest use `engine`.
        r.head.number = actions.newNumber(k);
        r.head.partyCode = supplier ? "GYS1" : customer;
        r.head.partyName = supplier ? QStringLiteral("丰收粮油")
                                    : db.value("select 公司名 from 客户 where 编码=?", {customer}).toString();
        r.head.date = date;
        r.head.salesman = "王五";
        r.head.time = "09:30:00";
        DocumentLine l;
        l.productCode = "S1";
        l.enteredUnit = "个";
        l.enteredQuantity = 2;
        l.enteredPrice = 4;
        l.location = "一号仓库";
        l.remark = "2026-01-02";
        r.lines << l;
        // If saving fails, the test records the error message and returns an empty number, so
        // later comparisons fail instead of the test stopping here.
        const Result<QString> number = actions.save(k, r, SaveMode::New, signedInOperator());
        EXPECT_TRUE(number.ok()) << (number ? "" : number.error().message.toStdString());
        return number.valueOr(QString());
    }
};

// The titles of the columns a list shows, in their order.
QStringList shownTitles(QDialog &lookup, const char *list)
{
    // `list` is the grid's object name, such as DBGrid1 for heads or DBGrid2 for lines.
    DataGrid *grid = lookup.findChild<DataGrid *>(QString::fromLatin1(list));
    const QStringList titles = grid->columnTitles();
    QStringList shown;
    // shownColumns gives indices into the full title list. Hidden columns drop out, and the result
    // follows the order shownColumns yields.
    for (int c : grid->shownColumns())
        shown << titles.at(c);
    return shown;
}

} // namespace

// 修改 in the lookups of the sale, the customer return, the customer order and the purchase return hands the
// document to its window in browsing: the window's own 修改 starts the change, 审核单据 is there to approve it.
TEST_F(SalesLookupsWindow, ChangeInTheLookupShowsTheDocumentInBrowsing)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        DocumentActions &actions;
        std::function<std::unique_ptr<TDocumentEntryForm>()> window;
    };
    // Each case names the trace, the kind saved, the actions that save it and a factory for the
    // entry window that opens its lookup.
    const QList<Case> cases{
        {"Tfrm_locate_sell", TDocumentKind::dkSale, engine,
         [&] { return std::make_unique<sales::SaleForm>(db.data(), engine); }},
        {"Tfrm_xsthgl_modi_loc", TDocumentKind::dkSalesReturn, engine,
         [&] { return std::make_unique<sales::CustomerReturnForm>(db.data(), engine); }},
        {"Txsdd_loc_frm", TDocumentKind::dkCustomerOrder, orders,
         [&] { return std::make_unique<sales::CustomerOrderForm>(db.data(), orders); }},
        {"PurchaseReturnLookup", TDocumentKind::dkPurchaseReturn, engine,
         [&] { return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves exactly one document of its own kind, so row 0 of that kind's lookup is
        // this document.
        const QString number = saved(c.actions, c.kind);
        std::unique_ptr<TDocumentEntryForm> window = c.window();
        window->show();
        // This runs when TBO7B opens the lookup. It picks row 0 and presses BitBtn5, and the
        // lookup must be closed before the window is checked.
        whenOpen([](QDialog &lookup) {
            clickListRow(lookup, 0);
            clickButton(lookup, "BitBtn5");
            EXPECT_FALSE(lookup.isVisible()) << "the lookup closes after the hand-over";
        });
        clickButton(*window, "TBO7B");
        EXPECT_EQ(window->currentNumber(), number);
        // After the hand-over the window shows the document without editing it, and the approve
        // button must be usable at once.
        EXPECT_FALSE(window->isEditing());
        auto *approve = window->findChild<QToolButton *>("TBO17C");
        EXPECT_TRUE(approve->isVisible() && approve->isEnabled());
        clickButton(*window, "TBO18C"); // the window's own 修改 starts the change
        EXPECT_TRUE(window->isEditing());
        EXPECT_EQ(window->currentNumber(), number);
        // SBO2BC abandons the change, so no case saves an edit.
        clickButton(*window, "SBO2BC");
    }
}

// A lookup opened by the 查询 button of its entry window comes up maximised, as from the main window.
TEST_F(SalesLookupsWindow, ALookupOpenedFromItsWindowIsMaximised)
{
    const QList<std::pair<const char *, std::function<std::unique_ptr<TDocumentEntryForm>()>>> windows{
        {"Tfrm_sell", [&] { return std::make_unique<sales::SaleForm>(db.data(), engine); }},
        {"Tfrm_xsthgl_modi", [&] { return std::make_unique<sales::CustomerReturnForm>(db.data(), engine); }},
        {"Tfrm_xsdd", [&] { return std::make_unique<sales::CustomerOrderForm>(db.data(), orders); }},
        {"Tfrm_retrn_modi", [&] { return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine); }},
        {"Tcgdd_frm", [&] { return std::make_unique<purchasing::PurchaseOrderForm>(db.data(), orders); }},
    };
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<TDocumentEntryForm> window = make();
        window->show();
        bool maximised = false;
        // maximised stays false if no dialog opens, so the check also fails when TBO7B opens
        // nothing.
        whenOpen([&maximised](QDialog &lookup) { maximised = lookup.isMaximized(); });
        clickButton(*window, "TBO7B");
        EXPECT_TRUE(maximised);
    }
}

// The four sales lookups list 业务员 and sort by it; with no sort chosen they sort by 客户名称; their lists show
// the columns and titles of their own kind (the order lookups without 交货日期 and 完成标志).
TEST_F(SalesLookupsWindow, EachSalesLookupShowsItsColumnsAndSortsByCustomerFirst)
{
    // A second customer lets the name order and the date order disagree.
    db.exec("insert into 客户(编码,公司名,性质) values('K02','阿里商店','售价')");
    // The empty first entry is the sort used when none is chosen.
    const QStringList sorts{"",         "单号", "客户编码", "客户名称", "金额合计",
                            "审核标志", "日期", "时间",     "操作员",   "业务员"};
    const QStringList orderLines{"序号",   "单号",   "品名", "编码",   "单位",     "数量", "金额",
                                 "大单位", "件数量", "进率", "件售价", "存放仓库", "备注", "成本价"};
    const QStringList orderHeads{"单号",   "客户编码", "客户名称", "金额合计", "审核标志", "日期",    "时间",
                                 "操作员", "业务员",   "帐户",     "去零头",   "备注",     "发票号码"};
    struct Case {
        const char *name;
        TDocumentKind kind;
        DocumentActions &actions;
        std::function<std::unique_ptr<TDocumentLookupForm>()> make;
        QStringList heads, lines;
    };
    const QList<Case> cases{
        {"SaleLookup",
         TDocumentKind::dkSale,
         engine,
         [&] {
             // Full mode is used, with a null final argument.
             return std::make_unique<sales::SaleLookup>(db.data(), engine, TDocumentLookupForm::Mode::Full, nullptr);
         },
         {"单号", "订单号", "客户编码", "客户名称", "金额合计", "审核标志", "日期", "时间", "操作员", "业务员", "帐户",
          "去零头", "销售类型", "备注", "发票号码"},
         {"序号", "单号", "品名", "编码", "单位", "金额", "大单位", "件数量", "折扣", "件售价", "出货仓库", "备注"}},
        {"CustomerOrderLookup", TDocumentKind::dkCustomerOrder, orders,
         [&] {
             return std::make_unique<sales::CustomerOrderLookup>(db.data(), orders, TDocumentLookupForm::Mode::Full,
                                                                 nullptr);
         },
         orderHeads, orderLines},
        {"CustomerReturnLookup", TDocumentKind::dkSalesReturn, engine,
         [&] {
             return std::make_unique<sales::CustomerReturnLookup>(db.data(), engine, TDocumentLookupForm::Mode::Full,
                                                                  nullptr);
         },
         orderHeads, orderLines},
        {"CustomerOrderMenuLookup",
         TDocumentKind::dkCustomerOrderMenu,
         orders,
         [&] { return std::make_unique<sales::CustomerOrderMenuLookup>(db.data(), orders, nullptr); },
         {"单号", "客户编码", "客户名称", "金额合计", "审核标志", "日期", "时间", "操作员", "业务员", "帐户", "去零头",
          "订单性质", "发票号码"},
         {"序号", "单号", "编码", "品名", "单位", "数量", "售价", "折扣率", "金额", "出货仓库", "备注"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 东方超市 first by date, 阿里商店 first by name
        const QString east = saved(c.actions, c.kind, "K01", "2026-05-19");
        // Here ali is dated one day after east, so finding ali in row 0 shows the list is not
        // ordered by date.
        const QString ali = saved(c.actions, c.kind, "K02", "2026-05-20");
        std::unique_ptr<TDocumentLookupForm> lookup = c.make();
        lookup->show();
        auto *sort = lookup->findChild<QComboBox *>("ComboBox1");
        QStringList offered;
        for (int i = 0; i < sort->count(); ++i)
            offered << sort->itemText(i);
        EXPECT_EQ(offered, sorts);
        // BitBtn1 fills the head list, with the sort combo still on its empty entry.
        clickButton(*lookup, "BitBtn1");
        auto *heads = lookup->findChild<DataGrid *>("DBGrid1");
        // Exactly two rows are expected, because the tables are emptied at the end of each case.
        ASSERT_EQ(heads->rowCount(), 2);
        EXPECT_EQ(heads->value(0, "单号").toString(), ali);
        EXPECT_EQ(heads->value(1, "单号").toString(), east);
        EXPECT_EQ(heads->value(0, "业务员").toString(), "王五");
        EXPECT_EQ(shownTitles(*lookup, "DBGrid1"), c.heads);
        // The line list's titles are read after a head row is picked.
        clickListRow(*lookup, 1);
        EXPECT_EQ(shownTitles(*lookup, "DBGrid2"), c.lines);
        // Both tables of this kind are emptied. Any later case that uses the same tables then sees
        // only its own two documents.
        db.exec(QStringLiteral("delete from %1").arg(documentKind(c.kind).numberTable));
        db.exec(QStringLiteral("delete from %1").arg(documentKind(c.kind).lineTable));
    }
}
