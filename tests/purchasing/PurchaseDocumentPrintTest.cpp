/*
 * Checks purchase printing and export against stored documents. For returns and orders, the report
 * from purchaseDocumentReport is loaded with the shipped template, prepared, written to PDF and
 * read back as text. For receipts and returns, the export statement is run and its columns are
 * checked. shippedTemplate finds templates relative to this source file, and pdfText needs the
 * pdftotext program.
 */
#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/logic/ReceiptPrint.h"

#include "tests/support/DocumentFixture.h"
#include "tests/support/Pictures.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

#include "printing/logic/ReportRenderer.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
QString shippedTemplate(const QString &relative)
{
    // The path goes two folders up from this source file into apps/program, so it depends on the
    // layout of the source tree.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/") + relative;
}

QString pdfText(const QString &file)
{
    QProcess process;
    // -layout keeps the columns on their lines, and "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // NFKC normalization folds compatibility characters into their plain forms, so the plain
    // expected strings can match the PDF text.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
} // namespace

using PurchaseDocumentPrint = DocumentFixture;

TEST_F(PurchaseDocumentPrint, ReturnsAndOrdersPrintTheirLinesUnderTheCompanyHeader)
{
    // The operator needs the rights to issue both returns and orders, because the same buyer saves
    // each case.
    db.addOperator(QStringLiteral("003"), QStringLiteral("王采购"),
                   {QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票")});
    const OperatorContext buyer{QStringLiteral("003"), QStringLiteral("王采购")};
    // The company name given here is expected in the printed header of each case.
    db.exec(
        QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址) values('东方贸易有限公司','0571-8888','','')"));
    db.exec(
        QStringLiteral("update 供应商 set 电话一='城东路18号' where 编码='G01'")); // a supplier's 电话一 is its address
    inventory::OrderDocumentActions actions(db.data(), engine);
    struct Case {
        const char *name;
        TDocumentKind kind;
        QString templatePath;
        const char *heading;
        const char *location;
    };
    const Case cases[] = {
        {"return", TDocumentKind::dkPurchaseReturn, purchasing::returnTemplate(), "采购退货单", "二号库"},
        {"order", TDocumentKind::dkPurchaseOrderMenu, purchasing::orderTemplate(), "采购订单", "二号库"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        // The two lines come to 2 × 120 + 5 × 3 = 255, which the PDF text is expected to show as
        // 255.00.
        DocumentRecord r = draft({line("S3", "箱", 2, 120, "二号库"), line("S1", "个", 5, 3, "二号库")});
        r.head.number = actions.newNumber(kind);
        r.head.deliveryDate = QStringLiteral("2026-03-20");
        Result<QString> number = actions.save(kind, r, SaveMode::New, buyer);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();

        Result<Report> report = purchasing::purchaseDocumentReport(db.data(), kind, *number, QStringLiteral("报表"));
        ASSERT_TRUE(report.ok()) << report.error().message.toStdString();
        // The shipped template is loaded into the report that holds the data, and only then is it
        // prepared.
        ASSERT_TRUE(report.value().loadFromFile(shippedTemplate(c.templatePath)).ok());
        Result<ReportDocument> document = report->prepare();
        ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(writeReportPdf(document.value(), pdf).ok());
        const QString text = pdfText(pdf);
        // pdftotext maps some digits of the embedded font back poorly: the number is checked in the rows
        for (const QString &expected :
             {QStringLiteral("东方贸易有限公司"), QString::fromUtf8(c.heading), QStringLiteral("红星批发"),
              QStringLiteral("255.00"), QString::fromUtf8(c.location), QStringLiteral("地址: 城东路18号")}) {
            SCOPED_TRACE(expected.toStdString());
            EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        }
        // report_ado is the data set that carries the printed rows. It should hold both lines, the
        // first carrying the saved number and the second the location 二号库.
        const ReportDataSet *rows = nullptr;
        for (const ReportDataSet &set : report->dataSets())
            if (set.name() == QStringLiteral("report_ado")) rows = &set;
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(rows->value(0, rows->columnIndex("单号")).toString(), *number);
        EXPECT_EQ(rows->value(1, rows->columnIndex("仓库")).toString(), "二号库");
        // The supplier's 电话一 must be printed under the 地址 label, not under 电话.
        EXPECT_FALSE(text.contains(QStringLiteral("电话: 城东路18号"))) << "the address labelled as a phone";
        keepPicture(renderReportPage(document.value(), 0, 100), QString::fromLatin1(c.name) + QStringLiteral("_print"));
    }
}

// 导出表格数据 of a receipt and of a return reads the stored lines: quantities in smallest units, the remark and
// the production date under their own names, the kind's location column.
TEST_F(PurchaseDocumentPrint, ReceiptsAndReturnsExportTheirStoredLines)
{
    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkPurchaseReturn);
    // Each pass saves a one-line document of that kind and exports it.
    for (const DocumentKindInfo *kind : {&receipt, &returns}) {
        SCOPED_TRACE(kind->prefix.toString().toStdString());
        DocumentLine l = line(QStringLiteral("S3"), QStringLiteral("盒"), 2, 5, QStringLiteral("二号库"));
        l.remark = QStringLiteral("易碎");
        l.productionDate = QStringLiteral("2026-01-02");
        DocumentRecord r = draft({l});
        r.head.number = engine.newNumber(*kind);
        const Result<QString> number = engine.save(*kind, r, SaveMode::New, by);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        // The export should give exactly one row, one for each stored line.
        const SqlStatement rows = purchasing::purchaseExportStatement(*kind, *number);
        Result<QSqlQuery> q = db.data().run(rows.sql, rows.values);
        ASSERT_TRUE(q.ok()) << q.error().message.toStdString();
        QSqlQuery read = std::move(q).value();
        ASSERT_TRUE(read.next());
        const QSqlRecord fields = read.record();
        // The seventh column, index 6, is named after the kind's own location column, so its name
        // differs between a receipt and a return.
        EXPECT_EQ(fields.fieldName(6), kind->lineLocationColumn.toString());
        EXPECT_EQ(read.value(QStringLiteral("公司名")).toString(), QStringLiteral("红星批发"));
        EXPECT_DOUBLE_EQ(read.value(QStringLiteral("数量")).toDouble(), 20); // 2 盒 of 10 个
        EXPECT_EQ(read.value(6).toString(), QStringLiteral("二号库"));
        EXPECT_TRUE(fields.contains(QStringLiteral("保质期")));
        EXPECT_TRUE(fields.contains(QStringLiteral("生产日期")));
        EXPECT_FALSE(read.next());
        // The fixture clock is moved on before the next kind's document is numbered and saved.
        clock.advance(1);
    }
}
