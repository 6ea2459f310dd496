/*
 * Supplies the shop and the window table for the tests that drive every document entry window.
 * entryWindows pairs each of thirteen windows with the action object it saves through and a
 * factory for a fresh window. documentOf and saved put a document in the database the way its
 * window would. The three action members all work on the fixture's db and share the one
 * DocumentEngine. Tests tell the action objects apart by address against orders and sheets, so
 * each entry must refer to these members themselves.
 */
#pragma once

#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"
#include "inventory/windows/StockTransferForm.h"
#include "inventory/windows/StocktakeForm.h"
#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseOrderMenuForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReturnForm.h"
#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/LendingForm.h"
#include "sales/windows/SaleForm.h"

#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/operators/OperatorSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One shop for every document entry window: supplier G01, customer K01, borrower J01, product S1 (可乐, 进价 2.5)
// with 100 in each of 一号仓库 and 二号仓库; the operator 001 holds every document right.
class EntryWindowsFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Approval and reversal, plus each window's own opening right.
        db.addOperator("001", "张经理",
                       {"审核单据", "反审单据", "采购进货开票", "采购退货开票", "进货订单开票", "出货单开票",
                        "销售退货开票", "出货订单开票", "其它出库开票", "其它入库开票", "库存盘点调整", "库存调拨",
                        "借还货管理"});
        loginState().UserOrd = "001";
        loginState().UserName = "张经理";
        loginState().LoginLocation = "一号仓库";
        db.exec("insert into 供应商(编码,公司名) values('G01','红星批发')");
        // K01 here is priced by 售价 and carries the 微信收款 payment method.
        db.exec("insert into 客户(编码,公司名,性质,结账方式) values('K01','东方超市','售价','微信收款')");
        db.exec("insert into 借货人表(编码,联系人) values('J01','赵大')");
        db.addProduct("S1", "可乐", 2.5, "1个", "个");
        for (const char *location : {"一号仓库", "二号仓库"}) {
            db.addLocation(QString::fromUtf8(location));
            // Each location is a table of its own, so its name is quoted as an identifier.
            db.exec(QStringLiteral("update \"%1\" set 数量=100").arg(QString::fromUtf8(location)));
        }
    }
    void TearDown() override { loginState() = LoginState(); }

    // Every entry window, with the actions it works through and the 摘要 it writes.
    struct EntryWindow {
        const char *name;
        TDocumentKind kind;
        // A reference to one of the fixture's action members, so an entry must not outlive the
        // fixture.
        DocumentActions &actions;
        // Each call makes a new window; the caller owns it.
        std::function<std::unique_ptr<TDocumentEntryForm>()> make;
        // Empty unless set; only the customer return, customer order and menu customer order
        // entries give one.
        const char *summary = "";
    };
    // Builds a new list on every call. The factories reach data and the action members through the
    // fixture, so they are only usable while it lives.
    QList<EntryWindow> entryWindows()
    {
        using K = TDocumentKind;
        Tdata &data = db.data();
        return {
            {"purchase receipt", K::dkPurchaseReceipt, engine,
             [&] { return std::make_unique<purchasing::PurchaseReceiptForm>(data, engine); }},
            {"purchase return", K::dkPurchaseReturn, engine,
             [&] { return std::make_unique<purchasing::PurchaseReturnForm>(data, engine); }},
            {"purchase order", K::dkPurchaseOrder, orders,
             [&] { return std::make_unique<purchasing::PurchaseOrderForm>(data, orders); }},
            {"menu purchase order", K::dkPurchaseOrderMenu, orders,
             [&] { return std::make_unique<purchasing::PurchaseOrderMenuForm>(data, orders); }},
            {"sale", K::dkSale, engine, [&] { return std::make_unique<sales::SaleForm>(data, engine); }},
            {"customer return", K::dkSalesReturn, engine,
             [&] { return std::make_unique<sales::CustomerReturnForm>(data, engine); }, "良品入库"},
            {"customer order", K::dkCustomerOrder, orders,
             [&] { return std::make_unique<sales::CustomerOrderForm>(data, orders); }, "良品入库"},
            {"menu customer order", K::dkCustomerOrderMenu, orders,
             [&] { return std::make_unique<sales::CustomerOrderMenuForm>(data, orders); }, "一般"},
            {"other issue", K::dkOtherOut, engine,
             [&] { return std::make_unique<inventory::OtherStockOutForm>(data, engine); }},
            {"other receipt", K::dkOtherIn, engine,
             [&] { return std::make_unique<inventory::OtherStockInForm>(data, engine); }},
            {"stocktake", K::dkStocktake, sheets,
             [&] { return std::make_unique<inventory::StocktakeForm>(data, sheets); }},
            {"transfer", K::dkTransfer, engine,
             [&] { return std::make_unique<inventory::StockTransferForm>(data, engine); }},
            {"lending", K::dkLendReturn, engine, [&] { return std::make_unique<sales::LendingForm>(data, engine); }},
        };
    }

    // A document of `kindId` as its window saves one: the kind's party (G01, K01 or J01), one line of 2 S1 at 3
    // (a transfer's from 一号仓库 to 二号仓库), the stocktake's location, dated 2026-05-20 09:30:00.
    static DocumentRecord documentOf(TDocumentKind kindId, DocumentActions &actions)
    {
        const DocumentKindInfo &kind = documentKind(kindId);
        DocumentRecord r;
        // The number comes from the given actions' newNumber for the kind.
        r.head.number = actions.newNumber(kind);
        // A kind counts as a customer kind when its party code column is 客户编码. Lending is checked
        // first and gets the borrower. Every other kind gets the supplier, including kinds that
        // have no party.
        const bool customer = kind.columns.partyCode == QStringLiteral("客户编码");
        r.head.partyCode = kindId == TDocumentKind::dkLendReturn ? "J01" : customer ? "K01" : "G01";
        r.head.partyName = kindId == TDocumentKind::dkLendReturn ? "赵大" : customer ? "东方超市" : "红星批发";
        if (kind.stock == StockEffect::Stocktake) r.head.location = "一号仓库";
        r.head.date = "2026-05-20";
        r.head.time = "09:30:00";
        r.head.operatorName = "张经理";
        DocumentLine l;
        l.productCode = "S1";
        l.name = "可乐";
        l.enteredUnit = "个";
        l.enteredQuantity = 2;
        l.enteredPrice = 3;
        l.discount = 1;
        // Only a transfer stores its line in 二号仓库 taken out of 一号仓库; every other kind uses 一号仓库
        // for both.
        l.location = kind.stock == StockEffect::Transfer ? "二号仓库" : "一号仓库";
        l.outLocation = "一号仓库";
        r.lines << l;
        return r;
    }
    // `record` saved as new; its number ("" after a failed test).
    static QString saved(DocumentActions &actions, TDocumentKind kindId, const DocumentRecord &record)
    {
        // Always saved as new and under the signed-in operator.
        const Result<QString> number = actions.save(documentKind(kindId), record, SaveMode::New, signedInOperator());
        // A failed save records a test failure with its message but does not stop the test;
        // valueOr then returns an empty number.
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    // Declared after db so it is built on an existing database; orders and sheets follow, since
    // both take this engine.
    inventory::DocumentEngine engine{db.data()};
    inventory::OrderDocumentActions orders{db.data(), engine};
    inventory::StocktakeActions sheets{db.data(), engine};
};
