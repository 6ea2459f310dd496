/*
 * Tests the report engine without any window. Templates are parsed from text or files, data sets,
 * variables and functions are attached, and the report is prepared into pages of positioned text
 * items, which can then be written as a PDF or drawn as an image. The cases cover group and page
 * sums, page breaks, errors that name the file and line, expression results as printed, the
 * write-then-read round trip, GBK files with CRLF line ends, and memos that grow with wrapped
 * text. The remaining cases feed the parser deeply nested or randomly damaged templates, which
 * must end in a report or a named error. Most tests build a Report and call prepare(), then read
 * ReportDocument::texts(page) or the items' rectangles.
 */
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/text/GbkCodec.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"
#include "printing/logic/ReportTemplateParser.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include <gtest/gtest.h>

namespace {

// A sales slip on landscape A5, 210 by 148 mm, with 10 mm margins, which leaves 190 mm of width
// and matches the 190 mm memos. The group header's condition starts a new group whenever the
// order-number column changes. SUM appears in the group footer, the summary and the page footer,
// so each can be checked against its own rows. GetTxm is called in mixed case while the function
// is registered in lower case.
const char *const kSalesTemplate = R"(# a sales slip
[page]
paper = A5
orientation = landscape
margins = 10, 10, 10, 10

[band Title]
height = 20
[memo]
rect = 0, 0, 190, 10
text = [report_set_ado."公司名"]
fontsize = 16
style = bold
align = center
[memo]
rect = 0, 10, 190, 8
text = [ReportTitle] 电话: [report_set_ado."销售电话"]

[band PageHeader]
height = 6
[memo]
rect = 0, 0, 190, 6
text = 页眉 [ReportTitle]

[band ColumnHeader]
height = 6
[memo]
rect = 0, 0, 60, 6
text = 品名
frame = all
[memo]
rect = 60, 0, 60, 6
text = 条码
frame = all

[band GroupHeader]
height = 6
condition = report_ado."单号"
[memo]
rect = 0, 0, 190, 6
text = 单号: [单号]

[band MasterData]
height = 6
dataset = report_ado
[memo]
rect = 0, 0, 60, 6
text = [report_ado."品名"]
[memo]
rect = 60, 0, 60, 6
text = [GetTxm(report_ado."品名")]
[memo]
rect = 120, 0, 40, 6
text = [FormatFloat('0.00', [金额])]
align = right

[band GroupFooter]
height = 6
[memo]
rect = 0, 0, 190, 6
text = 小计: [SUM(金额)] 共[COUNT()]行

[band Summary]
height = 12
[memo]
rect = 0, 0, 190, 6
text = 总计: [SUM(report_ado."金额")] [NtoC(SUM(金额))]

[band PageFooter]
height = 6
[memo]
rect = 0, 0, 190, 6
text = 第[PAGE]页 共[TOTALPAGES]页 本页[SUM(金额)]
)";

ReportDataSet header()
{
    // The company header set: one row whose last two values are null strings.
    return ReportDataSet(
        QStringLiteral("report_set_ado"),
        {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"), QStringLiteral("地址")},
        {{QStringLiteral("东方贸易有限公司"), QStringLiteral("0571-8888"), QString(), QString()}});
}

ReportDataSet lines(const QList<QVariantList> &rows)
{
    // The line-item set the template's master band reads: order number, item name and amount, with
    // the caller's rows.
    return ReportDataSet(QStringLiteral("report_ado"),
                         {QStringLiteral("单号"), QStringLiteral("品名"), QStringLiteral("金额")}, rows);
}

// A report over the sales template; gettxm answers "TXM-" + the name it was given.
Report salesReport(const QList<QVariantList> &rows)
{
    Report report;
    // Result converts to bool, so a parse failure is recorded here but the report is still
    // returned.
    EXPECT_TRUE(report.loadFromText(QString::fromUtf8(kSalesTemplate), QStringLiteral("sales.frf")));
    report.setTitle(QStringLiteral("商品销售信息报表"));
    report.addDataSet(header());
    report.addDataSet(lines(rows));
    // Registered in lower case while the template calls GetTxm, so the sales tests also depend on
    // function names matching without regard to case.
    report.addFunction(QStringLiteral("gettxm"), [](const QVariantList &args) {
        return QVariant(QStringLiteral("TXM-") + args.value(0).toString());
    });
    return report;
}

QStringList allTexts(const ReportDocument &document)
{
    // Texts of every page in page order, so order checks can span page breaks.
    QStringList out;
    for (int p = 0; p < document.pageCount(); ++p)
        out << document.texts(p);
    return out;
}

QString pdfText(const QString &file)
{
    QProcess process;
    // Runs the external pdftotext tool. If it is missing or fails, the output is empty and every
    // text check in the calling test fails.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // The PDF's text map names some ideographs by a radical twin that shares the glyph in the font
    // (小 as ⼩, 页 as ⻚); map them back before comparing.
    QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    return text.replace(QChar(0x2EDA), QChar(0x9875));
}

} // namespace

TEST(ReportRendering, PdfAndImageCarryTheHeaderRowsAndFunctionValues)
{
    // Amounts 12.5 + 7.5 + 3.0 total 23, the value the summary must print without decimals and in
    // Chinese capital form.
    const Report report = salesReport({{QStringLiteral("X1"), QStringLiteral("可乐"), 12.5},
                                       {QStringLiteral("X1"), QStringLiteral("雪碧"), 7.5},
                                       {QStringLiteral("X2"), QStringLiteral("矿泉水"), 3.0}});
    const Result<ReportDocument> document = report.prepare();
    ASSERT_TRUE(document) << document.error().message.toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    ASSERT_TRUE(writeReportPdf(document.value(), pdf, report.title()));
    const QString text = pdfText(pdf);
    for (const char *expected : {"东方贸易有限公司", "商品销售信息报表 电话: 0571-8888", "可乐", "雪碧", "矿泉水",
                                 "TXM-可乐", "TXM-矿泉水", "12.50", "总计: 23", "贰拾叁圆整", "第1页 共1页"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.toStdString();
    }

    const QImage image = renderReportPage(document.value(), 0, 72);
    // The image is drawn at 72 dpi over the landscape page: 210 / 25.4 * 72 = 595.3, rounded to
    // 595 pixels wide, and 148 / 25.4 * 72 = 419.5, rounded to 420 high.
    EXPECT_EQ(image.width(), qRound(210 / 25.4 * 72));
    EXPECT_EQ(image.height(), qRound(148 / 25.4 * 72));
    bool inked = false;
    // The scan stops at the first pixel darker than mid-grey, which proves something was drawn.
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

TEST(ReportRendering, GroupBandsCarryTheirOwnSums)
{
    const Result<ReportDocument> document = salesReport({{QStringLiteral("X1"), QStringLiteral("可乐"), 12.5},
                                                         {QStringLiteral("X1"), QStringLiteral("雪碧"), 7.5},
                                                         {QStringLiteral("X2"), QStringLiteral("矿泉水"), 3.0}})
                                                .prepare();
    ASSERT_TRUE(document);
    const QStringList texts = allTexts(document.value());
    // Order X1 holds 12.5 and 7.5, giving a subtotal of 20 over 2 rows; X2 holds 3.0, giving 3
    // over 1 row. Each header must come before its rows and footer.
    const QStringList expected = {QStringLiteral("单号: X1"),     QStringLiteral("可乐"),
                                  QStringLiteral("雪碧"),         QStringLiteral("小计: 20 共2行"),
                                  QStringLiteral("单号: X2"),     QStringLiteral("矿泉水"),
                                  QStringLiteral("小计: 3 共1行")};
    qsizetype at = 0;
    for (const QString &e : expected) {
        SCOPED_TRACE(e.toStdString());
        // Each search starts where the last match was found, so the expected texts must appear in
        // this order, not merely somewhere on the pages.
        at = texts.indexOf(e, at);
        ASSERT_GE(at, 0) << texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("总计: 23 贰拾叁圆整")));
}

TEST(ReportRendering, LongListsBreakPagesAndRepeatThePageHeader)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 120; ++i)
        rows << QVariantList{QStringLiteral("X%1").arg(i / 50), QStringLiteral("货品%1").arg(i), 1.0};
    const Result<ReportDocument> document = salesReport(rows).prepare();
    ASSERT_TRUE(document);
    const int pages = document.value().pageCount();
    ASSERT_GT(pages, 3);

    int rowsSeen = 0;
    double pageSums = 0;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = document.value().texts(p);
        EXPECT_EQ(texts.count(QStringLiteral("页眉 商品销售信息报表")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("品名")), 1); // the column header
        for (const QString &t : texts) {
            if (t.startsWith(QStringLiteral("货品"))) ++rowsSeen;
            // Only a footer carrying this page's own number and the total page count is read; the
            // number after the per-page marker is that page's sum.
            if (t.startsWith(QStringLiteral("第%1页 共%2页 本页").arg(p + 1).arg(pages)))
                pageSums += t.section(QStringLiteral("本页"), 1).toDouble();
        }
        for (const ReportItem &item : document.value().pages[size_t(p)].items)
            EXPECT_LE(item.rect.bottom(), 148 - 10 + 0.001); // nothing below the bottom margin
    }
    EXPECT_EQ(rowsSeen, 120);
    EXPECT_DOUBLE_EQ(pageSums, 120);
    EXPECT_TRUE(document.value().texts(pages - 1).contains(QStringLiteral("总计: 120 壹佰贰拾圆整")));
}

TEST(ReportErrors, MissingOrBrokenTemplatesAndUnknownNamesAreNamed)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("无此模板.frf"));
    Report report;
    const Result<void> loaded = report.loadFromFile(missing);
    ASSERT_FALSE(loaded);
    // A missing file fails at load time, with a message that ends in the full path.
    EXPECT_EQ(loaded.error().message, QStringLiteral("报表模板文件不存在: ") + missing);

    struct Case {
        const char *name;
        const char *text;
        // An empty "where" is contained in any message, so those cases check only the message
        // start.
        const char *message; // the start of the message
        const char *where;   // the line it names
    };
    const Case cases[] = {
        {"unknown key", "[page]\npaper = A4\ncolour = red\n", "报表模板错误 t.frf 第3行: 不认识的键", ""},
        {"bad paper", "[page]\npaper = huge\n", "报表模板错误 t.frf 第2行", ""},
        {"object outside a band", "[memo]\n", "报表模板错误 t.frf 第1行", ""},
        {"unclosed expression", "[band Title]\nheight = 5\n[memo]\ntext = [SUM(金额)\n", "报表模板错误 t.frf 第4行",
         ""},
        {"group without condition", "[band GroupHeader]\nheight = 5\n", "报表模板错误 t.frf 第1行", ""},
        {"unknown field", "[band MasterData]\nheight = 5\n[memo]\ntext = [report_ado.\"无此列\"]\n",
         "未知的字段: report_ado.\"无此列\"", "第3行"},
        {"unknown bare field", "[band MasterData]\nheight = 5\n[memo]\ntext = [无此列]\n", "未知的字段: 无此列",
         "第3行"},
        {"unknown function", "[band Summary]\nheight = 5\n[memo]\n\ntext = [nosuch(1)]\n", "未知的函数: nosuch",
         "第3行"},
        {"unknown data set", "[band MasterData]\nheight = 5\ndataset = 无此数据集\n", "未知的数据集: 无此数据集",
         "第1行"},
        {"second master band", "[band MasterData]\nheight = 5\n[band Summary]\nheight = 5\n[band MasterData]\n",
         "报表模板错误 t.frf 第5行: 区域 MasterData 重复", "第1行"},
        {"second title band", "[band Title]\nheight = 5\n[band title]\nheight = 5\n",
         "报表模板错误 t.frf 第3行: 区域 Title 重复", ""},
        {"second summary band", "[band Summary]\n[band Summary]\n", "报表模板错误 t.frf 第2行: 区域 Summary 重复", ""},
        {"second page header", "[band PageHeader]\n[band MasterData]\n[band PageHeader]\n",
         "报表模板错误 t.frf 第3行: 区域 PageHeader 重复", ""},
        {"footer without header", "[band MasterData]\nheight = 5\n[band GroupFooter]\nheight = 5\n",
         "报表模板错误 t.frf 第3行: 分组尾", ""},
        {"more footers than headers",
         "[band GroupHeader]\ncondition = [单号]\n[band GroupFooter]\n[band GroupFooter]\n",
         "报表模板错误 t.frf 第4行: 分组尾", ""},
        {"object below its band",
         "[band MasterData]\nheight = 6\n[memo]\nrect = 0, 0, 10, 6\n[memo]\nrect = 0, 5, 10, 6\n",
         "报表模板错误 t.frf 第5行: 对象", "超出"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        // Each case gets the line-item set, so field, column and data-set names have something
        // real to be checked against.
        r.addDataSet(lines({{QStringLiteral("X1"), QStringLiteral("可乐"), 1.0}}));
        Result<void> parsed = r.loadFromText(QString::fromUtf8(c.text), QStringLiteral("t.frf"));
        QString message = parsed ? QString() : parsed.error().message;
        // Cases that parse must then fail in prepare(), and that message is the one checked.
        if (parsed) {
            const Result<ReportDocument> document = r.prepare();
            ASSERT_FALSE(document);
            message = document.error().message;
        }
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.where))) << message.toStdString();
    }
}

TEST(ReportExpressions, EvaluateAsPrinted)
{
    // The clock is fixed, so the date and time functions print the known values in the expected
    // column.
    FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    struct Case {
        const char *text;
        const char *printed;
    };
    // Cases in order: multiplication binds tighter than addition; 1 / 0 prints nothing; a string
    // plus a number concatenates. A numeric text compared with a number compares as numbers, but
    // two texts compare as text. A null variable equals the empty string. FormatFloat rounds 2.675
    // to 2.68 and prints -0.4 as 0. ECHO with no arguments gives an empty result, leaving a
    // trailing space. Text outside brackets, quotes included, prints as written. Data-set, column
    // and variable names match regardless of case.
    const Case cases[] = {
        {"[1 + 2 * 3]", "7"},
        {"[(1 + 2) * 3 - -1]", "10"},
        {"[10 / 4]", "2.5"},
        {"[1 / 0]", ""},
        {"['单价' + 5]", "单价5"},
        {"[IF(2 > 1, '是', '否')]/[if(2 <= 1, '是', '否')]", "是/否"},
        {"[IF('b' > 'a' and not (1 = 2), 'ok', 'no')]", "ok"},
        {"[IF('10' > 9, 'n', 't')][IF('10' > '9', 'n', 't')][IF(null_text = '', 'e', 'x')]", "nte"},
        {"[FormatFloat('#,##0.00', 1234567.5)]", "1,234,567.50"},
        {"[FORMATFLOAT('0.##', 2.5)] [formatfloat('0.00', 2.675)] [FormatFloat('0', -0.4)]", "2.5 2.68 0"},
        {"[FormatFloat('¥0.00元', 3)]", "¥3.00元"},
        {"[NtoC(1005)] [ntoc('1234.56')]", "壹仟零伍圆整 壹仟贰佰叁拾肆圆伍角陆分"},
        {"[getdate()] [FormatDateTime('yyyy年M月d日', DATE)] [TIME]", "2026-03-05 2026年3月5日 09:30:00"},
        {"[ROUND(2.345, 2)] [TRIM('  a ')]", "2.35 a"},
        {"[Echo(1 + 1, 'x' + 'y')] [ECHO()]", "2|xy "},
        {"[Page]/[TotalPages] 'quoted' \"x\"", "1/1 'quoted' \"x\""},
        {"[report_set_ado.\"公司名\"] [REPORT_SET_ADO.公司名]", "东方贸易有限公司 东方贸易有限公司"},
        {"[Shop]", "小店"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The expression is the only memo in a single title band, so the first text of page 0 is
        // its printed value.
        const QString text = QStringLiteral("[band Title]\nheight = 5\n[memo]\ntext = ") + QString::fromUtf8(c.text);
        Report report;
        ASSERT_TRUE(report.loadFromText(text, QStringLiteral("e.frf")));
        report.addDataSet(header());
        report.setVariable(QStringLiteral("shop"), QStringLiteral("小店"));
        report.setVariable(QStringLiteral("null_text"), QVariant());
        report.addFunction(QStringLiteral("ECHO"), [](const QVariantList &args) {
            QStringList parts;
            for (const QVariant &a : args)
                parts << ReportEvaluator::toText(a);
            return QVariant(parts.join(QLatin1Char('|')));
        });
        const Result<ReportDocument> document = report.prepare();
        ASSERT_TRUE(document) << document.error().message.toStdString();
        EXPECT_EQ(document.value().texts(0).value(0), QString::fromUtf8(c.printed));
    }
}

TEST(ReportTemplateFormat, WrittenTemplateReadsBackTheSame)
{
    const Result<ReportTemplate> parsed =
        parseReportTemplate(QString::fromUtf8(kSalesTemplate), QStringLiteral("s.frf"));
    ASSERT_TRUE(parsed);
    const QString written = writeReportTemplate(parsed.value());
    // The written form parses again without error, and writing that parse reproduces the same
    // text, so the writer's output is a fixed point of the round trip.
    const Result<ReportTemplate> again = parseReportTemplate(written, QStringLiteral("s.frf"));
    ASSERT_TRUE(again) << again.error().message.toStdString();
    EXPECT_EQ(writeReportTemplate(again.value()), written);
    EXPECT_EQ(again.value().bands.size(), parsed.value().bands.size());
    EXPECT_TRUE(again.value().page.landscape);
}

TEST(ReportTemplateFormat, ShippedListTemplatePrintsTheCompanyHeaderAndTheList)
{
    TestDatabase db;
    // The company header is read from the test database's settings table rather than built by
    // hand, so the shipped template's header fields are checked against what companyHeaderDataSet
    // produces.
    db.exec(QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址) values('西湖商行','0571-1234','','杭州')"));
    Report report;
    // The template as shipped in the repository (the build copies it into the program folder).
    const QString folder =
        QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program");
    const Result<void> loaded = report.loadFromFile(folder + QStringLiteral("/qmfrf/通用列表.frf"));
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();
    const Result<ReportDataSet> company = companyHeaderDataSet(db.data());
    ASSERT_TRUE(company);
    report.addDataSet(company.value());
    report.addDataSet(ReportDataSet(QStringLiteral("list"), {QStringLiteral("品名"), QStringLiteral("数量")},
                                    {{QStringLiteral("可乐"), 2.0}, {QStringLiteral("雪碧"), 3.5}}));
    // Names which set drives the master band; the shipped template is expected to print this
    // list's rows. Its total is 2.0 + 3.5 = 5.5.
    report.setMasterDataSet(QStringLiteral("list"));
    report.setTitle(QStringLiteral("商品列表"));
    const Result<ReportDocument> document = report.prepare();
    ASSERT_TRUE(document) << document.error().message.toStdString();
    const QStringList texts = document.value().texts(0);
    for (const char *expected :
         {"西湖商行", "商品列表", "品名", "数量", "可乐", "3.5", "合计", "5.5", "第 1 页  共 1 页"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << texts.join(QLatin1Char('|')).toStdString();
    }
}

TEST(ReportDataSets, QueriesAndListModelsGiveRawValuesUnderTheirColumnNames)
{
    TestDatabase db;
    db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"), 2.5);
    db.addProduct(QStringLiteral("S2"), QStringLiteral("雪碧"), 3.0);
    const QString sql = QStringLiteral("select 编码,品名,进价 from 商品 where 进价 >= ? order by 编码");

    // The bound parameter 3.0 with >= leaves only the product priced 3.0.
    const Result<ReportDataSet> statement = ReportDataSet::fromStatement(QStringLiteral("q"), db.data(), sql, {3.0});
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement.value().rowCount(), 1);
    EXPECT_EQ(statement.value().value(0, statement.value().columnIndex(QStringLiteral("品名"))).toString(),
              QStringLiteral("雪碧"));

    SqlListModel model;
    ASSERT_TRUE(model.load(db.data(), sql, {0.0}));
    // Money columns change only how the model shows values, so the data set must still carry the
    // raw number.
    model.setMoneyColumns({QStringLiteral("进价")});
    const ReportDataSet listed = ReportDataSet::fromModel(QStringLiteral("list"), model);
    EXPECT_EQ(listed.columns(), (QStringList{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("进价")}));
    ASSERT_EQ(listed.rowCount(), 2);
    EXPECT_DOUBLE_EQ(listed.value(0, 2).toDouble(), 2.5); // the raw value, not the shown "2.50"

    // A query naming an unknown column yields a failed Result rather than an empty set.
    EXPECT_FALSE(
        ReportDataSet::fromStatement(QStringLiteral("bad"), db.data(), QStringLiteral("select 无此列 from 商品")));
}

TEST(ReportTemplateFormat, FilesSavedInGbkWithWindowsLineEndsLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gbk.frf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is GBK-encoded with CRLF line ends; the result shows the CR is not left in the memo
    // text and 1+1 is evaluated.
    file.write(gbk::encode(QStringLiteral("[band Title]\r\nheight = 5\r\n[memo]\r\ntext = 销售单 [1+1]\r\n")));
    file.close();
    Report report;
    const Result<void> loaded = report.loadFromFile(path);
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();
    const Result<ReportDocument> document = report.prepare();
    ASSERT_TRUE(document);
    EXPECT_EQ(document.value().texts(0), QStringList{QStringLiteral("销售单 2")});
}

// A table row: the framed cells beside a long name grow with its row, so the grid stays closed; a cell
// without a frame keeps its height.
TEST(ReportRendering, FramedCellsGrowWithTheirRow)
{
    const QString text = QStringLiteral(R"([band MasterData]
height = 6
[memo]
rect = 0, 0, 20, 6
text = [单号]
frame = all
wrap = no
[memo]
rect = 20, 0, 30, 6
text = [品名]
frame = all
[memo]
rect = 50, 0, 20, 6
text = [金额]
frame = all
wrap = no
[memo]
rect = 70, 0, 20, 4
text = 注
wrap = no
)");
    Report report;
    ASSERT_TRUE(report.loadFromText(text, QStringLiteral("row.frf")));
    report.addDataSet(lines({{QStringLiteral("X1"), QStringLiteral("特级有机高山云雾绿茶礼盒装").repeated(3), 1.0},
                             {QStringLiteral("X2"), QStringLiteral("短名"), 2.0}}));
    const Result<ReportDocument> prepared = report.prepare();
    ASSERT_TRUE(prepared) << prepared.error().message.toStdString();
    const std::vector<ReportItem> &items = prepared.value().pages.front().items;
    // Two rows of four memos, in template order: items 0 to 3 are the long row and items 4 to 7
    // the short one.
    ASSERT_EQ(items.size(), 8u);
    const double grown = items[1].rect.height();
    // The name, repeated three times in a 30 mm cell, wraps to more than two 6 mm lines, so the
    // row exceeds 12 mm.
    EXPECT_GT(grown, 12);
    for (int i : {0, 2}) // the row's other framed cells
        EXPECT_DOUBLE_EQ(items[size_t(i)].rect.height(), grown);
    EXPECT_DOUBLE_EQ(items[3].rect.height(), 4); // no frame, not at the foot
    for (int i = 4; i < 7; ++i)                  // the short row keeps its height
        EXPECT_DOUBLE_EQ(items[size_t(i)].rect.height(), 6);
}

TEST(ReportRendering, WrappingMemosGrowTheirBandAcrossPages)
{
    const QString text = QStringLiteral(R"([page]
paper = A5
margins = 10, 10, 10, 10
[band MasterData]
height = 6
[memo]
rect = 0, 0, 40, 6
text = [品名]
frame = all
[memo]
rect = 40, 0, 20, 6
text = [金额]
wrap = no
[band PageFooter]
height = 6
[memo]
rect = 0, 0, 120, 6
text = 第[PAGE]页
)");
    // Four repeats plus an ending make the long name wrap over several lines in the 40 mm cell;
    // every odd row uses it.
    const QString longName = QStringLiteral("特级有机高山云雾绿茶礼盒装").repeated(4) + QStringLiteral("末尾");
    QList<QVariantList> rows;
    for (int i = 0; i < 40; ++i)
        rows << QVariantList{QStringLiteral("X1"), i % 2 ? longName : QStringLiteral("短名%1").arg(i), 1.0};
    Report report;
    ASSERT_TRUE(report.loadFromText(text, QStringLiteral("stretch.frf")));
    report.addDataSet(lines(rows));
    const Result<ReportDocument> prepared = report.prepare();
    ASSERT_TRUE(prepared) << prepared.error().message.toStdString();
    const ReportDocument &document = prepared.value();
    // Portrait A5 is 210 mm tall: minus the 10 mm bottom margin and the 6 mm footer, rows must end
    // by 194 mm.
    const double footerTop = 210 - 10 - 6;
    double previousBottom = 0;
    int longRows = 0;
    for (int p = 0; p < document.pageCount(); ++p) {
        previousBottom = 0;
        for (const ReportItem &item : document.pages[size_t(p)].items) {
            if (item.text.startsWith(QStringLiteral("第"))) continue; // the page footer
            // Names start at the 10 mm left margin, while amounts start at 10 + 40 = 50 mm, so
            // anything right of 11 mm is skipped.
            if (item.rect.left() > 1 + 10) continue;                  // the amounts beside the names
            SCOPED_TRACE(item.text.toStdString());
            // every row below the one before it, none under the page footer
            EXPECT_GE(item.rect.top(), previousBottom - 1e-6);
            EXPECT_LE(item.rect.bottom(), footerTop + 1e-6);
            if (item.text == longName) {
                ++longRows;
                EXPECT_GT(item.rect.height(), 12); // several lines, whole
            } else {
                EXPECT_DOUBLE_EQ(item.rect.height(), 6); // one line keeps its height
            }
            previousBottom = item.rect.bottom();
        }
    }
    // Odd i from 0 to 39 gives 20 long rows, and each must appear exactly once, whole, on some
    // page.
    EXPECT_EQ(longRows, 20);
    EXPECT_GT(document.pageCount(), 2); // 40 rows of 6 mm would fit on two pages
    // the amount memo (wrap = no) beside a long name keeps its own height
    for (const ReportItem &item : document.pages[0].items) {
        // Each amount of 1.0 prints as "1", which is how the amount memos are picked out on the
        // first page.
        if (item.text == QStringLiteral("1")) {
            EXPECT_DOUBLE_EQ(item.rect.height(), 6);
        }
    }
}

// A template is outside input: one with thousands of nested brackets once overflowed the stack while it was
// read. Deep nesting and overlong expressions are refused with the file, the line and the reason.
TEST(HostileReportTemplate, DeepNestingOrAnOverlongExpressionIsRefusedNotFollowed)
{
    const QString head = QStringLiteral("[band Summary]\nheight = 6\n[memo]\nrect = 0, 0, 10, 6\ntext = [");
    const struct {
        const char *name;
        QString expression;
        const char *reason;
    } cases[] = {
        {"3000 brackets", QStringLiteral("(").repeated(3000) + QStringLiteral("1") + QStringLiteral(")").repeated(3000),
         "超过1000个字符"},
        {"33 brackets", QStringLiteral("(").repeated(33) + QStringLiteral("1") + QStringLiteral(")").repeated(33),
         "嵌套超过32层"},
        {"nested calls",
         QStringLiteral("FormatFloat('0',").repeated(40) + QStringLiteral("1") + QStringLiteral(")").repeated(40),
         "嵌套超过32层"},
        {"a chain of signs", QStringLiteral("-").repeated(500) + QStringLiteral("1"), "嵌套超过32层"},
        {"a chain of NOT", QStringLiteral("NOT ").repeated(200) + QStringLiteral("1"), "嵌套超过32层"},
        {"square brackets", QStringLiteral("[").repeated(400) + QStringLiteral("1") + QStringLiteral("]").repeated(400),
         "嵌套超过32层"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ReportTemplate> parsed =
            parseReportTemplate(head + c.expression + QStringLiteral("]\n"), QStringLiteral("恶意.frf"));
        ASSERT_FALSE(parsed.ok());
        EXPECT_TRUE(parsed.error().message.startsWith(QStringLiteral("报表模板错误 恶意.frf 第5行: ")))
            << parsed.error().message.left(200).toStdString();
        EXPECT_TRUE(parsed.error().message.contains(QString::fromUtf8(c.reason)))
            << parsed.error().message.left(200).toStdString();
    }
    // within the limits an expression still reads and prints
    const QString deepest = QStringLiteral("(").repeated(31) + QStringLiteral("7") + QStringLiteral(")").repeated(31);
    EXPECT_TRUE(parseReportTemplate(head + deepest + QStringLiteral("]\n"), QStringLiteral("t.frf")).ok());
}

// Hundreds of damaged templates (a fixed seed: the same ones every run) are read, and those that read are
// prepared over rows; every one ends in a report or a named error, none in a crash.
TEST(HostileReportTemplate, MutatedTemplatesEndInAReportOrAnError)
{
    const QString folder =
        QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/qmfrf/");
    QFile shipped(folder + QStringLiteral("通用列表.frf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Damage alternates between the sales template and the shipped list template by loop index.
    const QStringList bases = {QString::fromUtf8(kSalesTemplate), QString::fromUtf8(shipped.readAll())};
    std::mt19937 random(20261109);
    // Returns a value from 0 to n - 1, and 0 when n is 0 or less, so an empty text can still be
    // mutated.
    auto below = [&](qsizetype n) { return n <= 0 ? 0 : qsizetype(random() % quint32(n)); };
    const QString pieces = QStringLiteral("()[]'\",.=+-*/<> \n#;0123456789金额NOTAND");
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        QString text = bases.at(i % bases.size());
        // Each text gets one to four mutations. Each one picks a position anywhere from the start
        // to just past the end.
        for (int m = 0, mutations = 1 + int(below(4)); m < mutations; ++m) {
            const qsizetype at = below(text.size() + 1);
            switch (below(6)) {
            case 0:
                // Inserts up to 4000 copies of one of three nesting characters, which tests the
                // length and depth limits.
                text.insert(at, QString(QLatin1Char("([-"[below(3)])).repeated(1 + below(4000)));
                break;
            case 1:
                // Qt clamps the removal at the end of the text, so counts past the end are
                // harmless.
                text.remove(at, 1 + below(40));
                break;
            case 2:
                text.insert(at, pieces.at(below(pieces.size())));
                break;
            case 3:
                text.insert(at, QStringLiteral("NOT ").repeated(1 + below(2000)));
                break;
            case 4:
                // Copies a slice of up to 200 characters from elsewhere in the text, which can
                // duplicate whole bands or keys.
                text.insert(at, text.mid(below(text.size()), below(200)));
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        Report report;
        report.addDataSet(header());
        // Data sets are added before loading, so templates that read still have data to prepare
        // over.
        report.addDataSet(lines({{QStringLiteral("X1"), QStringLiteral("可乐"), 3.5}}));
        const Result<void> loaded = report.loadFromText(text, QStringLiteral("m.frf"));
        if (!loaded) {
            ++refused;
            // A refusal must carry a message, never an empty error.
            EXPECT_FALSE(loaded.error().message.isEmpty());
            continue;
        }
        const Result<ReportDocument> document = report.prepare();
        if (!document) {
            EXPECT_FALSE(document.error().message.isEmpty());
        }
    }
    // At least one refusal shows the mutations really reach the parser's error paths rather than
    // only producing valid templates.
    EXPECT_GT(refused, 0);
}
