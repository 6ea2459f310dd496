/*
 * Drives the real purchase and stock entry windows with QTest on a TestDatabase holding one
 * supplier, product S1 and one location. It checks what each window does with grid keys, deletion,
 * the menu order lookup, its help tip strip and the report designer entry. Windows are built on
 * the DocumentEngine or the OrderDocumentActions, and StocktakeForm on StocktakeActions. Prompts
 * go to ScriptedPrompts, which records each message and answers questions from its list. The login
 * state is global, so SetUp fills it and TearDown resets it; FixedClock holds the time, and saved
 * moves it on after each document.
 */
#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseOrderMenuForm.h"
#include "purchasing/windows/PurchaseOrderMenuLookup.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReturnForm.h"

#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"
#include "inventory/windows/StockTransferForm.h"
#include "inventory/windows/StocktakeForm.h"

#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/designer/ReportDesigner.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using G = DocumentLineGrid;

// The entry windows of the purchase and stock documents side by side: a supplier, product S1 and one location;
// the operator holds the document rights.
class EntryWindowKinds : public ::testing::Test {
  protected:
    // Registers operator 001 with approval, reversal and entry rights, then logs that operator in
    // at 一号仓库, the location every saved line uses.
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("采购进货开票"),
                        QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票"), QStringLiteral("其它出库开票"),
                        QStringLiteral("其它入库开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        loginState().LoginLocation = QStringLiteral("一号仓库");
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('GYS1','丰收粮油')"));
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1个"), QStringLiteral("个"));
        // Sets 单位 on every product; S1 is the only one.
        db.exec(QStringLiteral("update 商品 set 单位='个'"));
        db.addLocation(QStringLiteral("一号仓库"));
    }
    // Resets the global login state so no later test sees this operator.
    void TearDown() override { loginState() = LoginState(); }

    // Saves a single line of 2 个 S1 at 2.5 for supplier GYS1 under a fresh number. It returns that
    // number, or an empty one after a failed expectation.
    QString saved(DocumentActions &actions, const DocumentKindInfo &kind)
    {
        DocumentRecord r;
        r.head.number = actions.newNumber(kind);
        r.head.partyCode = QStringLiteral("GYS1");
        r.head.partyName = QStringLiteral("丰收粮油");
        r.head.date = QStringLiteral("2026-05-20");
        r.head.time = QStringLiteral("09:30:00");
        DocumentLine l;
        l.productCode = QStringLiteral("S1");
        l.enteredUnit = QStringLiteral("个");
        l.enteredQuantity = 2;
        l.enteredPrice = 2.5;
        l.location = QStringLiteral("一号仓库");
        l.name = QStringLiteral("可乐");
        r.lines = {l};
        const Result<QString> number = actions.save(kind, r, SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        // Moving the clock one step keeps documents saved back to back from sharing a time.
        clock.advance(1);
        return number.valueOr(QString());
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    inventory::OrderDocumentActions orders{db.data(), engine};
    inventory::StocktakeActions sheets{db.data(), engine};
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
};

// Fails if the button is missing or disabled. Because this is a void helper, its ASSERT only
// leaves the helper, and the calling test goes on.
void clickButton(QWidget &window, const char *name)
{
    auto *b = window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(b && b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

using Opener = std::function<std::unique_ptr<TDocumentEntryForm>()>;

// The grid keys each purchasing window gives its lines: where Enter ends a line (a new row after the last one),
// where End goes, and what Delete in the code column leaves of a row.
struct GridKeysCase {
    const char *name;
    // The opener receives the database, the engine and the order actions, and each case builds its
    // window on the one it needs.
    std::function<std::unique_ptr<TDocumentEntryForm>(Tdata &, DocumentActions &, DocumentActions &)> open;
    int afterPriceEnter; // the column Enter in 进价 on the last row selects (Code: a new row was appended)
    int afterEnd;        // the column End selects from the code column (Code: End stays)
    // Expected text of Free9 and Free10 after Delete clears the row; each is checked only where
    // the window shows that column.
    QString clearedFree9;
    QString clearedFree10;
};

TEST_F(EntryWindowKinds, EachWindowEndsItsLinesWhereItsColumnsSay)
{
    const GridKeysCase cases[] = {
        {"receipt: 进价 goes on to 实进金额, End to 备注, a cleared row keeps its remark and a blank date",
         [](Tdata &d, DocumentActions &e, DocumentActions &) {
             return std::make_unique<purchasing::PurchaseReceiptForm>(d, e);
         },
         G::Amount, G::Free9, QStringLiteral("备注"), QStringLiteral("1899-12-30")},
        {"order: as the receipt, its second remark emptied",
         [](Tdata &d, DocumentActions &, DocumentActions &o) {
             return std::make_unique<purchasing::PurchaseOrderForm>(d, o);
         },
         G::Amount, G::Free9, QStringLiteral("备注"), QString()},
        {"menu order: 进价 goes on, End does nothing",
         [](Tdata &d, DocumentActions &, DocumentActions &o) {
             return std::make_unique<purchasing::PurchaseOrderMenuForm>(d, o);
         },
         G::Amount, G::Code, QString(), QString()},
        {"return: Enter in 进价 ends the line, End goes to 品名规格",
         [](Tdata &d, DocumentActions &e, DocumentActions &) {
             return std::make_unique<purchasing::PurchaseReturnForm>(d, e);
         },
         G::Code, G::Name, QString(), QString()},
    };
    for (const GridKeysCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDocumentEntryForm> window = c.open(db.data(), engine, orders);
        window->show();
        window->activateWindow();
        // TBO5B must put the window into editing, which the grid keys below rely on, as the next
        // assertion checks.
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("TBO5B")), Qt::LeftButton);
        ASSERT_TRUE(window->isEditing());
        G *grid = window->lineGrid();
        grid->setFocus();

        grid->setCurrentCell(0, G::Price);
        QTest::keyClick(grid, Qt::Key_Return);
        // When Enter in 进价 ends the line on the last row, a second row is appended; otherwise the
        // row count stays at 1.
        EXPECT_EQ(grid->lineCount(), c.afterPriceEnter == G::Code ? 2 : 1);
        EXPECT_EQ(grid->currentColumn(), c.afterPriceEnter);

        grid->setCurrentCell(0, G::Code);
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(grid->currentColumn(), c.afterEnd);

        // Filling every column with 备注 makes visible which columns Delete empties, which it sets
        // to 0.00, and which it leaves or sets per window.
        for (int column = G::Code; column <= G::Free10; ++column)
            grid->setCell(0, column, QStringLiteral("备注"));
        grid->setCurrentCell(0, G::Code);
        QTest::keyClick(grid, Qt::Key_Delete);
        for (int column : {G::Code, G::Unit, G::Location, G::Name})
            EXPECT_EQ(grid->cell(0, column), QString()) << column;
        for (int column : {G::Quantity, G::Discount, G::Price, G::Amount})
            EXPECT_EQ(grid->cell(0, column), QStringLiteral("0.00")) << column;
        if (!grid->isColumnHidden(G::Free9)) {
            EXPECT_EQ(grid->cell(0, G::Free9), c.clearedFree9);
        }
        if (!grid->isColumnHidden(G::Free10)) {
            EXPECT_EQ(grid->cell(0, G::Free10), c.clearedFree10);
        }

        // the line's last column appends a row on the last line
        const int last = grid->isColumnHidden(G::Free10) ? G::Name : G::Free10;
        const int rows = grid->lineCount();
        grid->setCurrentCell(rows - 1, last);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->lineCount(), rows + 1);
        EXPECT_EQ(grid->currentColumn(), int(G::Code));
        // Hidden before the next case opens its own window.
        window->hide();
    }
}

struct DeleteCase {
    const char *name;
    // True for both order windows, which must be saved through OrderDocumentActions.
    bool order; // saved through the order actions
    std::function<std::unique_ptr<TDocumentEntryForm>(Tdata &, DocumentActions &)> open;
};

// Every entry window with 删除 says so after the commit and goes on to the last unapproved document.
TEST_F(EntryWindowKinds, EveryKindSaysDeletedAndShowsTheLastUnapprovedDocument)
{
    const DeleteCase cases[] = {
        {"return", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseReturnForm>(d, a); }},
        {"order", true,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseOrderForm>(d, a); }},
        {"menu order", true,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<purchasing::PurchaseOrderMenuForm>(d, a); }},
        {"other issue", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<inventory::OtherStockOutForm>(d, a); }},
        {"other receipt", false,
         [](Tdata &d, DocumentActions &a) { return std::make_unique<inventory::OtherStockInForm>(d, a); }},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentActions &actions = c.order ? static_cast<DocumentActions &>(orders) : engine;
        std::unique_ptr<TDocumentEntryForm> window = c.open(db.data(), actions);
        const DocumentKindInfo &kind = window->kind();
        // Empties the numbering table so only the three documents saved below exist. Both order
        // windows use the same table, so the menu case does not see the order case's documents.
        db.exec(QStringLiteral("delete from %1").arg(kind.numberTable.toString())); // both order windows share it
        const QString first = saved(actions, kind), middle = saved(actions, kind), last = saved(actions, kind);
        // Reopened so the window pages through the three documents now stored.
        window = c.open(db.data(), actions); // pages through what is stored now
        // These two clicks must land on the middle document, as the assertion checks.
        clickButton(*window, "TBO1B");
        clickButton(*window, "TBO3B");
        ASSERT_EQ(window->currentNumber(), middle);
        // The scripted answer confirms the delete question.
        prompts.answers = {true};
        clickButton(*window, "TBO19C");
        EXPECT_EQ(prompts.questionsDefaultNo.last(), QStringLiteral("确定要删除本单据吗？"));
        // The question's title sits in the titles list at the same position as the question in the
        // shown list.
        EXPECT_EQ(prompts.titles.at(prompts.shown.lastIndexOf(QStringLiteral("确定要删除本单据吗？"))),
                  QStringLiteral("进销存软件"));
        EXPECT_EQ(prompts.last(), QStringLiteral("删除成功!"));
        EXPECT_EQ(db.count(kind.numberTable.toString(), QStringLiteral("单号=?"), {middle}), 0);
        // After the delete the window shows the newest unapproved document, and TBO18C is enabled.
        EXPECT_EQ(window->currentNumber(), last);
        EXPECT_TRUE(window->findChild<QAbstractButton *>(QStringLiteral("TBO18C"))->isEnabled());
        // Distinct first and last numbers show that each save got its own number.
        EXPECT_NE(first, last);
    }
}

TEST_F(EntryWindowKinds, TheMenuOrderLookupOffersNoSupplierPicker)
{
    purchasing::PurchaseOrderMenuForm window(db.data(), orders);
    purchasing::PurchaseOrderMenuLookup lookup(db.data(), orders, &window, &window);
    lookup.show();
    // BitBtn7 must exist in the lookup yet stay hidden after show.
    auto *picker = lookup.findChild<QPushButton *>(QStringLiteral("BitBtn7"));
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isVisible());
}

// The help button of each entry window that has one shows its tip strip, and 知道了 hides it again.
TEST_F(EntryWindowKinds, TheHelpButtonShowsTheTipStripAndKnownHidesIt)
{
    const struct {
        const char *name;
        Opener open;
        const char *strip;
    } cases[] = {
        {"receipt", [&] { return std::make_unique<purchasing::PurchaseReceiptForm>(db.data(), engine); }, "Panel3"},
        {"stocktake", [&] { return std::make_unique<inventory::StocktakeForm>(db.data(), sheets); }, "Panel3"},
        {"transfer", [&] { return std::make_unique<inventory::StockTransferForm>(db.data(), engine); }, "Panel3"},
        {"other issue", [&] { return std::make_unique<inventory::OtherStockOutForm>(db.data(), engine); }, "Panel11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDocumentEntryForm> window = c.open();
        window->show();
        // The tip strip's name varies by window: Panel11 in the other-issue window, Panel3
        // elsewhere.
        auto *strip = window->findChild<QFrame *>(QString::fromLatin1(c.strip));
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(strip->isVisible());
        auto *help = window->findChild<QToolButton *>(QStringLiteral("helpbutton"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->toolTip(), QStringLiteral("功能操作键说明"));
        // Clicking help shows the strip with its fixed tip text; keepPicture stores a picture of
        // the window in that state.
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_TRUE(strip->isVisible());
        keepPicture(window.get(), QStringLiteral("tips-%1").arg(QString::fromUtf8(c.name)));
        EXPECT_EQ(strip->findChild<QLabel *>()->text(),
                  QStringLiteral("操作提示：键盘输入或选择商品后请按回车键(Enter)确认,包括回车(Enter)换行,增行,走行."));
        // RzButton3 on the strip must hide it again.
        QTest::mouseClick(strip->findChild<QAbstractButton *>(QStringLiteral("RzButton3")), Qt::LeftButton);
        EXPECT_FALSE(strip->isVisible());
    }
    // The stocktake window must also carry a label reading 盘点总额 among its children.
    inventory::StocktakeForm stocktake(db.data(), sheets);
    bool captioned = false;
    for (const QLabel *label : stocktake.findChildren<QLabel *>())
        captioned = captioned || label->text() == QStringLiteral("盘点总额");
    EXPECT_TRUE(captioned);
}

// 设计打印报表 gives its backup advice once, then opens the designer.
TEST_F(EntryWindowKinds, DesigningAReportAdvisesABackupOnce)
{
    // The program folder is global. It is pointed at STORELEDGER_PROGRAM_DIR, or at program next
    // to the application's folder, with a trailing slash, and restored after the loop.
    const QString savedFolder = ProgramFolder();
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
    const QString advice =
        QStringLiteral("建议您在设计报表前先备份一份报表文件!\n"
                       "备份方法:将本软件安装目录-qmfrf文件夹下面扩展名为[.frf]文件 复制一份起来即可!");
    const struct {
        const char *name;
        Opener open;
    } cases[] = {
        {"return", [&] { return std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine); }},
        {"menu order", [&] { return std::make_unique<purchasing::PurchaseOrderMenuForm>(db.data(), orders); }},
        {"stocktake", [&] { return std::make_unique<inventory::StocktakeForm>(db.data(), sheets); }},
        {"transfer", [&] { return std::make_unique<inventory::StockTransferForm>(db.data(), engine); }},
        {"other issue", [&] { return std::make_unique<inventory::OtherStockOutForm>(db.data(), engine); }},
        {"other receipt", [&] { return std::make_unique<inventory::OtherStockInForm>(db.data(), engine); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TDocumentEntryForm> window = c.open();
        // Cleared for each window so the count below covers only this window's advice.
        prompts.shown.clear();
        auto *design = window->findChild<QToolButton *>(QStringLiteral("Label33"));
        ASSERT_NE(design, nullptr);
        QAction *entry = nullptr;
        // Finds the menu entry by its text; if several match, the last one wins.
        for (QAction *a : design->menu()->actions())
            if (a->text() == QStringLiteral("设计打印报表")) entry = a;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        // Triggering the entry must show the backup advice exactly once and then open a
        // ReportDesigner as a child of the window.
        EXPECT_EQ(prompts.shown.count(advice), 1) << prompts.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_NE(window->findChild<ReportDesigner *>(), nullptr) << prompts.last().toStdString();
    }
    setProgramFolder(savedFolder);
}

} // namespace
