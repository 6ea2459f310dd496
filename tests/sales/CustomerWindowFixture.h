/*
 * Gives each customer window test a fresh TestDatabase holding one shop, plus a signed-in operator
 * kept in the process-wide loginState, which TearDown resets. fillDocument types a head and one
 * line into a window, grab keeps a picture of it, and head reads back one column of a stored
 * document head. The members are built in declaration order, so db exists before the engine and
 * the order actions that are built on db.data(), and orders is built on engine.
 */
#pragma once

#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The customer windows' shop: customer K01 priced by 价格6, products S1 and S2 in 个 (进价 2.5 and 3, 售价 4,
// 价格六 3.5) with 20 in 一号仓库, the login's location; the operator holds the sales rights.
class CustomerWindowFixture : public ::testing::Test {
  protected:
    using G = DocumentLineGrid;

    void SetUp() override
    {
        db.addOperator("001", "张经理", {"审核单据", "反审单据", "出货单开票", "出货订单开票", "销售退货开票"});
        loginState().UserOrd = "001";
        loginState().UserName = "张经理";
        loginState().LoginLocation = "一号仓库";
        db.exec("insert into 客户(编码,公司名,性质) values('K01','东方超市','价格6')");
        db.addProduct("S1", "可乐", 2.5, "1个", "个");
        db.addProduct("S2", "雪碧", 3.0, "1个", "个");
        // No where clause, so the unit and both prices are set on every product row, S1 and S2
        // alike.
        db.exec("update 商品 set 单位='个',售价=4,价格六=3.5");
        db.addLocation("一号仓库");
        db.exec("update 一号仓库 set 数量=20");
        // Stock is set both in the location's own table and in 库存, each without a where clause.
        db.exec("update 库存 set 数量=20");
    }
    // Without this reset, the global login from this test would carry into the next one.
    void TearDown() override { loginState() = LoginState(); }

    // The customer and one line of S1 as the user types them.
    void fillDocument(TDocumentEntryForm &window, double quantity, const QString &code = "S1")
    {
        window.findChild<QLineEdit *>("Edit3")->setText("东方超市");
        window.findChild<QLineEdit *>("Edit4")->setText("K01");
        G *grid = window.lineGrid();
        grid->setCell(0, G::Code, code);
        // The grid's signal is emitted by hand after the code cell is set and before the quantity,
        // the order a typed code followed by Enter would take.
        emit grid->codeEntered(0, code);
        grid->setCell(0, G::Quantity, QString::number(quantity));
    }
    // Every picture is kept at the same 1180 by 620 size.
    static void grab(QWidget &w, const char *name) { keepPicture(&w, QString::fromLatin1(name), {1180, 620}); }
    QString head(const char *table, const QString &number, const char *column)
    {
        // Table and column names are spliced into the SQL text; only the number is bound as a
        // parameter.
        return db
            .value(QStringLiteral("select %1 from %2 where 单号=?")
                       .arg(QString::fromUtf8(column), QString::fromUtf8(table)),
                   {number})
            .toString();
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    inventory::OrderDocumentActions orders{db.data(), engine};
};
