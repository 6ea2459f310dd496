/*
 * Prints a saved two-line sale through every sale style template and the detail template. Each
 * template is loaded from the source tree, prepared by prepareSaleReport, rendered to a picture
 * and written as a PDF, whose text pdftotext extracts for checking. The other tests check that
 * each style's summary total sits under the 金额 column, that the report functions from
 * sales::saleReportFunctions look values up by name, and how a stored style setting maps to a
 * template file. That mapping is checked directly and through SalePrintStyleDialog, which stores
 * the setting on 确定 only.
 */
#include "sales/logic/SalePrint.h"
#include "sales/windows/SalePrintStyleDialog.h"
#include "sales/windows/SalePrinting.h"
#include "tests/sales/SaleFixture.h"
#include "tests/support/Pictures.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

namespace {

QString sourceFolder()
{
    // Two folders above the one holding this source file, the root that the apps/program template
    // paths are joined to.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../"));
}

QString pdfText(const QString &file)
{
    QProcess process;
    // With - as the output, pdftotext writes the text to standard output, and -layout keeps each
    // printed row on one line.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // the PDF's text map names some ideographs by a radical twin that shares the glyph
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

class SalePrint : public SaleFixture {
  protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        db.exec(
            "insert into 报表参数(公司名,销售电话,传真,地址) values('星光商行','0571-1234','0571-5678','湖滨路8号')");
        db.exec("insert into 业务员(业务员姓名,电话) values('王五','13900001111')");
        db.exec("update 商品 set 条码='MJ',公司名='毛巾厂' where 编码='S1'");
        db.exec("update 客户 set 电话一='88886666' where 编码='K01'");
        // The total is 4 × 3 + 2 × 8 = 28, which the pages must show as 28.00 and, in words, as
        // 贰拾捌圆整.
        DocumentLine towel = line("S1", "个", 4, 3), pencil = line("S3", "盒", 2, 8);
        towel.name = "毛巾";
        pencil.name = "铅笔";
        number = savedSale({towel, pencil});
    }
    QString number;
};

TEST_F(SalePrint, EveryTemplatePrintsTheSaleWithItsHeaderAndFunctions)
{
    QStringList templates;
    // Each style setting name goes through saleTemplateOfSetting, so the loop loads the same paths
    // the stored setting leads to.
    for (const QString &file : sales::saleTemplateFiles())
        templates << sales::saleTemplateOfSetting(file);
    templates << sales::saleDetailTemplate();
    QTemporaryDir out;
    for (const QString &file : templates) {
        SCOPED_TRACE(file.toStdString());
        Report report;
        ASSERT_TRUE(report.loadFromFile(sourceFolder() + "apps/program/" + file).ok());
        ASSERT_TRUE(prepareSaleReport(db.data(), report, number, "东方超市"));
        Result<ReportDocument> document = report.prepare();
        ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
        // Page 0's texts, joined, must hold the sale's number.
        EXPECT_TRUE(document->texts(0).join(' ').contains(number));
        // the document's date stands on every style
        const QString date = db.value("select 日期 from 销售主 where 单号=?", {number}).toString();
        EXPECT_TRUE(document->texts(0).join(' ').contains("日期: " + date))
            << document->texts(0).join('|').toStdString();
        keepPicture(renderReportPage(*document, 0, 100), "sale_" + QFileInfo(file).baseName());
        const QString pdf = out.filePath(QFileInfo(file).baseName() + ".pdf");
        ASSERT_TRUE(writeReportPdf(*document, pdf).ok());
        const QString text = pdfText(pdf);
        // The company name from 报表参数, the customer name, both line names, and the total in figures
        // and in words.
        for (const char *expected : {"星光商行", "东方超市", "毛巾", "铅笔", "28.00", "贰拾捌圆整"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

// The total in figures stands in the 金额 column of the lines, and the total row spans the whole table.
TEST_F(SalePrint, EveryStyleShowsItsTotalUnderTheAmountColumn)
{
    for (const QString &file : sales::saleTemplateFiles()) {
        SCOPED_TRACE(file.toStdString());
        Report report;
        ASSERT_TRUE(report.loadFromFile(sourceFolder() + "apps/program/" + sales::saleTemplateOfSetting(file)).ok());
        const ReportTemplate &t = report.reportTemplate();
        const ReportBand *header = t.firstBand(ReportBandKind::ColumnHeader);
        const ReportBand *summary = t.firstBand(ReportBandKind::Summary);
        ASSERT_TRUE(header && summary);
        QRectF amount, total;
        double tableRight = 0, totalRowRight = 0;
        for (const ReportObject &o : header->objects) {
            if (o.text == QStringLiteral("金额")) amount = o.rect;
            // The rightmost edge of any header object is taken as the table's right side.
            tableRight = std::max(tableRight, o.rect.right());
        }
        for (const ReportObject &o : summary->objects) {
            // The summary object whose expression starts with the SUM of 金额 is the total in
            // figures.
            if (o.text.startsWith(QStringLiteral("[FORMATFLOAT('0.00', SUM(金额))"))) total = o.rect;
            // Only framed objects on the summary's top row count toward the width of the total
            // row.
            if (o.rect.top() == 0 && o.frame) totalRowRight = std::max(totalRowRight, o.rect.right());
        }
        ASSERT_FALSE(amount.isNull());
        EXPECT_DOUBLE_EQ(total.left(), amount.left());
        EXPECT_DOUBLE_EQ(total.width(), amount.width());
        EXPECT_DOUBLE_EQ(totalRowRight, tableRight);
    }
}

TEST_F(SalePrint, ReportFunctionsLookUpByName)
{
    // The functions are built around a typed customer text that is only the start of K01's name.
    const ReportFunctions f = sales::saleReportFunctions(db.data(), "东方");
    struct Case {
        const char *function;
        QVariantList args;
        QString result;
    };
    // gettxm and getywydh give an empty text for an unknown or empty name, and NtoC writes 14.5 in
    // words.
    const Case cases[] = {
        {"getsjm", {"毛巾"}, "MJ"},
        {"gettxm", {"毛巾"}, "6900000000011"},
        {"gettxm", {"没有的"}, ""},
        {"getywydh", {"王五"}, "13900001111"},
        {"getywydh", {""}, ""},
        {"getchm", {}, "东方"}, // no customer has exactly the typed text
        {"NtoC", {14.5}, "壹拾肆圆伍角整"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(f.functions.value(QString::fromLatin1(c.function))(c.args).toString(), c.result);
    }
    // Given the full name, getchm returns the exact match.
    EXPECT_EQ(sales::saleReportFunctions(db.data(), "东方超市").functions.value("getchm")({}).toString(), "东方超市");
}

TEST_F(SalePrint, ChooserWritesTheStyleAndTheSettingNamesOnlyFilesInTheTemplateFolder)
{
    struct Case {
        const char *setting;
        const char *file;
    };
    // An empty setting, or one that leaves the folder, is absolute, uses a backslash or does not
    // end in .frf, falls back to printreport3_new_01.frf; a plain .frf name resolves inside qmfrf.
    const Case cases[] = {
        {"", "qmfrf/printreport3_new_01.frf"},
        {"printreport3_new_03.frf", "qmfrf/printreport3_new_03.frf"},
        {"zdy.frf", "qmfrf/zdy.frf"},
        {"../KVLR.db", "qmfrf/printreport3_new_01.frf"},
        {"/etc/passwd.frf", "qmfrf/printreport3_new_01.frf"},
        {"..\\x.frf", "qmfrf/printreport3_new_01.frf"},
        {"notes.txt", "qmfrf/printreport3_new_01.frf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(sales::saleTemplateOfSetting(QString::fromUtf8(c.setting)), QString::fromUtf8(c.file));
    }

    const QString before = openAccountSet().AccountSetFolder;
    // The open set's folder points at the test database's folder while the dialog stores its
    // setting, and the old folder is put back at the end.
    openAccountSet().AccountSetFolder = db.folder();
    {
        sales::SalePrintStyleDialog chooser;
        // With no style stored, rb1 is preselected; choosing rb3 and clicking 确定 stores
        // printreport3_new_03.frf.
        EXPECT_TRUE(chooser.findChild<QRadioButton *>("rb1")->isChecked());
        chooser.findChild<QRadioButton *>("rb3")->setChecked(true);
        QTest::mouseClick(chooser.findChild<QAbstractButton *>("RzBitBtn4"), Qt::LeftButton); // 确定
    }
    EXPECT_EQ(TAccountSettings::forOpenSet().read(TAccountSettings::PrintTemplate, ""), "printreport3_new_03.frf");
    {
        sales::SalePrintStyleDialog chooser;
        // A new dialog reads the stored style back and preselects rb3.
        EXPECT_TRUE(chooser.findChild<QRadioButton *>("rb3")->isChecked());
        chooser.findChild<QRadioButton *>("rb7")->setChecked(true);
        chooser.findChild<QAbstractButton *>("RzBitBtn5")->click(); // 退出 writes nothing
    }
    EXPECT_EQ(TAccountSettings::forOpenSet().read(TAccountSettings::PrintTemplate, ""), "printreport3_new_03.frf");
    openAccountSet().AccountSetFolder = before;
}

} // namespace
