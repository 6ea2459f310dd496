/*
 * Tests for ShowReportFile and ShowListReport, run against a temporary program folder that holds a
 * small list template under qmfrf. Each report is built from generated rows. The tests cover
 * missing and broken templates, page navigation, zoom, PDF export, page set-up, printing, where
 * the window is placed, and the shipped generic list template. ScriptedReportDialogs stands in for
 * the preview's file, page set-up and print dialogs while it exists, and ScriptedPrompts records
 * the messages shown. Each test that opens a preview closes it at the end.
 */
#include "printing/windows/ReportPreview.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "printing/logic/Report.h"
#include "printing/windows/ReportDialogs.h"
#include "printing/windows/ShowReportFile.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A5 page with a title header, one MasterData band per data row showing 品名, and a footer of page
// numbers; the paging test relies on 40 such rows running past one page.
const char *const kListTemplate = R"([page]
paper = A5
[band PageHeader]
height = 8
[memo]
rect = 0, 0, 100, 8
text = [ReportTitle]
[band MasterData]
height = 10
[memo]
rect = 0, 0, 100, 10
text = [品名]
[band PageFooter]
height = 6
[memo]
rect = 0, 0, 100, 6
text = [PAGE]/[TOTALPAGES]
)";

// Answers the preview's dialogs: a PDF file, landscape A4 in the page set-up, and printing to a PDF file.
class ScriptedReportDialogs : public ReportDialogs {
  public:
    // Registers itself as the active dialogs, and the destructor unregisters it so no later test
    // reaches a destroyed object.
    explicit ScriptedReportDialogs(const QString &folder) : m_folder(folder) { setReportDialogs(this); }
    ~ScriptedReportDialogs() override { setReportDialogs(nullptr); }

    QString pdfFileName(QWidget *, const QString &proposed) override
    {
        // Kept so the test can check that the proposed name comes from the report title plus
        // ".pdf".
        proposedName = proposed;
        return m_folder + QStringLiteral("/导出"); // no extension: the preview appends ".pdf"
    }
    bool pageSetup(QWidget *, QPrinter &printer) override
    {
        // Landscape A4 lets the test see the new layout reach the document: landscape is set and
        // the paper width becomes 297 mm.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 15, 20, 15),
                                          QPageLayout::Millimeter));
        return true;
    }
    bool print(QWidget *, QPrinter &printer, int pageCount) override
    {
        printedPages = pageCount;
        // Printing goes to a PDF file so its text can be read back afterwards with pdftotext.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder + QStringLiteral("/printed.pdf"));
        return true;
    }

    QString proposedName;
    int printedPages = 0;

  private:
    QString m_folder;
};

class ShowReportFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // ProgramFolder() is joined directly to relative template paths, so the replacement needs
        // its trailing slash; TearDown puts the saved folder back.
        m_savedFolder = ProgramFolder();
        setProgramFolder(m_dir.path() + QLatin1Char('/'));
        QDir(m_dir.path()).mkpath(QStringLiteral("qmfrf"));
        QFile file(m_dir.filePath(QStringLiteral("qmfrf/list.frf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kListTemplate);
    }
    void TearDown() override { setProgramFolder(m_savedFolder); }

    // Rows are 商品1 to 商品N in the single column 品名 of data set "list", under the title 商品列表.
    static Report listReport(int rows)
    {
        QList<QVariantList> values;
        for (int i = 1; i <= rows; ++i)
            values << QVariantList{QStringLiteral("商品%1").arg(i)};
        Report report;
        report.setTitle(QStringLiteral("商品列表"));
        report.addDataSet(ReportDataSet(QStringLiteral("list"), {QStringLiteral("品名")}, values));
        return report;
    }

    QTemporaryDir m_dir;
    QString m_savedFolder;
};

} // namespace

TEST_F(ShowReportFileTest, FailuresAreShownAndOpenNoPreview)
{
    ScriptedPrompts prompts;
    Report report = listReport(1);
    // The name is given with a backslash, yet the expected message shows a forward slash under the
    // program folder.
    EXPECT_EQ(ShowReportFile(report, QStringLiteral("qmfrf\\无此模板.frf")), nullptr);
    EXPECT_EQ(prompts.last(),
              QStringLiteral("报表模板文件不存在: ") + ProgramFolder() + QStringLiteral("qmfrf/无此模板.frf"));

    // A registered function does not stop the unknown field in the next template from being
    // reported.
    report.addFunction(QStringLiteral("unused"), [](const QVariantList &) { return QVariant(); });
    QFile broken(m_dir.filePath(QStringLiteral("qmfrf/broken.frf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The memo refers to 单价, which is not a column of the report's data set.
    broken.write("[band MasterData]\nheight = 5\n[memo]\ntext = [单价]\n");
    broken.close();
    EXPECT_EQ(ShowReportFile(report, QStringLiteral("qmfrf/broken.frf")), nullptr);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("未知的字段: 单价"))) << prompts.last().toStdString();
}

TEST_F(ShowReportFileTest, PreviewPagesZoomsSetsUpPrintsAndExports)
{
    ScriptedPrompts prompts;
    ScriptedReportDialogs dialogs(m_dir.path());
    Report report = listReport(40);
    ReportPreview *preview = ShowReportFile(report, QStringLiteral("qmfrf\\list.frf"));
    ASSERT_NE(preview, nullptr);
    const int pages = preview->document().pageCount();
    ASSERT_GT(pages, 1);
    auto *pageLabel = preview->findChild<QLabel *>(QStringLiteral("pageLabel"));
    EXPECT_EQ(pageLabel->text(), QStringLiteral(" 第 1 / %1 页 ").arg(pages));

    auto trigger = [&](const char *name) { preview->findChild<QAction *>(QLatin1String(name))->trigger(); };
    // Page numbers are zero-based; after lastPage, nextPage leaves the preview on pages - 1, and
    // after firstPage, previousPage leaves it on 0.
    trigger("nextPage");
    EXPECT_EQ(preview->currentPage(), 1);
    trigger("lastPage");
    trigger("nextPage");
    EXPECT_EQ(preview->currentPage(), pages - 1);
    trigger("firstPage");
    trigger("previousPage");
    EXPECT_EQ(preview->currentPage(), 0);

    // The starting zoom is the fitted one, so one zoomIn followed by two zoomOut ends below it.
    const double fitted = preview->zoom();
    trigger("zoomIn");
    EXPECT_GT(preview->zoom(), fitted);
    trigger("zoomOut");
    trigger("zoomOut");
    EXPECT_LT(preview->zoom(), fitted);

    // The dialog returns a name with no extension, and the file expected on disk is 导出.pdf.
    trigger("exportPdf");
    EXPECT_EQ(dialogs.proposedName, QStringLiteral("商品列表.pdf"));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("导出.pdf"))));
    EXPECT_EQ(prompts.last(), QStringLiteral("导出成功"));

    trigger("pageSetup");
    EXPECT_TRUE(preview->document().landscape);
    EXPECT_NEAR(preview->document().paperSize.width(), 297, 0.5);
    // After the set-up the pages are laid out again, and there must be no more pages than before.
    EXPECT_LT(preview->document().pageCount(), pages + 1);

    trigger("print");
    EXPECT_EQ(dialogs.printedPages, preview->document().pageCount());
    QProcess text;
    // Needs pdftotext on the path; finding 商品40, the last row, shows the printout reached the end
    // of the data.
    text.start(QStringLiteral("pdftotext"), {m_dir.filePath(QStringLiteral("printed.pdf")), QStringLiteral("-")});
    text.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("商品40")));
    preview->close(); // deletes itself
}

TEST_F(ShowReportFileTest, APreviewOpenedOverAWindowLowOnTheScreenStaysOnTheScreen)
{
    ScriptedPrompts prompts;
    QWidget low;
    low.resize(300, 200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The owner sits 250 px above the bottom of the available area, so a preview placed at it
    // would run off the screen unless moved up.
    low.move(area.left() + 20, area.bottom() - 250);
    low.show();
    Report report = listReport(3);
    ReportPreview *preview = ShowReportFile(report, QStringLiteral("qmfrf\\list.frf"), &low);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(area.contains(preview->frameGeometry()))
        << preview->frameGeometry().bottom() << " past " << area.bottom();
    preview->close();
}

TEST_F(ShowReportFileTest, ListsPrintThroughTheGenericTemplateWithTheCompanyHeader)
{
    // The generic template is copied from the source tree, found relative to this test file.
    const QString shipped = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                            QStringLiteral("/../../apps/program/qmfrf/通用列表.frf");
    ASSERT_TRUE(QFile::copy(shipped, m_dir.filePath(QStringLiteral("qmfrf/通用列表.frf"))));
    TestDatabase db;
    // The company name in 报表参数 is expected in the report header.
    db.exec(QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址) values('西湖商行','0571-1234','','')"));
    db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5);
    db.addProduct(QStringLiteral("S2"), QStringLiteral("雪碧"), 3);
    SqlListModel list;
    ASSERT_TRUE(list.load(db.data(), QStringLiteral("select 编码,品名,进价,2 as 数量,进价*2 as 金额 from 商品")));
    list.setMoneyColumns({QStringLiteral("进价"), QStringLiteral("金额")});

    ScriptedPrompts prompts;
    ReportPreview *preview =
        ShowListReport(db.data(), list, QStringLiteral("商品资料"), {QStringLiteral("数量"), QStringLiteral("金额")});
    ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("商品资料"));
    EXPECT_TRUE(preview->findChild<QAction *>(QStringLiteral("designReport"))->isVisible()); // on the generic template
    const QStringList texts = preview->document().texts(0);
    // money as the grid shows it; totals under the quantities and amounts only, never the unit prices
    for (const char *expected :
         {"西湖商行", "商品资料", "编码", "品名", "进价", "S1", "可乐", "2.50", "3.00", "合计", "4", "11.00"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << texts.join(QLatin1Char('|')).toStdString();
    }
    // The unit prices 2.50 + 3.00 would total 5.50, which must not appear in either form; the
    // expected totals are 2 + 2 = 4 for quantities and 5.00 + 6.00 = 11.00 for amounts.
    EXPECT_FALSE(texts.contains(QStringLiteral("5.50")));
    EXPECT_FALSE(texts.contains(QStringLiteral("5.5")));
    preview->close();
}
