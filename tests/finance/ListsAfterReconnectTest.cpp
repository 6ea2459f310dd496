// The money windows on a server set after the server ended the back office's session (a restart, a dropped link) and
// another window's read connected again: every window opened before refreshes, scrolls and closes.
#include "tests/finance/SettlementFixture.h"

#include "finance/windows/DebtBalanceForm.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/SettlementRegisterForm.h"

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QTableView>

#include <functional>
#include <memory>

using namespace finance;

namespace {

// A receivable of 华联超市 with a receipt against it, both today's.
class FinanceListsAfterReconnect : public SettlementFixture {
  protected:
    void SetUp() override
    {
        SettlementFixture::SetUp();
        addDebt(receipts(), QStringLiteral("华联超市"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
        addSettlement(receipts(), QStringLiteral("华联超市"), QStringLiteral("SK1"), 40, QStringLiteral("X1"));
        // today's: the registers list today's rows when they open
        const SettlementSideInfo &s = receipts();
        db.exec(QStringLiteral("update %1 set 发生日期='2026-05-20'").arg(c(s.debtTable)));
        db.exec(QStringLiteral("update %1 set %2='2026-05-20'").arg(c(s.table), c(s.dateColumn)));
    }
    static const SettlementSideInfo &receipts() { return side(SettlementSide::Receipt); }
    // The server ends the back office's session.
    void endSession() { EXPECT_TRUE(testserver::endConnection(db.data()).ok()); }
    ScriptedPrompts prompts;
};

} // namespace

// 应收款查询 open, the session ended, its 应收款管理 lists on a new connection and is closed: 关闭 closes the query.
TEST_F(FinanceListsAfterReconnect, TheReceivablesQueryClosesAfterItsRegisterConnectedAgain)
{
    SERVER_ONLY();
    DebtBalanceForm balances(db.data(), receipts());
    ASSERT_EQ(balances.grid()->rowCount(), 1);
    endSession();
    int listed = -1;
    whenOpen<DebtRegisterForm>([&](DebtRegisterForm &debts) {
        listed = debts.grid()->rowCount();
        clickButton(debts, "SpeedButton8"); // 关闭
    });
    clickButton(balances, "ToolButton2"); // 应收款管理
    EXPECT_EQ(listed, 1);
    clickButton(balances, "TBO6B"); // 关闭
    EXPECT_FALSE(balances.isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}

// A register opened before another window listed on a new connection: its rows scroll, 关闭 closes it, as it was
// listed or after 刷新 listed it anew.
TEST_F(FinanceListsAfterReconnect, ARegisterOpenedBeforeAnotherListConnectedAgainScrollsRefreshesAndCloses)
{
    SERVER_ONLY();
    const struct {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<DataGrid *(QDialog &)> grid;
    } registers[] = {
        {"应收款管理", [&] { return std::make_unique<DebtRegisterForm>(db.data(), receipts()); },
         [](QDialog &w) { return static_cast<DebtRegisterForm &>(w).grid(); }},
        {"收款管理", [&] { return std::make_unique<SettlementRegisterForm>(db.data(), receipts()); },
         [](QDialog &w) { return static_cast<SettlementRegisterForm &>(w).grid(); }},
    };
    for (const auto &r : registers)
        for (const bool refreshed : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("%1, refreshed: %2").arg(QString::fromUtf8(r.name)).arg(refreshed).toStdString());
            std::unique_ptr<QDialog> window = r.open();
            DataGrid *grid = r.grid(*window);
            ASSERT_EQ(grid->rowCount(), 1);
            endSession();
            DebtBalanceForm other(db.data(), receipts()); // lists: the program connected again
            ASSERT_EQ(other.grid()->rowCount(), 1);
            grid->view()->scrollToBottom();
            EXPECT_EQ(grid->value(0, receipts().partyColumn.toString()).toString(), QStringLiteral("华联超市"));
            if (refreshed) {
                clickButton(*window, "SpeedButton2"); // 刷新
                EXPECT_EQ(grid->rowCount(), 1);
            }
            clickButton(*window, "SpeedButton8"); // 关闭
            EXPECT_FALSE(window->isVisible());
        }
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}
