// The stock query on a server set after the server ended the back office's session again and again (restarts, a
// dropped link): every 刷新, 查询 or filter click connects again by itself and lists the stock.
#include "inventory/windows/StockQueryForm.h"

#include "inventory/logic/StockTables.h"

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <gtest/gtest.h>

namespace {

// 苹果 5 in 门店仓库.
class StockListsAfterReconnect : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addProduct(QStringLiteral("A"), QStringLiteral("苹果"), 12);
        db.addLocation(QStringLiteral("门店仓库"));
        db.exec(QStringLiteral("update 门店仓库 set 数量=5,金额=60 where 编码='A'"));
        ASSERT_TRUE(RebuildStockTotals(db.data(), {QStringLiteral("A")}).ok());
    }

    TestDatabase db;
    ScriptedPrompts prompts;
};

} // namespace

// 库存查询 → 确定 (门店仓库); then, each after the server ended the session once more, 刷新, 刷新, 查询, 大于0库存 and
// 刷新 list 苹果 without a message.
TEST_F(StockListsAfterReconnect, TheLocationQueryListsAtEveryClickAfterEachEndedSession)
{
    SERVER_ONLY();
    inventory::StockQueryScopeDialog chooser(db.data());
    chooser.show();
    whenOpen<inventory::LocationStockQueryForm>([&](inventory::LocationStockQueryForm &list) {
        ASSERT_EQ(list.grid()->rowCount(), 1);
        for (const char *control : {"SBO2BC", "SBO2BC", "LbSpeedButton1", "rb4", "SBO2BC"}) {
            SCOPED_TRACE(control);
            EXPECT_TRUE(testserver::endConnection(db.data()).ok());
            clickButton(list, control);
            ASSERT_EQ(list.grid()->rowCount(), 1);
            EXPECT_EQ(list.grid()->value(0, QStringLiteral("数量")).toDouble(), 5);
        }
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
        clickButton(list, "TBO6B"); // 关闭
    });
    clickButton(chooser, "BitBtn1"); // 确定
    EXPECT_FALSE(chooser.isVisible());
}
