/*
 * Drives the report windows through child widgets found by object name, against a seeded
 * TestDatabase, and checks grid rows, footers and the last prompt after clicks, tab changes,
 * category runs and finder picks. FixedClock pins the current time so each window's opening date
 * range is predictable. ScriptedPrompts records the messages a window shows, read back through
 * last() and shown. A report kind is looked up by window class name and handed to both
 * addReportDocument and the form, so seeded documents land in the tables the form queries.
 */
#include "foundation/windows/dialogs/WaitBox.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "reports/windows/AnalysisForm.h"
#include "reports/windows/DocumentReportForm.h"
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/ReportCategoryTree.h"
#include "reports/windows/ReportView.h"
#include "reports/windows/ReportWindows.h"

#include "tests/reports/ReportFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace reports;

namespace {

// Shows the window and keeps its picture (see Pictures.h).
void grab(QWidget &window, const QString &name)
{
    // Shown first, so the kept picture is of the window as displayed, with its layout applied.
    window.show();
    keepPicture(&window, name);
}

} // namespace

TEST(DocumentReportWindow, FiltersChangesTabsRunsCategoriesAndRefusesEmptyExports)
{
    // Today is fixed at 2026-03-20, so X1 on 2026-03-19 falls inside the opening 30-day detail
    // run, while X2 on 2026-01-01, 78 days back, falls outside it.
    FixedClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    ScriptedPrompts prompts;
    TestDatabase db;
    const DocumentReportKind &k = *documentReportKind(QStringLiteral("Treport_sell_new_frm"));
    db.exec(QStringLiteral(
        "insert into 类别(编码,类名,父项编码,未级标志) values('A','饮料','0','是'),('B','文具','0','是')"));
    db.exec(QStringLiteral("insert into 商品(编码,品名,类别,进价,售价,淘汰否) values('P1','可乐','A',5,9,'否'),"
                           "('P2','铅笔','B',1,2,'否')"));
    // Two locations. The form's ComboBox2 lists them with one empty entry, which gives the count
    // of 3 and the empty current text checked below.
    db.exec(QStringLiteral("insert into 货位(货位名称) values('一号库'),('二号库')"));
    // Each line reads code, name, quantity, amount, price, location. P1 is 2 × 9 = 18 in 一号库 and
    // P2 is 3 × 2 = 6 in 二号库, so the detail footer totals 24.
    addReportDocument(db, k, QStringLiteral("X1"), QStringLiteral("2026-03-19"), true, QStringLiteral("甲公司"),
                      QStringLiteral("一号库"),
                      {{QStringLiteral("P1"), QStringLiteral("可乐"), 2, 18, 9, QStringLiteral("一号库")},
                       {QStringLiteral("P2"), QStringLiteral("铅笔"), 3, 6, 2, QStringLiteral("二号库")}},
                      QStringLiteral("K1"));
    // Dated outside the opening range, so it is missing from the detail run at construction.
    addReportDocument(db, k, QStringLiteral("X2"), QStringLiteral("2026-01-01"), true, QStringLiteral("乙公司"),
                      QStringLiteral("一号库"),
                      {{QStringLiteral("P1"), QStringLiteral("可乐"), 1, 9, 9, QStringLiteral("一号库")}},
                      QStringLiteral("K2"));

    // Construction already runs the detail tab, so rows are checked before any button is pressed.
    TDocumentReportForm form(db.data(), k);
    EXPECT_EQ(form.objectName(), QStringLiteral("Treport_sell_new_frm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("销售汇总表"));
    auto *detail = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->rowCount(), 2) << "opening runs the detail over the last 30 days";
    // 18 + 6 from X1's two lines, shown with two decimals. X2's 9 is excluded by date.
    EXPECT_EQ(detail->footerText(QStringLiteral("销售金额")), QStringLiteral("24.00"));
    auto *location = form.findChild<QComboBox *>(QStringLiteral("ComboBox2"));
    EXPECT_EQ(location->count(), 3);
    EXPECT_EQ(location->currentText(), QString());
    EXPECT_FALSE(form.findChild<QLineEdit *>(QStringLiteral("Edit2"))->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(form.findChild<QLineEdit *>(QStringLiteral("Edit3"))->testAttribute(Qt::WA_InputMethodEnabled));

    // The filter is applied to each line's own location, not to the document's. X1 is filed under
    // 一号库, but its P2 line is in 二号库, and that line alone survives the rerun.
    location->setCurrentText(QStringLiteral("二号库"));
    form.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->value(0, QStringLiteral("品名")).toString(), QStringLiteral("铅笔"));

    // exporting a tab that never ran refuses
    form.exportMenu()->findChild<QAction *>(QStringLiteral("N7"))->trigger();
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导出!"));

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("RzPageControl1"));
    // Index 2 is a summary. Switching to it disables the location box and runs DBGridEh3 without
    // the run button being pressed.
    pages->setCurrentIndex(2);
    EXPECT_FALSE(location->isEnabled()) << "no location box on a summary";
    auto *products = form.findChild<DataGrid *>(QStringLiteral("DBGridEh3"));
    EXPECT_EQ(products->rowCount(), 2) << "the tab change ran its view";

    auto *tree = form.findChild<ReportCategoryTree *>(QStringLiteral("TreeView1"));
    // Runs node B's category directly. Only P2 is in category B, so one row remains.
    form.runCategory(ReportCategoryTree::treeData(tree->findCode(QStringLiteral("B"))), false);
    ASSERT_EQ(products->rowCount(), 1);
    EXPECT_EQ(products->value(0, QStringLiteral("编码")).toString(), QStringLiteral("P2"));
    // A plain run by button drops the category condition and brings both products back.
    clickButton(form, "LbSpeedButton1");
    EXPECT_EQ(products->rowCount(), 2) << "查询 after a category shows every category again";

    // Tab 3 re-enables the location box, and its ranking grid has already run on switching.
    pages->setCurrentIndex(3);
    EXPECT_TRUE(location->isEnabled());
    auto *ranking = form.findChild<DataGrid *>(QStringLiteral("DBGridEh5"));
    EXPECT_EQ(ranking->rowCount(), 1);
    grab(form, QStringLiteral("Treport_sell_new_frm"));

    // the goods finder writes the picked name into the product box
    form.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    auto *finder = form.findChild<GoodsFinderPanel *>(QStringLiteral("Panel4"));
    ASSERT_TRUE(finder->isVisible());
    finder->searchBox()->setText(QStringLiteral("铅"));
    // Return runs the search at once. '铅' matches only 铅笔.
    QTest::keyClick(finder->searchBox(), Qt::Key_Return);
    ASSERT_EQ(finder->grid()->rowCount(), 1);
    grab(form, QStringLiteral("Treport_sell_new_frm-finder"));
    finder->grid()->selectRow(0);
    // Picking writes the row's name into Edit2 and hides the panel.
    finder->pickCurrent();
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("Edit2"))->text(), QStringLiteral("铅笔"));
    // Reopening does not clear the finder: the 铅笔 row from the earlier search is still listed.
    form.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(finder->grid()->rowCount(), 1) << "the finder keeps its last result";
}

// A run that fails empties its view (rows and footers) and says why; the next good run fills it again.
TEST(DocumentReportWindow, AFailedRunEmptiesTheViewAndShowsTheError)
{
    // X1 on 2026-03-19 is inside the opening run, which must show its one line before the failure
    // is staged.
    FixedClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    ScriptedPrompts prompts;
    TestDatabase db;
    const DocumentReportKind &k = *documentReportKind(QStringLiteral("Treport_sell_new_frm"));
    db.exec(QStringLiteral("insert into 类别(编码,类名,父项编码,未级标志) values('A','饮料','0','是')"));
    db.exec(QStringLiteral("insert into 商品(编码,品名,类别,进价,售价,淘汰否) values('P1','可乐','A',5,9,'否')"));
    addReportDocument(db, k, QStringLiteral("X1"), QStringLiteral("2026-03-19"), true, QStringLiteral("甲公司"),
                      QStringLiteral("一号库"),
                      {{QStringLiteral("P1"), QStringLiteral("可乐"), 2, 18, 9, QStringLiteral("一号库")}},
                      QStringLiteral("K1"));
    TDocumentReportForm form(db.data(), k);
    form.show();
    auto *detail = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_EQ(detail->rowCount(), 1);
    auto *run = form.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"));
    // Renaming the line table 销售子 makes the next run's query fail without touching the form.
    db.exec(QStringLiteral("alter table 销售子 rename to 销售子_gone"));
    // The count is taken before the click, so the check proves that this failed run added a
    // message.
    const int shown = int(prompts.shown.size());
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_GT(prompts.shown.size(), shown) << "the failure is said";
    EXPECT_EQ(detail->rowCount(), 0);
    // The footer drops to 0.00 instead of keeping the 18.00 of the earlier good run.
    EXPECT_EQ(detail->footerText(QStringLiteral("销售金额")), QStringLiteral("0.00"));
    // Restoring the table and running again shows that the failure left the form able to run.
    db.exec(QStringLiteral("alter table 销售子_gone rename to 销售子"));
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(detail->rowCount(), 1);
}

TEST(AnalysisWindow, CostRadiosRerunAndTheBracketTestStopsARun)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    ScriptedPrompts prompts;
    TestDatabase db;
    db.exec(QStringLiteral("insert into 客户(编码,公司名,所处片区,所处街区) values('K1','甲','东区','0')"));
    db.exec(QStringLiteral("insert into 业务员(业务员姓名) values('王')"));
    db.exec(QStringLiteral(
        "insert into 类别(编码,类名,父项编码,未级标志) values('X','饮料','0','是'),('Y','文具','0','是')"));
    db.exec(QStringLiteral(
        "insert into 商品(编码,品名,单位,进价,类别) values('A','可乐','个',3,'X'),('B','铅笔','支',1,'Y')"));
    // Purchase J1 from 红星 buys ten A for 20 (2 each) and ten B for 0. The supplier summary later
    // lists these two lines.
    addReportDocument(db, *documentReportKind(QStringLiteral("Tcgjh_report_frm")), QStringLiteral("J1"),
                      QStringLiteral("2026-03-01"), true, QStringLiteral("红星"), QStringLiteral("一号库"),
                      {{QStringLiteral("A"), QStringLiteral("可乐"), 10, 20, 2, {}},
                       {QStringLiteral("B"), QStringLiteral("铅笔"), 10, 0, 0, {}}});
    // The one approved sale: five A for 20 and two B for 0, to K1 by 王.
    db.exec(QStringLiteral("insert into 销售主(单号,日期,审核标志,客户编码,客户名称,业务员) "
                           "values('X1','2026-03-10',1,'K1','甲','王')"));
    db.exec(
        QStringLiteral("insert into 销售子(序号,单号,编码,品名,数量,金额,成本价) values('1','X1','A','可乐',5,20,3),"
                       "('2','X1','B','铅笔',2,0,1)"));

    TAnalysisForm form(db.data(), *analysisKind(QStringLiteral("Tfrm_spjytj")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("客户销售毛利核算"));
    auto *grid = form.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    EXPECT_EQ(grid->rowCount(), 0) << "nothing runs at opening";
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->count(), 1);
    EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->count(), 1);
    form.findChild<QToolButton *>(QStringLiteral("SpeedButton5"))->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导出!"));

    form.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
    ASSERT_EQ(grid->rowCount(), 2);
    // The test does not fix row order, so a holds whichever row carries product A.
    const int a = grid->value(0, QStringLiteral("编码")).toString() == QStringLiteral("A") ? 0 : 1;
    // With the default cost choice, A's cost is 10, which equals 5 sold × 2, A's price on J1.
    EXPECT_EQ(grid->value(a, QStringLiteral("成本价")).toDouble(), 10);
    EXPECT_EQ(grid->footerText(QStringLiteral("品名")), QStringLiteral("合计："));
    // 编码 is hidden in the view but can still be read through value(), which the row lookups rely
    // on.
    EXPECT_TRUE(grid->view()->isColumnHidden(grid->columnOf(QStringLiteral("编码"))));
    form.findChild<QRadioButton *>(QStringLiteral("cb2"))->click();
    // Clicking cb2 alone reran the grid, and A's cost became 5 × 3 = 15.
    EXPECT_EQ(grid->value(a, QStringLiteral("成本价")).toDouble(), 15) << "the cost radio reran at 商品.进价";
    grab(form, QStringLiteral("Tfrm_spjytj"));

    auto *product = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    // A bracketed name is rejected before any run: the prompt appears and the grid keeps its two
    // earlier rows.
    product->setText(QStringLiteral("可乐[大]"));
    form.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
    EXPECT_EQ(prompts.last(),
              QStringLiteral("如果你要模糊汇总商品，请先将商品的(中括号)[  ]和括号里面的内容删除再进行商品汇总!"));
    EXPECT_EQ(grid->rowCount(), 2) << "the previous result stays";

    // a press on a node of the shown tree runs the category
    auto *tree = form.findChild<ReportCategoryTree *>(QStringLiteral("TreeView1"));
    QTreeWidgetItem *y = tree->findCode(QStringLiteral("Y"));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(y).center());
    // Edit1 still holds 可乐[大], yet the category run neither warns nor filters by it. Only B, the
    // product in Y, comes back.
    ASSERT_EQ(grid->rowCount(), 1) << "the category run ignores the product box";
    EXPECT_EQ(grid->value(0, QStringLiteral("编码")).toString(), QStringLiteral("B"));
    // B sold for 0, and its 毛利率 cell holds no value instead of a number.
    EXPECT_FALSE(grid->value(0, QStringLiteral("毛利率")).isValid());
    ASSERT_TRUE(form.CategoryCondition().has_value());
    EXPECT_EQ(form.CategoryCondition()->code, QStringLiteral("Y"));

    // the supplier summary runs with brackets in the product box and warns when its party box changes
    TAnalysisForm suppliers(db.data(), *analysisKind(QStringLiteral("Tfrm_gyshzb")));
    // This kind does not reject "[x". The run goes ahead and matches no product, giving 0 rows.
    suppliers.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("[x"));
    suppliers.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
    EXPECT_EQ(suppliers.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->rowCount(), 0);
    suppliers.findChild<QLineEdit *>(QStringLiteral("Edit1"))->clear();
    suppliers.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
    EXPECT_EQ(suppliers.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))->rowCount(), 2);
    suppliers.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("[x"));
    // Editing Edit4 while Edit1 holds a bracket raises the warning at once, with no run.
    suppliers.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("红"));
    EXPECT_EQ(prompts.last(), QStringLiteral("请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!"));

    // Every analysis kind is opened, run and kept as a picture named by its window class.
    for (const AnalysisKindInfo &k : analysisKinds()) {
        TAnalysisForm shot(db.data(), k);
        shot.show(); // as the main window opens it: shown first, then run
        shot.findChild<QPushButton *>(QStringLiteral("LbSpeedButton1"))->click();
        grab(shot, k.windowClass);
    }
}

TEST(ReportWindowRegistry, EveryReportWindowIsRegisteredUnderItsClassName)
{
    // Registration comes first. Each name is streamed into the failure message so a missing class
    // is identified.
    registerReportsWindows();
    for (const char *name : {"Tcgjh_report_frm", "Tcgth_report_frm", "Treport_sell_new_frm", "Tfrm_report_khth_new",
                             "Tfrm_report_other_input_new", "Tfrm_report_other_sell_new", "Tfrm_spjytj", "Tfrm_spxshs",
                             "Tfrm_spcxqk", "Tfrm_jhcxqk", "Tfrm_khxshzb", "Tfrm_gyshzb", "Tfrm_ywy_yj"})
        EXPECT_TRUE(hasRegisteredWindow(QString::fromLatin1(name))) << name;
}

TEST(GoodsFinderWindow, SearchesOnChangeAfterAPauseWhereAskedAndHidesWithTheArrow)
{
    ScriptedPrompts prompts;
    TestDatabase db;
    db.exec(QStringLiteral("insert into 商品(编码,品名,条码,淘汰否) values('1000001','可乐','KL','否'),"
                           "('1000002','雪碧','XB','否')"));
    TAnalysisForm promotions(db.data(), *analysisKind(QStringLiteral("Tfrm_spcxqk")));
    promotions.show();
    promotions.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    auto *finder = promotions.findChild<GoodsFinderPanel *>(QStringLiteral("Panel4"));
    EXPECT_EQ(finder->grid()->rowCount(), 2) << "the first list: every active product";
    // "XB" matches 雪碧 through its 条码, not its name.
    QTest::keyClicks(finder->searchBox(), QStringLiteral("XB"));
    // In this window, typing only schedules the search. runPendingSearch runs it at once, so the
    // test need not wait out the pause.
    EXPECT_TRUE(finder->searchPending()) << "typing schedules a search";
    finder->runPendingSearch();
    ASSERT_EQ(finder->grid()->rowCount(), 1);
    grab(promotions, QStringLiteral("Tfrm_spcxqk-finder"));

    TAnalysisForm summary(db.data(), *analysisKind(QStringLiteral("Tfrm_khxshzb")));
    summary.show();
    summary.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    auto *panel = summary.findChild<GoodsFinderPanel *>(QStringLiteral("Panel4"));
    QTest::keyClicks(panel->searchBox(), QStringLiteral("XB"));
    // Tfrm_khxshzb's finder does not search while typing, so the same keys leave nothing pending.
    EXPECT_FALSE(panel->searchPending()) << "no search on change here";
    ASSERT_TRUE(panel->isVisible());
    summary.findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST(ReportViewWindow, TheWaitBoxShowsABusyBarRowsReadAndCancel)
{
    foundation::WaitBox wait;
    // Cancel and the row count are set before popUp. After it, Label2 reads 已读取 4096 行, and
    // BitBtn1 emits cancelRequested, which the lambda below records.
    wait.enableCancel();
    wait.setRowsRead(4096);
    bool asked = false;
    QObject::connect(&wait, &foundation::WaitBox::cancelRequested, [&] { asked = true; });
    wait.popUp();
    EXPECT_EQ(wait.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("已读取 4096 行"));
    wait.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    EXPECT_TRUE(asked);
    keepPicture(&wait, QStringLiteral("WaitBox"));
}
