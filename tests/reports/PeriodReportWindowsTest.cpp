/*
 * Checks the period report windows end to end. The sales summary's designable report is printed to
 * PDF and read back with pdftotext, and the tests also cover preview buttons, a cancellable
 * runner, the price check opening a sale, the order report's grid, export and empty print, the
 * movement summary with its goods finder, and the wait box text. The fixture logs in operator 001
 * through the global loginState, which TearDown resets, and fixes the clock at 2026-05-20 09:30.
 * It also captures prompts and writes an approved sale X1 of 250 P3 and a saved sale X2.
 */
#include "reports/windows/GoodsFinderPanel.h"
#include "reports/windows/MovementSummaryForm.h"
#include "reports/windows/OrderReportForm.h"
#include "reports/windows/PriceCheckForm.h"
#include "reports/windows/ReportView.h"
#include "reports/windows/SummaryReportForm.h"

#include "tests/reports/ReportsFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/workbooks/XlsReader.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/logic/ReportRenderer.h"
#include "printing/windows/ReportPreview.h"
#include "sales/windows/SaleForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace reports;

namespace {

QString sourceFolder()
{
    // Climbs two folders from this source file to reach the folder that holds apps/program, where
    // the report templates live.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../"));
}

QString pdfText(const QString &file)
{
    QProcess process;
    // "-" sends the text to standard output, and -layout keeps each line's layout. NFKC folds
    // compatibility forms, such as full-width characters, before the texts are searched.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The window shown and laid out first (see Pictures.h).
void keepShownPicture(QWidget &window, const QString &name)
{
    // Showing the window and processing events lets it lay out before the picture is taken.
    if (!picturesWanted()) return;
    window.show();
    QApplication::processEvents();
    keepPicture(&window, name);
}

class PeriodReportWindows : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("出货单开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.addProduct(QStringLiteral("P3"), QStringLiteral("三层货"), 1, QStringLiteral("1箱*12盒*10个"),
                      QStringLiteral("箱盒个"), 120);
        db.exec(QStringLiteral("update 商品 set 售价=2 where 编码='P3'"));
        db.exec(QStringLiteral("insert into 客户(编码,公司名,性质) values('K01','东方超市','售价')"));
        // The company name 星光商行 stored in 报表参数 is expected on the printed report.
        db.exec(QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址) values('星光商行','1','2','3')"));
        sale(QStringLiteral("X1"), 1, 250, 500);
        sale(QStringLiteral("X2"), 0, 10, 1);
    }
    // Clears the global login so that later tests start with no operator.
    void TearDown() override { loginState() = LoginState(); }
    void sale(const QString &number, int approved, double quantity, double amount)
    {
        insertRow(db, QStringLiteral("销售主"),
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("日期"), QStringLiteral("2026-05-10")},
                   {QStringLiteral("审核标志"), approved},
                   {QStringLiteral("客户编码"), QStringLiteral("K01")},
                   {QStringLiteral("客户名称"), QStringLiteral("东方超市")},
                   {QStringLiteral("货位"), QStringLiteral("一号库")}});
        insertRow(db, QStringLiteral("销售子"),
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("编码"), QStringLiteral("P3")},
                   {QStringLiteral("品名"), QStringLiteral("三层货")},
                   {QStringLiteral("大单位"), QStringLiteral("个")},
                   {QStringLiteral("出货仓库"), QStringLiteral("一号库")},
                   {QStringLiteral("售价"), 2},
                   {QStringLiteral("数量"), quantity},
                   {QStringLiteral("金额"), amount}});
    }
    // The approved customer order D1 of 360 P3, which both sales fill.
    void orderFilledBySales()
    {
        insertRow(db, QStringLiteral("客户订单主"),
                  {{QStringLiteral("单号"), QStringLiteral("D1")},
                   {QStringLiteral("日期"), QStringLiteral("2026-05-09")},
                   {QStringLiteral("审核标志"), 1},
                   {QStringLiteral("客户名称"), QStringLiteral("东方超市")}});
        insertRow(db, QStringLiteral("客户订单子"),
                  {{QStringLiteral("单号"), QStringLiteral("D1")},
                   {QStringLiteral("编码"), QStringLiteral("P3")},
                   {QStringLiteral("品名"), QStringLiteral("三层货")},
                   {QStringLiteral("数量"), 360},
                   {QStringLiteral("金额"), 720}});
        // Sets 发票号 on every 销售主 row, so both X1 and the saved X2 refer to order D1.
        db.exec(QStringLiteral("update 销售主 set 发票号='D1'"));
    }
    void setDates(QWidget &w, const QDate &from, const QDate &to)
    {
        w.findChild<QDateEdit *>(QStringLiteral("dt1"))->setDate(from);
        w.findChild<QDateEdit *>(QStringLiteral("dt2"))->setDate(to);
    }
    TestDatabase db;
    // The default period runs from one month before this day, which is why 2026-04-20 and
    // 2026-05-20 are expected in the PDF.
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(PeriodReportWindows, SalesDetailPrintsThroughItsTemplateWithTheReportFunctions)
{
    SalesSummaryReportForm window(db.data());
    keepShownPicture(window, QStringLiteral("SalesSummaryReportForm"));
    std::optional<Report> report = window.buildReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->loadFromFile(sourceFolder() + QStringLiteral("apps/program/qmfrf/other_sell_report.frf")));
    Result<ReportDocument> document = report->prepare();
    ASSERT_TRUE(document) << document.error().message.toStdString();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("other_sell_report.pdf"));
    ASSERT_TRUE(writeReportPdf(*document, pdf));
    keepPicture(renderReportPage(*document, 0, 100), QStringLiteral("other_sell_report"));
    const QString text = pdfText(pdf);
    // "2箱1盒" is X1's 250 units: 2 × 120 = 240, and the remaining 10 make one 盒. "500.00" is X1's
    // amount.
    for (const char *expected : {"星光商行", "商品销售报表", "东方超市", "三层货", "2箱1盒", "240元", "500.00",
                                 "2026-04-20", "2026-05-20", "所有销售站点"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("X2"))) << "a saved sale is not reported";

    // No sales fall in these two January days, so no report is built and a prompt explains why.
    setDates(window, QDate(2026, 1, 1), QDate(2026, 1, 2));
    EXPECT_FALSE(window.buildReport());
    EXPECT_EQ(prompts.last(), QStringLiteral("没有查到记录!"));
    // A name text containing square brackets is refused with its own prompt before any search is
    // run.
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("[旧]货"));
    EXPECT_FALSE(window.buildReport());
    EXPECT_EQ(prompts.last(), QStringLiteral("请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!"));
}

// 开始汇总报表 of the designable report previews with zoom, print and close, the order report's 打印 with 页面设置
// too; neither offers 设计报表 (the designable report designs from its ▲ menu).
TEST_F(PeriodReportWindows, EachReportPreviewOffersTheButtonsOfItsPrint)
{
    ShippedProgramFolder programFolder;
    orderFilledBySales();
    SalesSummaryReportForm summary(db.data());
    SalesOrderReportForm orders(db.data());
    const struct {
        QWidget *window;
        const char *button;
        PreviewPageSetup pageSetup;
    } prints[] = {{&summary, "TBO7B", PreviewPageSetup::NotOffered},
                  {&orders, "SpeedButton1", PreviewPageSetup::Offered}};
    for (const auto &p : prints) {
        SCOPED_TRACE(p.window->windowTitle().toStdString());
        clickButton(*p.window, p.button);
        auto *preview = p.window->findChild<ReportPreview *>();
        // On failure the last prompt is shown, so the message explains a refused print.
        ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
        EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(p.pageSetup));
    }
}

TEST_F(PeriodReportWindows, DesignableReportReadsItsRowsOnTheRunnerWhichCanBeCancelled)
{
    SalesSummaryReportForm window(db.data());
    auto *runner = window.findChild<ReportRunner *>();
    ASSERT_NE(runner, nullptr);
    // The checkpoint cancels the run before any rows arrive, as if 取消 were pressed.
    runner->setCheckpoint([runner] { runner->cancel(); }); // 取消 in the wait box before the rows come
    EXPECT_FALSE(window.buildReport());
    EXPECT_TRUE(prompts.shown.isEmpty()) << "a cancelled run says nothing";
    // Without the checkpoint the same window builds a report normally.
    runner->setCheckpoint({});
    std::optional<Report> report = window.buildReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(PeriodReportWindows, PriceCheckDoubleClickOpensTheSaleReadyForReversalOrApproval)
{
    // After this, both sales differ from quantity × 售价 2: X1 is 499 against 500, and X2 is 1
    // against 20.
    db.exec(QStringLiteral("update 销售子 set 金额=499 where 单号='X1'"));
    PriceCheckForm window(db.data());
    setDates(window, QDate(2026, 5, 1), QDate(2026, 5, 31));
    window.runCheck();
    keepShownPicture(window, QStringLiteral("PriceCheckForm"));
    DataGrid *grid = window.view()->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // the progress counted up to the period's sales lines
    const int lines = db.value(QStringLiteral("select count(*) from 销售主 join 销售子 on 销售主.单号=销售子.单号 "
                                              "where 销售主.日期 between '2026-05-01' and '2026-05-31'"))
                          .toInt();
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("pb1"));
    ASSERT_GT(lines, 0);
    // The bar's maximum and final value both equal the number of sales lines in the period.
    EXPECT_EQ(bar->maximum(), lines);
    EXPECT_EQ(bar->value(), lines);
    EXPECT_TRUE(window.findChild<QWidget *>(QStringLiteral("ToolBar1"))->isVisibleTo(&window))
        << "the toolbar returns after the check";
    EXPECT_TRUE(window.findChild<QDateEdit *>(QStringLiteral("dt1"))->isEnabled());
    const struct {
        int row;
        const char *number;
        bool approveShown;
    } cases[] = {{0, "X1", false}, {1, "X2", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        bool opened = false;
        // The callback runs when a SaleForm opens. opened proves that openDocument really opened
        // one.
        whenOpen<sales::SaleForm>([&](sales::SaleForm &sale) {
            opened = true;
            EXPECT_EQ(sale.OpenBillNo, QString::fromLatin1(c.number));
            EXPECT_EQ(sale.findChild<QAbstractButton *>(QStringLiteral("TBO17C"))->isVisibleTo(&sale), c.approveShown);
            EXPECT_EQ(sale.findChild<QAbstractButton *>(QStringLiteral("TBO88C"))->isVisibleTo(&sale), !c.approveShown);
        });
        window.openDocument(c.row);
        EXPECT_TRUE(opened);
    }
}

TEST_F(PeriodReportWindows, OrderReportShowsConvertedRowsAndRefusesAnEmptyPrint)
{
    orderFilledBySales();
    SalesOrderReportForm window(db.data());
    ASSERT_TRUE(window.refresh());
    keepShownPicture(window, QStringLiteral("SalesOrderReportForm"));
    DataGrid *grid = window.shownView()->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    // Order D1's 360 units show as 3箱, and the completion counts only the approved X1: 250 units,
    // which is 2箱1盒.
    EXPECT_EQ(grid->displayText(0, grid->columnOf(QStringLiteral("订单数量合计"))), QStringLiteral("3箱"));
    EXPECT_EQ(grid->displayText(0, grid->columnOf(QStringLiteral("完成数量"))), QStringLiteral("2箱1盒"));

    // Grants operator 001 the export right, without which exportShown would not write a file.
    db.exec(QStringLiteral("update 权限密码 set 导出数据到excel='1' where 工号='001'"));
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    // The answer has no extension. The file is expected as 订单.xls.
    dialogs.answers << dir.filePath(QStringLiteral("订单"));
    window.exportShown();
    EXPECT_EQ(dialogs.proposed, QStringList{QStringLiteral("销售订单总体汇总")});
    XlsReader reader;
    ASSERT_TRUE(reader.open(dir.filePath(QStringLiteral("订单.xls"))).ok());
    Result<XlsTable> table = reader.readTable(0);
    ASSERT_TRUE(table.ok());
    ASSERT_EQ(table->rows.size(), 1);
    EXPECT_TRUE(table->rows[0].contains(QStringLiteral("3箱"))) << "exported rows carry the converted texts";
    EXPECT_TRUE(table->rows[0].contains(QStringLiteral("2箱1盒")));

    // rb1 switches the view, and the January period then leaves nothing to print.
    window.findChild<QAbstractButton *>(QStringLiteral("rb1"))->click();
    setDates(window, QDate(2026, 1, 1), QDate(2026, 1, 2));
    window.print();
    EXPECT_EQ(prompts.last(), QStringLiteral("当前没有记录可打印！"));
}

TEST_F(PeriodReportWindows, MovementSummaryRunsByTheBoxes)
{
    MovementSummaryForm window(db.data());
    setDates(window, QDate(2026, 5, 1), QDate(2026, 5, 31));
    window.runByBoxes();
    keepShownPicture(window, QStringLiteral("MovementSummaryForm"));
    DataGrid *grid = window.view()->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    // The smallest-unit column shows X1's 250 as a plain number. The saved X2 is not added.
    EXPECT_EQ(grid->displayText(0, grid->columnOf(QStringLiteral("销售数量(最小单位)"))), QStringLiteral("250"));
    // 查找商品 lists every product with 编码, 品名, 批价 and 售价 only
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    auto *finder = window.findChild<GoodsFinderPanel *>(QStringLiteral("Panel4"));
    ASSERT_TRUE(finder && finder->isVisible());
    QStringList shown;
    for (int c = 0; c < finder->list()->columnCount(); ++c)
        if (!finder->grid()->view()->isColumnHidden(c))
            shown << finder->list()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("批价"),
                                  QStringLiteral("售价")}));
    // These two windows are only built for pictures; nothing is asserted about them.
    PurchaseOrderReportForm purchase(db.data());
    keepShownPicture(purchase, QStringLiteral("PurchaseOrderReportForm"));
    PurchaseSummaryReportForm designable(db.data());
    keepShownPicture(designable, QStringLiteral("PurchaseSummaryReportForm"));
}

// 刷新 runs the summary behind the wait box, which says "正在汇总,请稍后...".
TEST_F(PeriodReportWindows, MovementSummarySaysItIsSummingWhileItRuns)
{
    MovementSummaryForm window(db.data());
    window.show();
    QString said;
    // said keeps the last label text seen in a visible frm_popup. The click only returns after the
    // summary ends, so a non-empty result means the popup was shown while the summary ran.
    QTimer watch; // looks after every round of events while the click runs
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&said] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("frm_popup"))
                said = w->findChild<QLabel *>(QStringLiteral("Label1"))->text();
    });
    watch.start();
    clickButton(window, "TBO16C");
    watch.stop();
    EXPECT_EQ(said, QStringLiteral("正在汇总,请稍后..."));
}
