#include "inventory/windows/OtherDocumentLookup.h"
#include "inventory/windows/OtherStockOutForm.h"
#include "inventory/windows/StockTransferLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Product S1 with 30 in 一号库; the operator holds the rights of the stock documents.
class StockLookupWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("王库管"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("其它出库开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("王库管");
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 4.5);
        db.exec(QStringLiteral("update 商品 set 单位='个'"));
        db.addLocation(QStringLiteral("一号库"));
        db.exec("update 一号库 set 数量=30,金额=135");
    }
    void TearDown() override { loginState() = LoginState(); }

    // A saved other issue of one S1 out of 一号库.
    QString savedIssue()
    {
        const DocumentKindInfo &kind = documentKind(TDocumentKind::dkOtherOut);
        DocumentRecord r;
        r.head.number = engine.newNumber(kind);
        r.head.date = QStringLiteral("2026-05-20");
        DocumentLine l;
        l.productCode = QStringLiteral("S1");
        l.enteredUnit = QStringLiteral("个");
        l.enteredQuantity = 1;
        l.location = QStringLiteral("一号库");
        r.lines << l;
        clock.advance(1);
        const Result<QString> number = engine.save(kind, r, SaveMode::New, signedInOperator());
        EXPECT_TRUE(number.ok()) << (number ? "" : number.error().message.toStdString());
        return number.valueOr(QString());
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
};

} // namespace

// 审核 with a number typed since the last query looks that number up first, as 修改 does, and hands over the first
// document of the fresh list: an approved one for its reversal.
TEST_F(StockLookupWindow, TheApproveToggleLooksUpATypedNumberFirst)
{
    const QString first = savedIssue(), second = savedIssue();
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkOtherOut), second, signedInOperator()).ok());
    inventory::OtherStockOutForm window(db.data(), engine);
    inventory::OtherStockOutLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    showAllFound(lookup);
    ASSERT_EQ(lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1"))->rowCount(), 2);
    ASSERT_EQ(lookup.currentNumber(), first);
    ASSERT_EQ(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->text(), QStringLiteral("审核"));

    userClick(lookup.findChild<QLineEdit *>(QStringLiteral("Edit1")));
    typeIntoFocus(second.right(4));
    clickButton(lookup, "BitBtn4");
    EXPECT_EQ(window.currentNumber(), second);
    EXPECT_TRUE(window.findChild<QAbstractButton *>(QStringLiteral("TBO88C"))->isEnabled());
    EXPECT_FALSE(lookup.isVisible());
}

// The sort box of each stock lookup holds its own columns and no others; with none chosen the other issue and the
// transfer sort by 客户名称, the other receipt by 日期.
TEST_F(StockLookupWindow, EachStockLookupOffersItsSortsAndSortsByItsDefaultWhenNoneIsChosen)
{
    const QStringList otherSorts{"", "单号", "金额合计", "审核标志", "日期", "时间", "操作员"};
    const struct {
        const char *name;
        TDocumentKind kind;
        std::function<std::unique_ptr<TDocumentLookupForm>()> make;
        QStringList sorts;
        bool byName; // nothing chosen sorts by 客户名称 (else by 日期)
    } cases[] = {
        {"other issue", TDocumentKind::dkOtherOut,
         [&] {
             return std::make_unique<inventory::OtherStockOutLookup>(db.data(), engine,
                                                                     TDocumentLookupForm::Mode::Browse, nullptr);
         },
         otherSorts, true},
        {"other receipt", TDocumentKind::dkOtherIn,
         [&] {
             return std::make_unique<inventory::OtherStockInLookup>(db.data(), engine,
                                                                    TDocumentLookupForm::Mode::Browse, nullptr);
         },
         otherSorts, false},
        {"transfer",
         TDocumentKind::dkTransfer,
         [&] {
             return std::make_unique<inventory::StockTransferLookup>(db.data(), engine,
                                                                     TDocumentLookupForm::Mode::Browse, nullptr);
         },
         {"", "单号", "数量合计", "金额合计", "审核标志", "日期", "时间", "操作员"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A is first by number and by date, B by customer name
        const QString table = documentKind(c.kind).numberTable.toString();
        const bool named = c.kind != TDocumentKind::dkOtherIn; // a receipt's head has no 客户名称
        const struct {
            const char *number, *date, *name;
        } heads[] = {{"A1", "2026-05-19", "b"}, {"B2", "2026-05-20", "a"}};
        for (const auto &h : heads)
            db.exec(named
                        ? QStringLiteral("insert into %1(单号,日期,时间,客户名称) values(?,?,'09:00:00',?)").arg(table)
                        : QStringLiteral("insert into %1(单号,日期,时间) values(?,?,'09:00:00')").arg(table),
                    named ? QVariantList{h.number, h.date, h.name} : QVariantList{h.number, h.date});
        std::unique_ptr<TDocumentLookupForm> lookup = c.make();
        auto *sort = lookup->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        QStringList offered;
        for (int i = 0; i < sort->count(); ++i)
            offered << sort->itemText(i);
        EXPECT_EQ(offered, c.sorts);
        showAllFound(*lookup);
        auto *list = lookup->findChild<DataGrid *>(QStringLiteral("DBGrid1"));
        ASSERT_EQ(list->rowCount(), 2) << prompts.last().toStdString();
        EXPECT_EQ(list->value(0, QStringLiteral("单号")).toString(), c.byName ? "B2" : "A1");
    }
}
