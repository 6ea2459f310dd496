#include "purchasing/windows/PurchaseOrderLookup.h"
#include "purchasing/windows/PurchaseOrderMenuLookup.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A supplier, product S1 in 个 and one location; the operator holds the purchasing rights.
class PurchaseLookupsWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')"));
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1个"), QStringLiteral("个"));
        db.exec(QStringLiteral("update 商品 set 单位='个'"));
        db.addLocation(QStringLiteral("一号仓库"));
    }
    void TearDown() override { loginState() = LoginState(); }

    // A saved document of `kind` with one line of two S1 at 2.50.
    QString saved(DocumentActions &actions, TDocumentKind kind)
    {
        const DocumentKindInfo &k = documentKind(kind);
        DocumentRecord r;
        r.head.number = actions.newNumber(k);
        r.head.partyCode = QStringLiteral("GYS1");
        r.head.partyName = QStringLiteral("丰收粮油");
        r.head.date = QStringLiteral("2026-05-20");
        DocumentLine l;
        l.productCode = QStringLiteral("S1");
        l.enteredUnit = QStringLiteral("个");
        l.enteredQuantity = 2;
        l.enteredPrice = 2.5;
        l.location = QStringLiteral("一号仓库");
        r.lines << l;
        const Result<QString> number = actions.save(k, r, SaveMode::New, signedInOperator());
        EXPECT_TRUE(number.ok()) << (number ? "" : number.error().message.toStdString());
        return number.valueOr(QString());
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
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
    ASSERT_TRUE(orders.approve(documentKind(TDocumentKind::dkPurchaseOrder), order, signedInOperator()).ok());
    purchasing::PurchaseOrderLookup lookup(db.data(), orders, Mode::Copy, nullptr);
    lookup.show();
    EXPECT_EQ(lookup.findChild<QPushButton *>(QStringLiteral("RzButton2")), nullptr);
    clickButton(lookup, "RzButton4");
    EXPECT_EQ(lookup.currentNumber(), order);
}
