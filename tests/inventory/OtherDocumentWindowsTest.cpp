/*
 * Drives the other-issue and other-receipt entry windows and their lookups as a user would. It
 * clicks buttons by object name, types, and sends bar codes through the scan box, with a fixed
 * clock and scripted answers to prompts. The checks cover the rows saved, stock in 一号库 after
 * approval and reversal, log rows, which controls are enabled or visible, and how unapproved
 * documents are paged. loginState is set in SetUp and reset in TearDown, so no operator carries
 * over to the next test.
 */
#include "inventory/windows/OtherDocumentLookup.h"
#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using G = DocumentLineGrid;

// Product S1 (进价 4.5, 售价 9, 批价 7) in 一号库; the operator holds the document rights.
class OtherDocumentWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("其它出库开票"),
                        QStringLiteral("其它入库开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 4.5, QStringLiteral("1个"), QStringLiteral("个"));
        // The scans below of 6901 fill S1, and the tests expect 售价 9 and 批价 7 as prices.
        db.exec(QStringLiteral("update 商品 set 单位='个',售价=9,批价=7,备注='6901'"));
        db.addLocation(QStringLiteral("一号库"));
    }
    void TearDown() override { loginState() = LoginState(); }

    // The code typed into the bar-code box and ended by Enter, as a scanner sends it.
    static void scan(TDocumentEntryForm &w, const QString &code)
    {
        // The click puts the focus in the scan box, and the newline acts as the Enter that ends a
        // scan.
        userClick(w.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(code + QLatin1Char('\n'));
    }
    static void grab(QWidget &w, const char *name) { keepPicture(&w, QString::fromLatin1(name), {1180, 620}); }
    double stock(const char *column = "数量")
    {
        return db.value(QStringLiteral("select %1 from 一号库 where 编码='S1'").arg(QString::fromUtf8(column)))
            .toDouble();
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
};

TEST_F(OtherDocumentWindow, AnIssueIsEnteredSavedAndApprovedAndKeepsItsTypeForTheNext)
{
    inventory::OtherStockOutForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    // The number is QT followed by the fixed clock's time, 2026-05-20 09:30:00.
    EXPECT_EQ(window.currentNumber(), QStringLiteral("QT20260520093000"));
    chooseListItem(window.findChild<QComboBox *>(QStringLiteral("ComboBox4")), QStringLiteral("过期"));
    chooseListItem(window.findChild<QComboBox *>(QStringLiteral("ComboBox5")), QStringLiteral("废品处理"));
    scan(window, QStringLiteral("6901"));
    // A second scan of the same code adds to the existing line, giving quantity 2.
    scan(window, QStringLiteral("6901"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), QStringLiteral("2"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price).toDouble(), 9); // 使用售价
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count("其它出库主", "单号='QT20260520093000' and 摘要='过期' and 备注='废品处理' and 客户名称=''"), 1);
    // The issue stores 售价 0 and keeps the shown price 9 in 件售价, with 成本价 taken from 进价 4.5.
    EXPECT_EQ(db.count("其它出库子", "单号='QT20260520093000' and 数量=2 and 售价=0 and 件售价=9 and 成本价=4.5"), 1);
    grab(window, "OtherStockOutForm");

    // Answers yes to the approval question that follows.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("单据审核后不能修改,您确实要审核单据吗？"));
    EXPECT_EQ(prompts.last(), QStringLiteral("审核成功!"));
    EXPECT_DOUBLE_EQ(stock(), -2); // no stock test: below zero
    // Approval lets stock go below zero. Two issued from nothing gives −2, valued at cost: −2 ×
    // 4.5 = −9.
    EXPECT_DOUBLE_EQ(stock("金额"), -9);

    // Five more seconds give the next document a different number.
    clock.advance(5);
    clickButton(window, "TBO5B");
    // The new document keeps the summary and note chosen for the previous one.
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("ComboBox4"))->currentText(), QStringLiteral("过期"));
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("ComboBox5"))->currentText(), QStringLiteral("废品处理"));
    clickButton(window, "CheckBox4"); // 使用售价 off
    scan(window, QStringLiteral("6901"));
    // With 使用售价 unticked, the price falls back to 批价 7.
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price).toDouble(), 7); // 批价
}

// 新增 gives the focus to the grid's first code cell: a typed code and Enter fill the line.
TEST_F(OtherDocumentWindow, NewFocusesTheGridSoATypedCodeAddsTheProduct)
{
    inventory::OtherStockInForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    typeIntoFocus(QStringLiteral("S1\n"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("S1"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Name), QStringLiteral("可乐"));
}

TEST_F(OtherDocumentWindow, ADeclinedReversalOfAReceiptIsNeitherDoneNorLogged)
{
    inventory::OtherStockInForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    scan(window, QStringLiteral("6901"));
    // A receipt prices the line at 进价 4.5.
    EXPECT_EQ(window.lineGrid()->cell(0, G::Price).toDouble(), 4.5); // 进价
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_DOUBLE_EQ(stock(), 1);
    grab(window, "OtherStockInForm");

    // The window opens the approved receipt through the lookup's 反审核, which is then checked to be
    // current.
    handOverFromLookup(window, 0, QStringLiteral("反审核"));
    ASSERT_EQ(window.currentNumber(), number);
    // Declining the question leaves stock at 1 and writes no log row.
    prompts.answers = {false};
    clickButton(window, "TBO88C");
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("真的要反审单据吗？"));
    EXPECT_DOUBLE_EQ(stock(), 1);
    EXPECT_EQ(db.count("日志", "操作内容 like '反审核其它入库单据%'"), 0);

    prompts.answers = {true};
    clickButton(window, "TBO88C");
    EXPECT_DOUBLE_EQ(stock(), 0);
    // Accepting takes the piece back out and logs once, with the document number.
    EXPECT_EQ(db.count("日志", "操作内容=?", {"反审核其它入库单据,单据号为:" + number}), 1);
}

// The receipt's 附加说明 is typed while editing and only shown while browsing; its lookup has no supplier filters.
TEST_F(OtherDocumentWindow, TheReceiptsNoteIsReadOnlyWhileBrowsingAndItsLookupNamesNoSupplier)
{
    inventory::OtherStockInForm window(db.data(), engine);
    auto *note = window.findChild<QLineEdit *>(QStringLiteral("Edit14"));
    // The note box is disabled while browsing and enabled after 新增 (TBO5B).
    EXPECT_FALSE(note->isEnabled());
    clickButton(window, "TBO5B");
    ASSERT_TRUE(note->isEnabled());
    userClick(note);
    typeIntoFocus(QStringLiteral("盘盈"));
    scan(window, QStringLiteral("6901"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(note->text(), QStringLiteral("盘盈"));
    EXPECT_FALSE(note->isEnabled());

    bool looked = false;
    // The callback runs when the lookup opens, and looked shows that TBO7B opened it.
    whenOpen<inventory::OtherStockInLookup>([&looked](inventory::OtherStockInLookup &lookup) {
        looked = true;
        // The receipt lookup hides the supplier boxes Edit3 and Edit4 and shows no label that
        // starts with 供商.
        for (const char *box : {"Edit3", "Edit4"})
            EXPECT_FALSE(lookup.findChild<QLineEdit *>(QString::fromLatin1(box))->isVisibleTo(&lookup)) << box;
        for (QLabel *label : lookup.findChildren<QLabel *>())
            EXPECT_FALSE(label->isVisibleTo(&lookup) && label->text().startsWith(QStringLiteral("供商")))
                << label->text().toStdString();
    });
    clickButton(window, "TBO7B");
    EXPECT_TRUE(looked);
}

TEST_F(OtherDocumentWindow, TheLookupListsIssuesAndHandsOneOver)
{
    inventory::OtherStockOutForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    scan(window, QStringLiteral("6901"));
    clickButton(window, "SBO1BC");
    inventory::OtherStockOutLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    // BitBtn1 fills the list, and the one saved issue becomes current.
    clickButton(lookup, "BitBtn1");
    EXPECT_EQ(lookup.currentNumber(), QStringLiteral("QT20260520093000"));
    EXPECT_FALSE(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->isVisible());
    // The lookup is never shown, so isVisibleTo tells whether BitBtn3 would appear once the lookup
    // is shown.
    EXPECT_FALSE(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn3"))->isVisibleTo(&lookup));
    grab(lookup, "OtherStockOutLookup");
}

} // namespace

// The unapproved documents are paged by 日期 and 时间; a document the lookup handed over is the only one paged until a
// reload ends that open mode; from then on in 单号 order, where a document changed later keeps its place among the
// others.
TEST_F(OtherDocumentWindow, OnceTheLookupsOpenModeEndsTheUnapprovedDocumentsGoInNumberOrder)
{
    // These factories build a fresh window of each kind for every case.
    const auto issueWindow = [&] { return std::make_unique<inventory::OtherStockOutForm>(db.data(), engine); };
    const auto receiptWindow = [&] { return std::make_unique<inventory::OtherStockInForm>(db.data(), engine); };
    const struct {
        const char *name;
        std::function<std::unique_ptr<TDocumentEntryForm>()> make;
        const char *table;
        // When false, the window reaches the first document by its own navigation.
        bool handedOver; // the first document reaches the window through the lookup's 审核
    } cases[] = {
        {"other issue", issueWindow, "其它出库主", false},
        {"other issue handed over by the lookup", issueWindow, "其它出库主", true},
        {"other receipt", receiptWindow, "其它入库主", false},
        {"other receipt handed over by the lookup", receiptWindow, "其它入库主", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList saved;
        {
            std::unique_ptr<TDocumentEntryForm> entry = c.make();
            entry->show();
            for (int i = 0; i < 2; ++i) {
                // A minute between the two documents gives them distinct numbers and times.
                clock.advance(60);
                clickButton(*entry, "TBO5B");
                saved << entry->currentNumber();
                scan(*entry, QStringLiteral("6901"));
                clickButton(*entry, "SBO1BC");
                ASSERT_FALSE(entry->isEditing()) << prompts.last().toStdString();
            }
        }
        // Another minute puts the re-save below later than both saved documents.
        clock.advance(60);
        std::unique_ptr<TDocumentEntryForm> window = c.make();
        window->show();
        ASSERT_NO_FATAL_FAILURE(saveTheFirstAgainThenGoToTheFirst(*window, c.handedOver, saved[0], prompts));
        // In open mode only the handed-over document is current. Otherwise the window stands on
        // the second document by number.
        EXPECT_EQ(window->currentNumber(), c.handedOver ? saved[0] : saved[1]);
        clickButton(*window, "TBO4B");
        // TBO4B then moves in 单号 order, where the re-saved first document keeps its place instead
        // of moving after the second.
        EXPECT_EQ(window->currentNumber(), c.handedOver ? saved[1] : saved[0]);
        // Clearing the head table lets the next case start with no saved documents of this kind.
        db.exec(QStringLiteral("delete from %1").arg(QString::fromUtf8(c.table)));
    }
}
