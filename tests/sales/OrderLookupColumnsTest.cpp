/*
 * Saves one customer order through the order window, then opens each of two order lookups on it
 * and checks which columns of its head grid DBGrid1 and its line grid DBGrid2 are hidden and which
 * are shown. Each case carries a factory for its lookup and four title lists, and every title
 * listed must exist in its grid.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderLookup.h"
#include "sales/windows/CustomerOrderMenuLookup.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QTableView>

#include <memory>

using OrderLookupColumns = CustomerWindowFixture;

// Each order lookup keeps its own columns out of sight in both lists, and shows the rest.
TEST_F(OrderLookupColumns, EachLookupHidesItsOwnColumns)
{
    sales::CustomerOrderForm window(db.data(), orders);
    clickButton(window, "TBO5B");
    fillDocument(window, 2);
    clickButton(window, "SBO1BC");
    // The lookups below need a saved order to list; a save that did not go through leaves the
    // window editing, and the last prompt is printed as the reason.
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();

    struct Case {
        const char *name;
        std::function<std::unique_ptr<TDocumentLookupForm>()> make;
        QStringList hiddenHeads, shownHeads, hiddenLines, shownLines;
    };
    const QList<Case> cases{
        {"CustomerOrderLookup",
         [&] {
             return std::make_unique<sales::CustomerOrderLookup>(db.data(), orders,
                                                                 sales::CustomerOrderLookup::Mode::Full, &window);
         },
         {"发票号", "货位", "数量合计", "附加说明", "摘要", "交货日期", "完成标志"}, // 预发生款 is titled 去零头
         {"单号", "客户编码", "客户名称", "金额合计", "审核标志", "日期", "备注", "发票号码"},
         {"售价"},
         {"数量", "件数量", "件售价", "进率", "存放仓库", "备注", "成本价"}},
        {"CustomerOrderMenuLookup",
         [&] { return std::make_unique<sales::CustomerOrderMenuLookup>(db.data(), orders, &window); },
         {"发票号", "货位", "数量合计", "备注", "预发生款", "附加说明"},
         {"单号", "客户编码", "客户名称", "金额合计", "审核标志", "订单性质", "去零头", "发票号码"},
         {"大单位", "成本价"}, // 售价 and 数量 are hidden too, their titles name 件售价 and 件数量 here
         {"折扣率", "出货仓库", "备注"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDocumentLookupForm> lookup = c.make();
        // twice: a second run reloads the lists and must keep the columns hidden
        lookup->queryClicked();
        lookup->queryClicked();
        // An empty current number means the query listed no order, so the checks below would not
        // be looking at the saved one.
        ASSERT_FALSE(lookup->currentNumber().isEmpty());
        // DBGrid1 is checked against the case's head lists and DBGrid2 against its line lists.
        for (auto [grid, hidden, shown] :
             {std::tuple{"DBGrid1", c.hiddenHeads, c.shownHeads}, std::tuple{"DBGrid2", c.hiddenLines, c.shownLines}}) {
            auto *list = lookup->findChild<DataGrid *>(QString::fromLatin1(grid));
            for (const QString &title : hidden) {
                // A title the grid lacks fails here, which stops the loop before a negative column
                // reaches isColumnHidden.
                ASSERT_GE(list->columnOf(title), 0) << grid << " " << title.toStdString();
                EXPECT_TRUE(list->view()->isColumnHidden(list->columnOf(title))) << grid << " " << title.toStdString();
            }
            for (const QString &title : shown) {
                ASSERT_GE(list->columnOf(title), 0) << grid << " " << title.toStdString();
                EXPECT_FALSE(list->view()->isColumnHidden(list->columnOf(title))) << grid << " " << title.toStdString();
            }
        }
    }
}
