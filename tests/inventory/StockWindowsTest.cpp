/*
 * Drives the stock windows through simulated clicks and typing against a test database: the
 * adjustment dialog and its list, the product finder, the stock and expiry alerts, the total and
 * per-location stock queries, and the borrower list. The fixture signs in an operator holding
 * three rights, gives 苹果 rows in two locations and rebuilds the totals, so 库存 starts at 8 for 苹果
 * and 0 for 香蕉. ScriptedPrompts answers the windows' questions from a list and records their
 * messages, which the tests read back. After each action the tests check both the database rows
 * and what the windows show, and grab passes each window to keepPicture.
 */
#include "inventory/windows/BorrowerListForm.h"
#include "inventory/windows/StockAdjustmentForm.h"
#include "inventory/windows/StockAlertForm.h"
#include "inventory/windows/StockQueryForm.h"

#include "inventory/logic/StockTables.h"

#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/ReportPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// 苹果 5 at 50 in 东库 (进价 12), 3 at 30 in 西库; 香蕉 none against a lower limit of 2.
class StockWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("库存调整"), QStringLiteral("库存报警查询"), QStringLiteral("增加借货人信息")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.addProduct(QStringLiteral("A"), QStringLiteral("苹果"), 12, QStringLiteral("1箱*10个"),
                      QStringLiteral("箱个"), 10);
        db.addProduct(QStringLiteral("B"), QStringLiteral("香蕉"), 2);
        // Every product gets 个, a lower limit of 2, a 生产日期 and a 保质期, which the alert and expiry
        // lists read.
        db.exec(QStringLiteral("update 商品 set 单位='个',下限=2,生产日期='2026-01-01',保质期='3'"));
        db.addLocation(QStringLiteral("东库"));
        db.addLocation(QStringLiteral("西库"));
        db.exec(QStringLiteral("update 东库 set 数量=5,金额=50 where 编码='A'"));
        db.exec(QStringLiteral("update 西库 set 数量=3,金额=30 where 编码='A'"));
        // The location rows were changed by raw SQL, which leaves 库存 alone, so the totals are
        // rebuilt: 苹果 5 + 3 = 8, 香蕉 0.
        ASSERT_TRUE(RebuildStockTotals(db.data(), {QStringLiteral("A"), QStringLiteral("B")}).ok());
    }
    void TearDown() override { loginState() = LoginState(); }
    static void grab(QWidget &w, const char *name) { keepPicture(&w, QString::fromLatin1(name), {1000, 520}); }
    // Runs a query and reads its value as a double.
    double cell(const char *sql) { return db.value(QString::fromUtf8(sql)).toDouble(); }

    // The clock is declared first, so it is constructed before the database and every window.
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    TestDatabase db;
    ScriptedPrompts prompts;
};

TEST_F(StockWindow, TheAdjustmentDialogAsksForAnEmptyQuantityAndRefusesADot)
{
    inventory::StockAdjustmentDialog dialog(db.data(), QStringLiteral("东库"), QStringLiteral("A"),
                                            QStringLiteral("苹果"), 5, QStringLiteral("个"));
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("Edit4"));
    grab(dialog, "StockAdjustmentDialog");
    // Ctrl+A selects what the box holds, so the typed text replaces it instead of being appended.
    const auto typeQuantity = [box](const QString &text) {
        userClick(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(text);
    };

    // With the box empty the dialog asks whether to adjust to zero; answering no leaves 东库 at 5
    // and the dialog not accepted.
    prompts.answers = {false};
    clickButton(dialog, "BitBtn1");
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("库存调整为零(0)吗？"));
    EXPECT_DOUBLE_EQ(cell("select 数量 from 东库 where 编码='A'"), 5);
    EXPECT_EQ(dialog.result(), 0);

    typeQuantity(QStringLiteral("."));
    clickButton(dialog, "BitBtn1");
    EXPECT_DOUBLE_EQ(cell("select 数量 from 东库 where 编码='A'"), 5);

    // The new amount comes from 进价, not the location's old average of 10: 8 × 12 = 96, and the
    // total becomes 8 + 3 = 11.
    typeQuantity(QStringLiteral("8"));
    clickButton(dialog, "BitBtn1");
    EXPECT_EQ(prompts.last(), QStringLiteral("库存调整成功！"));
    EXPECT_DOUBLE_EQ(cell("select 金额 from 东库 where 编码='A'"), 96);
    EXPECT_DOUBLE_EQ(cell("select 数量 from 库存 where 编码='A'"), 11);

    inventory::StockAdjustmentDialog again(db.data(), QStringLiteral("东库"), QStringLiteral("A"),
                                           QStringLiteral("苹果"), 8, QStringLiteral("个"));
    // A fresh dialog with its box empty asks again; yes sets 东库 and its amount to 0, leaving only
    // 西库's 3 in the total.
    prompts.answers = {true};
    clickButton(again, "BitBtn1");
    EXPECT_DOUBLE_EQ(cell("select 数量 from 东库 where 编码='A'"), 0);
    EXPECT_DOUBLE_EQ(cell("select 金额 from 东库 where 编码='A'"), 0);
    EXPECT_DOUBLE_EQ(cell("select 数量 from 库存 where 编码='A'"), 3);
}

TEST_F(StockWindow, TheStockListLogsTheAdjustmentEvenWhenItIsCancelled)
{
    inventory::StockAdjustmentForm list(db.data(), QStringLiteral("东库"));
    ASSERT_EQ(list.grid()->rowCount(), 1); // above 0 at first
    clickGridRows(list.grid(), {0});
    // The handler enters nothing into the opened dialog, yet the log row is written while 东库 keeps
    // its 5.
    whenOpen([](QDialog &) {});
    clickButton(list, "TBO18C");
    EXPECT_EQ(db.count("日志", "操作内容='执行库存调整操作!,调整的商品是: 苹果'"), 1);
    EXPECT_DOUBLE_EQ(cell("select 数量 from 东库 where 编码='A'"), 5);
    clickButton(list, "rb2");
    EXPECT_EQ(list.grid()->rowCount(), 1); // 香蕉 at 0
    grab(list, "StockAdjustmentForm");
}

// The product finder by keyboard: Enter in its box goes to its list, Enter there takes the product into the
// name filter; a text the finder's own statement misses is found by the general product search.
TEST_F(StockWindow, EnterInTheAdjustmentFinderTakesTheFoundProductIntoTheNameFilter)
{
    inventory::StockAdjustmentForm list(db.data(), QStringLiteral("东库"));
    list.show();
    // rb1 shows the name filter box; BitBtn3 then opens the finder panel with its search box
    // focused.
    userClick(list.findChild<QRadioButton *>(QStringLiteral("rb1")));
    auto *nameBox = list.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    ASSERT_TRUE(nameBox->isVisible());
    clickButton(list, "BitBtn3");
    auto *finder = list.findChild<QWidget *>(QStringLiteral("Panel4"));
    ASSERT_TRUE(finder->isVisible());
    ASSERT_TRUE(list.findChild<QLineEdit *>(QStringLiteral("Edit12"))->hasFocus());
    typeIntoFocus(QStringLiteral("A\n")); // a letter searches 速记码 alone; the code is found by the wider search
    auto *found = list.findChild<DataGrid *>(QStringLiteral("DBGridEh2"));
    ASSERT_TRUE(found->view()->hasFocus());
    ASSERT_EQ(found->rowCount(), 1);
    // Enter on the single found row writes its name into the filter, hides the finder and narrows
    // the list to 苹果.
    typeIntoFocus(QStringLiteral("\n"));
    EXPECT_EQ(nameBox->text(), QStringLiteral("苹果"));
    EXPECT_FALSE(finder->isVisible());
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->columnTitles().mid(0, 5),
              (QStringList{QStringLiteral("条形码"), QStringLiteral("单位"), QStringLiteral("品名"),
                           QStringLiteral("当前库存"), QStringLiteral("金额")}));

    clickButton(list, "BitBtn3"); // leaving the panel hides it
    ASSERT_TRUE(finder->isVisible());
    userClick(list.grid()->view()->viewport());
    EXPECT_FALSE(finder->isVisible());
}

TEST_F(StockWindow, ListsAndAlertsShowTheirRows)
{
    inventory::StockAlertForm alert(db.data());
    clickButton(alert, "TBO16C");
    ASSERT_EQ(alert.grid()->rowCount(), 2); // 苹果 8 against 2 boxes of 10, 香蕉 0 against 2
    EXPECT_EQ(alert.grid()->value(1, QStringLiteral("名称")).toString(), QStringLiteral("香蕉"));
    grab(alert, "StockAlertForm");

    inventory::ExpiryAlertForm expiry(db.data());
    EXPECT_EQ(expiry.grid()->rowCount(), 2);
    grab(expiry, "ExpiryAlertForm");

    // Maps the grid's shown column indexes to their titles, so hidden columns are left out of the
    // comparison.
    const auto shownTitles = [](const DataGrid *grid) {
        QStringList titles;
        for (int column : grid->shownColumns())
            titles << grid->columnTitles().at(column);
        return titles;
    };
    const QStringList stockColumns{QStringLiteral("品名"),         QStringLiteral("单位"),   QStringLiteral("数量"),
                                   QStringLiteral("加权成本均价"), QStringLiteral("金额"),   QStringLiteral("批价"),
                                   QStringLiteral("售价"),         QStringLiteral("供应商"), QStringLiteral("保质期"),
                                   QStringLiteral("生产日期")};
    inventory::TotalStockQueryForm all(db.data());
    EXPECT_EQ(all.grid()->rowCount(), 2);
    // The footer sums 数量 over both rows: 8 for 苹果 and 0 for 香蕉.
    EXPECT_EQ(all.grid()->footerText(QStringLiteral("数量")), QStringLiteral("8.00"));
    // Titles are compared exactly as written, so the total query's first title and the location
    // query's are each checked in their own spelling.
    EXPECT_EQ(shownTitles(all.grid()), QStringList{QStringLiteral("条型码")} + stockColumns);
    grab(all, "TotalStockQueryForm");
    inventory::LocationStockQueryForm west(db.data(), QStringLiteral("西库"));
    // rb4 on 西库 lists its one row, 苹果 at 3.
    clickButton(west, "rb4");
    EXPECT_EQ(west.grid()->rowCount(), 1);
    EXPECT_EQ(shownTitles(west.grid()), QStringList{QStringLiteral("条形码")} + stockColumns);
    grab(west, "LocationStockQueryForm");

    inventory::BorrowerListForm borrowers(db.data());
    // BitBtn1 starts a new borrower, the two boxes take the code and the name, and BitBtn4 saves
    // the row shown in the grid.
    clickButton(borrowers, "BitBtn1");
    userClick(borrowers.findChild<QLineEdit *>(QStringLiteral("Edit1")));
    typeIntoFocus(QStringLiteral("J1"));
    userClick(borrowers.findChild<QLineEdit *>(QStringLiteral("Edit2")));
    typeIntoFocus(QStringLiteral("王五"));
    clickButton(borrowers, "BitBtn4");
    EXPECT_EQ(prompts.last(), QStringLiteral("保存成功！"));
    EXPECT_EQ(borrowers.grid()->rowCount(), 1);
    grab(borrowers, "BorrowerListForm");
}

// Opening the alert and the adjustment list shows the wait box while their rows are read; the box is not modal,
// so it takes no click from the windows behind it.
TEST_F(StockWindow, OpeningTheAlertAndTheAdjustmentListShowsAWaitBoxThatTakesNoClick)
{
    // shown starts false and modal true, so the checks fail unless the timer really saw a visible,
    // non-modal box.
    struct Seen {
        bool shown = false;
        bool modal = true;
        QString text;
    };
    const auto watch = [](Seen &seen) {
        // A zero-delay timer fires only once an event loop runs, so it sees the box only if the
        // window processes events while its rows are read; seen is captured by reference and
        // outlives the form's construction.
        QTimer::singleShot(0, [&seen] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *wait = qobject_cast<foundation::WaitBox *>(w); wait && wait->isVisible()) {
                    seen.shown = true;
                    seen.modal = wait->isModal();
                    seen.text = wait->findChild<QLabel *>(QStringLiteral("Label1"))->text();
                }
        });
    };
    Seen alertSeen, listSeen;
    watch(alertSeen);
    inventory::StockAlertForm alert(db.data());
    alert.show();
    EXPECT_TRUE(alertSeen.shown);
    EXPECT_FALSE(alertSeen.modal);
    EXPECT_EQ(alertSeen.text, QStringLiteral("正在处理数据 请稍后......"));
    EXPECT_EQ(alert.grid()->rowCount(), 2);
    watch(listSeen);
    // The list shows the box from its constructor alone, without show().
    inventory::StockAdjustmentForm list(db.data(), QStringLiteral("东库"));
    EXPECT_TRUE(listSeen.shown);
    EXPECT_FALSE(listSeen.modal);
    EXPECT_EQ(list.grid()->rowCount(), 1);
    // No wait box is left among the top-level widgets at all, not only hidden ones.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<foundation::WaitBox *>(w), nullptr); // gone once the rows are read
}

// Every row is painted yellow with red text, and 打印 prints the rows of its own rebuild, whatever another
// operator's rebuild puts into the shared table meanwhile, in a preview with 页面设置 and no 设计报表.
TEST_F(StockWindow, TheAlertPaintsEveryRowAndPrintsTheRowsItRebuilt)
{
    const QString savedFolder = ProgramFolder();
    // The program folder is pointed at STORELEDGER_PROGRAM_DIR, else ../program beside the test
    // binary, with a trailing slash, and restored at the end.
    setProgramFolder(qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/../program")) +
                     QLatin1Char('/'));
    inventory::StockAlertForm alert(db.data());
    alert.show();
    ASSERT_EQ(alert.grid()->rowCount(), 2);
    const QAbstractItemModel *shown = alert.grid()->view()->model();
    // Only the first column of each row is checked for its colours.
    for (int r = 0; r < shown->rowCount(); ++r) {
        EXPECT_EQ(shown->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow)) << r;
        EXPECT_EQ(shown->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red)) << r;
    }
    // Each insert of a row other than G into 库存报警表 adds a G row, standing for another operator's
    // rebuild; the when clause keeps the trigger from firing on its own insert.
    db.exec(
        QStringLiteral("create temp trigger other_rebuild after insert on 库存报警表 when new.编码<>'G' begin "
                       "insert into 库存报警表(编码,名称,单位,当前库存,库存上限,库存下限,超过库存上限,低于库存下限) "
                       "values('G','幽灵','个','零','0件','1件','0个','1个'); end"));
    QTest::mouseClick(alert.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    // The preview is looked up among the alert's children; on failure the last prompt is shown.
    auto *preview = alert.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
    EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(PreviewPageSetup::Offered));
    // The texts on the first page are joined so that one search finds 香蕉 and shows the absence of
    // 幽灵, proving the print used the form's own rebuilt rows.
    const QString printed = preview->document().texts(0).join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(QStringLiteral("香蕉"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("幽灵"))) << printed.toStdString();
    db.exec(QStringLiteral("drop trigger other_rebuild"));
    setProgramFolder(savedFolder);
}

} // namespace
