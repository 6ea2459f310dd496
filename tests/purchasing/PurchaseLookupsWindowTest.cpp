#include "purchasing/windows/PurchaseOrderLookup.h"
#include "purchasing/windows/PurchaseOrderMenuLookup.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The receipt fixture's supplier, S1 and 一号库; the operator may also enter purchase orders.
class PurchaseLookupsWindow : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        db.exec(QStringLiteral("update 权限密码 set 进货订单开票='1' where 工号='001'"));
    }
    // A saved document of `kind` with one line of two S1 at 2.50.
    QString saved(DocumentActions &actions, TDocumentKind kind)
    {
        DocumentRecord r = draft({line(QStringLiteral("S1"), QStringLiteral("个"), 2, 2.5)});
        r.head.number = actions.newNumber(documentKind(kind));
        const Result<QString> number = actions.save(documentKind(kind), r, SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? "" : number.error().message.toStdString());
        return number.valueOr(QString());
    }

    ScriptedPrompts prompts;
    inventory::OrderDocumentActions orders{db.data(), engine};
};

} // namespace

// The return lookup and the menu order lookup list a line's discount before its price; the menu order lookup
// lists the delivery date before the order's date.
TEST_F(PurchaseLookupsWindow, ReturnAndMenuOrderLookupsShowTheDiscountBeforeThePrice)
{
    const QStringList lines{"序号", "单号", "品名", "编码", "金额", "大单位", "件数量", "折扣", "件进价", "存放仓库"};
    const struct {
        const char *name;
        TDocumentKind kind;
        DocumentActions &actions;
        std::function<std::unique_ptr<TDocumentLookupForm>()> make;
    } cases[] = {
        {"return", TDocumentKind::dkPurchaseReturn, engine,
         [&] {
             return std::make_unique<purchasing::PurchaseReturnLookup>(db.data(), engine,
                                                                       TDocumentLookupForm::Mode::Full, nullptr);
         }},
        {"menu order", TDocumentKind::dkPurchaseOrderMenu, orders,
         [&] { return std::make_unique<purchasing::PurchaseOrderMenuLookup>(db.data(), orders, nullptr); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        saved(c.actions, c.kind);
        std::unique_ptr<TDocumentLookupForm> lookup = c.make();
        showAllFound(*lookup);
        ASSERT_EQ(lookup->findChild<DataGrid *>(QStringLiteral("DBGrid1"))->rowCount(), 1);
        EXPECT_EQ(shownColumnTitles(*lookup, "DBGrid2"), lines);
        if (c.kind == TDocumentKind::dkPurchaseOrderMenu) {
            const QStringList heads = shownColumnTitles(*lookup, "DBGrid1");
            EXPECT_EQ(heads.indexOf("交货日期") + 1, heads.indexOf("下单日期")) << heads.join(' ').toStdString();
        }
    }
}

// The receipt lookup opened to copy a receipt offers no 退出; opened for an order import, the order lookup lists
// the orders to import by its import query's own button.
TEST_F(PurchaseLookupsWindow, TheCopyOffersNoExitAndTheOrderImportQueriesByItsOwnButton)
{
    using Mode = TDocumentLookupForm::Mode;
    const struct {
        Mode mode;
        bool exit;
    } modes[] = {{Mode::Full, true}, {Mode::Copy, false}, {Mode::WholeReturn, true}};
    for (const auto &m : modes) {
        purchasing::PurchaseReceiptLookup lookup(db.data(), engine, m.mode, nullptr);
        lookup.show();
        EXPECT_EQ(lookup.findChild<QPushButton *>(QStringLiteral("BitBtn6"))->isVisible(), m.exit) << int(m.mode);
    }

    const QString order = saved(orders, TDocumentKind::dkPurchaseOrder);
    ASSERT_TRUE(orders.approve(documentKind(TDocumentKind::dkPurchaseOrder), order, by).ok());
    purchasing::PurchaseOrderLookup lookup(db.data(), orders, Mode::Copy, nullptr);
    lookup.show();
    EXPECT_EQ(lookup.findChild<QPushButton *>(QStringLiteral("RzButton2")), nullptr);
    clickButton(lookup, "RzButton4");
    EXPECT_EQ(lookup.currentNumber(), order);
}
