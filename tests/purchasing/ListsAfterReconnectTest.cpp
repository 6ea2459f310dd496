// The purchase windows on a server set after the server ended the back office's session (a restart, a dropped link)
// and another action connected again: a lookup, the order import beside the receipt window and the receipt window
// itself query, page and close.
#include "purchasing/windows/OpenOrderImportForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/documents/TDocumentLookupForm.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// A saved receipt of two S1 and an open order GJ1 of two lines, both of 红星批发.
class PurchaseListsAfterReconnect : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        receiptNumber = saved({line(QStringLiteral("S1"), QStringLiteral("个"), 2, 2.5)});
        db.exec(
            QStringLiteral("insert into 采购订单主(单号,供应商,公司名,账户,货位,摘要,审核标志,完成标志,交货日期,日期,"
                           "数量合计,金额合计) values('GJ1','G01','红星批发','现金','','',0,'未完成','2026-03-04',"
                           "'2026-03-01',7,253.5)"));
        db.exec(QStringLiteral(
            "insert into 采购订单子(序号,单号,编码,大单位,件数量,入库仓库,进率,件进价,金额,品名) values "
            "(1,'GJ1','S3','箱',2,'一号库',1,120,240,'铅笔'),(2,'GJ1','S1','个',5,'二号库',0.9,3,13.5,'毛巾')"));
    }
    void TearDown() override { loginState() = LoginState(); }

    // The server ends the back office's session.
    void endSession() { EXPECT_TRUE(testserver::endConnection(db.data()).ok()); }
    static DataGrid *grid(QWidget &window, const char *name)
    {
        return window.findChild<DataGrid *>(QString::fromLatin1(name));
    }
    // The number box `name` of a query window emptied and `text` typed into it, then 执行查询: the heads listed.
    static int queried(QWidget &window, const char *name, const QString &text)
    {
        userClick(window.findChild<QLineEdit *>(QString::fromLatin1(name)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        pressIntoFocus(Qt::Key_Delete);
        typeIntoFocus(text);
        clickButton(window, "BitBtn1");
        return grid(window, "DBGrid1")->rowCount();
    }

    QString receiptNumber;
    ScriptedPrompts prompts;
};

} // namespace

// The lookup listed the receipt and its lines; the session ended; a query that finds nothing connects again and
// empties both lists, the next lists the receipt again; 退出 closes the lookup, the receipt window pages and closes.
TEST_F(PurchaseListsAfterReconnect, TheLookupEmptiesListsAgainAndClosesOnANewConnection)
{
    SERVER_ONLY();
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    window.show();
    whenOpen<TDocumentLookupForm>([&](TDocumentLookupForm &lookup) {
        showAllFound(lookup);
        ASSERT_EQ(grid(lookup, "DBGrid1")->rowCount(), 1);
        ASSERT_EQ(grid(lookup, "DBGrid2")->rowCount(), 1);
        endSession();
        EXPECT_EQ(queried(lookup, "Edit1", QStringLiteral("X9")), 0);
        EXPECT_EQ(grid(lookup, "DBGrid2")->rowCount(), 0);
        EXPECT_EQ(queried(lookup, "Edit1", QString()), 1);
        EXPECT_EQ(grid(lookup, "DBGrid2")->rowCount(), 1);
        clickButton(lookup, "BitBtn6"); // 退出
    });
    clickButton(window, "TBO7B"); // 查询
    clickButton(window, "TBO1B"); // 首页
    EXPECT_EQ(window.currentNumber(), receiptNumber);
    clickButton(window, "TBO6B"); // 关闭
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}

// The order import listed GJ1 beside the receipt window; the session ended; the receipt window's 首页 connects again;
// the import's query that finds nothing empties its lines, the next lists GJ1 and its lines; both windows close.
TEST_F(PurchaseListsAfterReconnect, TheOrderImportQueriesAndClosesAfterTheReceiptPagedOnANewConnection)
{
    SERVER_ONLY();
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    window.show();
    purchasing::OpenOrderImportForm import(db.data(), &window, &window);
    import.show();
    clickButton(import, "BitBtn1");
    ASSERT_EQ(grid(import, "DBGrid1")->rowCount(), 1);
    ASSERT_EQ(grid(import, "DBGrid2")->rowCount(), 2);
    endSession();
    clickButton(window, "TBO1B"); // 首页
    EXPECT_EQ(window.currentNumber(), receiptNumber);
    EXPECT_EQ(queried(import, "Edit1", QStringLiteral("X9")), 0);
    EXPECT_EQ(grid(import, "DBGrid2")->rowCount(), 0);
    EXPECT_EQ(queried(import, "Edit1", QString()), 1);
    EXPECT_EQ(grid(import, "DBGrid2")->rowCount(), 2);
    clickButton(import, "BitBtn6"); // 退出
    EXPECT_FALSE(import.isVisible());
    clickButton(window, "TBO6B"); // 关闭
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}
