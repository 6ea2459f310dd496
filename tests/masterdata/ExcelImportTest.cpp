/*
 * Tests the Excel import of master data from file to table. ImportWorkbook opens .xls or .xlsx
 * files and reads sheets by exact name. importRowsOf checks a sheet's columns against the kind,
 * drops blank rows and turns cells into text. importPartyRows stores the rows and reports counts,
 * refusals, cancellation and failure in an ImportSummary. The ExcelImport fixture grants the party
 * rights and writes throwaway workbooks through ImportWorkbooks, whose rowsOf turns a list of cell
 * rows into ImportRows. Further tests pin importCellText's number text, the sample workbooks'
 * titles and the right each party import needs.
 */
#include "masterdata/logic/ExcelImportRun.h"
#include "masterdata/logic/ImportWorkbook.h"

#include "ImportWorkbookFixture.h"
#include "MasterdataFixture.h"

#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "tests/support/RowsText.h"
#include "tests/support/XlsxFixture.h"

#include <QFile>

using namespace masterdata;

namespace {

// A row of the kind's columns: the name first (every party kind starts with it), one more column by name.
QVariantList partyRow(const ImportKindInfo &kind, const QVariant &name, const QString &column, const QVariant &value)
{
    // All cells start null, one per column of the kind, so any column not set reads as empty.
    QVariantList row(kind.columns.size());
    row[0] = name;
    // indexOf looks the column up by its display name, the same names the sheets use as titles.
    row[kind.indexOf(column)] = value;
    return row;
}

} // namespace

// Party imports check the operator's rights, so every test here starts with them granted;
// workbooks holds the files the tests write.
class ExcelImport : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        grantPartyRights();
    }
    ImportWorkbooks workbooks;
};

TEST_F(ExcelImport, PartiesInsertNewKeysAndPassOverTheRest)
{
    struct Case {
        ImportKind kind;
        const char *table, *keyColumn, *nameColumn, *phoneDisplay, *phoneColumn;
    };
    // The same rows go through each party kind. phoneDisplay is the sheet title and phoneColumn
    // the table column it lands in; the two differ for customers.
    const Case cases[] = {
        {ImportKind::Customers, "客户", "编码", "公司名", "电话", "负责人"},
        {ImportKind::Suppliers, "供应商", "编码", "公司名", "手机", "手机"},
        {ImportKind::Salesmen, "业务员", "客服代号", "业务员姓名", "手机", "手机"},
    };
    for (const Case &c : cases) {
        const ImportKindInfo &kind = importKind(c.kind);
        SCOPED_TRACE(kind.windowClass.toStdString());
        const QString table = QString::fromUtf8(c.table), key = QString::fromUtf8(c.keyColumn);
        const QString nameColumn = QString::fromUtf8(c.nameColumn), phone = QString::fromUtf8(c.phoneDisplay);
        // A row keyed YCZ, the shorthand of 已存在, is stored beforehand under an old name, so the
        // last sheet row meets an existing key.
        db.exec(QStringLiteral("insert into %1(%2,%3) values('YCZ','旧名')").arg(table, key, nameColumn));
        // Traced: " 张三商号 " becomes key ZSSH with its blanks trimmed; 张山商会 also gives ZSSH and
        // counts as existing; the nameless row counts as missing a name; the Latin name is used as
        // its own key; 已存在 meets YCZ. Of the 5 rows kept, that makes 2 inserted, 2 existing and 1
        // missing a name.
        const ImportRows rows = workbooks.rowsOf(
            c.kind, {partyRow(kind, QStringLiteral(" 张三商号 "), phone, 13800138000.0),
                     QVariantList(kind.columns.size()), // a blank row
                     partyRow(kind, QStringLiteral("张山商会"), phone, QStringLiteral("same shorthand")),
                     partyRow(kind, QVariant(), phone, QStringLiteral("02088886666")),
                     partyRow(kind, QStringLiteral("Li Ming 01"), phone, formulaCell(6901234567890.0)),
                     partyRow(kind, QStringLiteral("已存在"), phone, QStringLiteral("x"))});
        EXPECT_EQ(rows.rows.size(), 5); // the blank row is left out
        const ImportSummary summary = importPartyRows(db.data(), by, kind, rows);
        EXPECT_FALSE(summary.failure.has_value());
        EXPECT_EQ(summary.inserted, 2);
        EXPECT_EQ(summary.existing, 2);
        EXPECT_EQ(summary.missingName, 1);
        auto valueOf = [&](const QString &keyValue, const char *column) {
            return db
                .value(QStringLiteral("select %1 from %2 where %3=?").arg(QString::fromUtf8(column), table, key),
                       {keyValue})
                .toString();
        };
        EXPECT_EQ(valueOf(QStringLiteral("ZSSH"), c.nameColumn), QStringLiteral("张三商号"));
        // A phone read as a number comes back as plain digits, with no decimal point or exponent.
        EXPECT_EQ(valueOf(QStringLiteral("ZSSH"), c.phoneColumn), QStringLiteral("13800138000"));
        // A formula cell's stored number result is what gets imported.
        EXPECT_EQ(valueOf(QStringLiteral("Li Ming 01"), c.phoneColumn), QStringLiteral("6901234567890"));
        EXPECT_EQ(valueOf(QStringLiteral("YCZ"), c.nameColumn), QStringLiteral("旧名"));
        // The old YCZ row plus the two inserted.
        EXPECT_EQ(db.count(table), 3);
        if (c.kind == ImportKind::Customers) {
            // New customers carry 售价 in 性质, a column none of these rows set.
            EXPECT_EQ(valueOf(QStringLiteral("ZSSH"), "性质"), QStringLiteral("售价"));
        }
    }
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0); // imports write no log row
}

// Covers names already used in the kind's own table and names repeated within the sheet; the first
// data row is reported as row 2.
TEST_F(ExcelImport, ARowWhoseNameAPartyOfTheSideCarriesIsRefusedInWords)
{
    const struct {
        ImportKind kind, otherSide;
        const char *onFile, *earlierRow;
    } cases[] = {
        {ImportKind::Customers, ImportKind::Suppliers,
         "第2行: 客户名称[城东便利店]已被编码为 SHOP1 的客户使用，不能重名!",
         "第4行: 客户名称[新开店]与第3行相同，不能重名!"},
        {ImportKind::Suppliers, ImportKind::Customers,
         "第2行: 供应商名称[城东便利店]已被编码为 SHOP1 的供应商使用，不能重名!",
         "第4行: 供应商名称[新开店]与第3行相同，不能重名!"},
    };
    for (const auto &c : cases) {
        const ImportKindInfo &kind = importKind(c.kind);
        SCOPED_TRACE(kind.windowClass.toStdString());
        // Both tables are emptied because each case stores into one side and seeds the other.
        db.exec(QStringLiteral("delete from 客户"));
        db.exec(QStringLiteral("delete from 供应商"));
        // a code typed by hand, not the name's shorthand (CDBLD)
        db.exec(QStringLiteral("insert into %1(编码,公司名,联系人) values('SHOP1','城东便利店','原')").arg(kind.table));
        db.exec(
            QStringLiteral("insert into %1(编码,公司名) values('XC','西城超市')").arg(importKind(c.otherSide).table));
        // Row 2 meets SHOP1's name, row 3 is stored as XKD, row 4 repeats row 3's name, and row 5
        // is stored as XCCS despite the other side's 西城超市. Refusals leave the import running, so
        // failure stays empty.
        const ImportSummary summary = importPartyRows(
            db.data(), by, kind,
            workbooks.rowsOf(
                c.kind, {partyRow(kind, QStringLiteral("城东便利店"), QStringLiteral("联系人"), QStringLiteral("一")),
                         partyRow(kind, QStringLiteral("新开店"), QStringLiteral("联系人"), QStringLiteral("二")),
                         partyRow(kind, QStringLiteral("新开店"), QStringLiteral("联系人"), QStringLiteral("三")),
                         partyRow(kind, QStringLiteral("西城超市"), QStringLiteral("联系人"), QStringLiteral("四"))}));
        EXPECT_FALSE(summary.failure.has_value());
        EXPECT_EQ(summary.inserted, 2);
        EXPECT_EQ(summary.refused, (QStringList{QString::fromUtf8(c.onFile), QString::fromUtf8(c.earlierRow)}));
        // The summary's text carries the refusal lines.
        EXPECT_TRUE(summary.text(kind).contains(QString::fromUtf8(c.onFile)));
        // SHOP1 keeps its 联系人, and the stored 新开店 has the contact from its first row, 二.
        EXPECT_EQ(rowsText(db, QStringLiteral("select 编码,公司名,联系人 from %1 order by 编码").arg(kind.table)),
                  QStringLiteral("SHOP1/城东便利店/原 XCCS/西城超市/四 XKD/新开店/二"));
    }
}

// Each display name goes into its own cell with 值 appended, so the stored values show which table
// column every title lands in.
TEST_F(ExcelImport, CustomerColumnsLandUnderTheirUse)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QVariantList row;
    for (const QString &display : kind.displayNames())
        row << display + QStringLiteral("值");
    // The name cell is a formula; its text result is what gets stored, and it gives the key GSKH.
    row[0] = formulaCell(QStringLiteral("公式客户")); // a formula's stored text result
    const ImportSummary summary = importPartyRows(db.data(), by, kind, workbooks.rowsOf(ImportKind::Customers, {row}));
    ASSERT_EQ(summary.inserted, 1);
    // The expected text records the mapping: 地址 goes to 电话一, 传真 to 电话二, 电话 to 负责人, 手机 to 传真 and
    // 期初应收 to 所处街区.
    EXPECT_EQ(
        db.value(QStringLiteral("select 编码||'/'||公司名||'/'||电话一||'/'||电话二||'/'||负责人||'/'||传真||'/'||"
                                "所处街区 from 客户"))
            .toString(),
        QStringLiteral("GSKH/公式客户/地址值/传真值/电话值/手机值/期初应收值"));
}

TEST_F(ExcelImport, SheetsThatCannotBeImportedAreRefusedWithTheirMessage)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    struct Case {
        const char *name;
        QStringList titles;
        QList<QVariantList> rows;
        QString message;
    };
    // Two titles are fewer than the kind needs; a sheet with titles alone or with only blank cells
    // has nothing to import.
    const Case cases[] = {
        {"fewer columns",
         {QStringLiteral("公司名"), QStringLiteral("地址")},
         {{QStringLiteral("甲"), QStringLiteral("乙")}},
         QStringLiteral("你选择要导入的列数量和现在选择的excel表格文件列数不对称!")},
        {"titles only", kind.displayNames(), {}, QStringLiteral("当前无数据可导入!")},
        {"blank rows only", kind.displayNames(), {{QVariant(), QString()}}, QStringLiteral("当前无数据可导入!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportWorkbook workbook;
        ASSERT_TRUE(workbook.open(workbooks.write(QStringLiteral("sheet.xls"), c.titles, c.rows)).ok());
        Result<XlsTable> sheet = workbook.sheet(QStringLiteral("Sheet1"));
        ASSERT_TRUE(sheet.ok());
        Result<ImportRows> rows = importRowsOf(kind, *sheet);
        // Opening the file and reading the sheet both succeed; importRowsOf is where these sheets
        // are refused.
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message, c.message);
    }
    // Further columns are ignored.
    QStringList wide = kind.displayNames();
    wide << QStringLiteral("多余");
    ImportWorkbook workbook;
    ASSERT_TRUE(workbook.open(workbooks.write(QStringLiteral("wide.xls"), wide, {{QStringLiteral("甲")}})).ok());
    Result<ImportRows> rows = importRowsOf(kind, *workbook.sheet(QStringLiteral("Sheet1")));
    ASSERT_TRUE(rows.ok());
    // The extra column is cut, so each row has exactly the kind's columns.
    EXPECT_EQ(rows->rows.first().size(), kind.columns.size());
}

TEST_F(ExcelImport, ProtectedAndForeignFilesGiveAClearMessage)
{
    // A BIFF globals stream with a FILEPASS record marks the workbook as protected. It is stored
    // in a compound file under the stream name Workbook, as an .xls holds it.
    QByteArray globals;
    biff::appendRecord(globals, biff::kBof, biff::bofBody(biff::kGlobalsSubstream));
    biff::appendRecord(globals, biff::kFilePass, biff::Body().u16(1).u16(1).u16(1).zeros(48));
    biff::appendRecord(globals, biff::kEof, QByteArray());
    const QString protectedFile = workbooks.dir.filePath(QStringLiteral("protected.xls"));
    ASSERT_TRUE(compound_file::write(protectedFile, QStringLiteral("Workbook"), globals).ok());
    // Comma-separated text under an .xls name, which is not a workbook at all.
    const QString textFile = workbooks.dir.filePath(QStringLiteral("客户.xls"));
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("公司名,地址\n甲,乙\n");
    text.close();

    for (const auto &[file, reason] : {std::pair{protectedFile, QStringLiteral("该Excel文件设有密码保护")},
                                       std::pair{textFile, QStringLiteral("不是有效的Excel文件")}}) {
        SCOPED_TRACE(reason.toStdString());
        ImportWorkbook workbook;
        Result<void> opened = workbook.open(file);
        ASSERT_FALSE(opened.ok());
        // Both files give the same message; the detail, which starts with the reason, tells them
        // apart.
        EXPECT_EQ(opened.error().message, QStringLiteral("打开excel 表出错"));
        EXPECT_TRUE(opened.error().detail.startsWith(reason)) << opened.error().detail.toStdString();
        // A failed open leaves the workbook closed.
        EXPECT_FALSE(workbook.isOpen());
    }
}

TEST_F(ExcelImport, CancelKeepsTheRowsDoneAcrossBatches)
{
    const ImportKindInfo &kind = importKind(ImportKind::Suppliers);
    QList<QVariantList> sheet;
    for (int i = 0; i < 450; ++i)
        sheet << QVariantList{QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'))};
    const ImportRows rows = workbooks.rowsOf(ImportKind::Suppliers, sheet);
    int calls = 0;
    // The callback runs once per stored row with the rows done and the total, and returning false
    // cancels. Traced: the 250th call has done at 250, returns false and ends the import, and the
    // 250 rows already stored stay.
    const ImportSummary summary = importPartyRows(db.data(), by, kind, rows, [&calls](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 450);
        return done < 250; // the user cancels while row 250 is shown
    });
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.inserted, 250);
    EXPECT_EQ(calls, 250);
    EXPECT_EQ(db.count(QStringLiteral("供应商")), 250);
    // S0249 is the 250th row, the last one stored.
    EXPECT_EQ(db.count(QStringLiteral("供应商"), QStringLiteral("编码='S0249'")), 1);
}

TEST(ImportCellText, NumbersStayPlainDigits)
{
    struct Case {
        QVariant value;
        const char *text;
    };
    // Whole numbers, including long phones and barcodes, lose the decimal point. Other numbers
    // keep their shortest digits, strings are trimmed, and null gives empty text.
    const Case cases[] = {
        {13800138000.0, "13800138000"},
        {6901234567890.0, "6901234567890"},
        {42, "42"},
        {12.50, "12.5"},
        {0.1, "0.1"},
        {QStringLiteral(" 0755-1234 "), "0755-1234"},
        {QVariant(), ""},
        {-3.0, "-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(importCellText(c.value), QString::fromUtf8(c.text));
    }
}

TEST(SampleWorkbooks, CarryTheColumnsOfTheirImport)
{
    QTemporaryDir dir;
    // Each kind's sample is written, reopened through ImportWorkbook, and the titles of its first
    // sheet are compared with the kind's display names.
    for (ImportKind k : importKinds()) {
        const ImportKindInfo &kind = importKind(k);
        SCOPED_TRACE(kind.sampleWorkbook.toStdString());
        const QString file = dir.filePath(kind.sampleWorkbook);
        ASSERT_TRUE(writeSampleWorkbook(kind, file).ok());
        ImportWorkbook workbook;
        ASSERT_TRUE(workbook.open(file).ok());
        Result<XlsTable> sheet = workbook.sheet(workbook.sheetNames().first());
        ASSERT_TRUE(sheet.ok());
        EXPECT_EQ(sheet->columns, kind.displayNames());
    }
    // Pins the product titles in this exact order.
    EXPECT_EQ(importKind(ImportKind::Products).displayNames(),
              (QStringList{QStringLiteral("保质期"), QStringLiteral("条形码"), QStringLiteral("单位"),
                           QStringLiteral("规格"), QStringLiteral("供应商"), QStringLiteral("积分"),
                           QStringLiteral("进价"), QStringLiteral("批价"), QStringLiteral("品名"),
                           QStringLiteral("生产日期"), QStringLiteral("售价"), QStringLiteral("类别")}));
}

TEST_F(ExcelImport, SheetsAreFoundByTheirExactNameBlanksIncluded)
{
    // .xls: the writer trims sheet names, so the stored name is changed afterwards (same length in UTF-16)
    XlsWriter writer;
    // Written under a placeholder that the byte swap below turns into a name with blanks around
    // it.
    writer.addSheet(QStringLiteral("x客户x"), {QStringLiteral("公司名")});
    ASSERT_TRUE(writer.appendRow({QStringLiteral("带空格的表")}).ok());
    writer.addSheet(QStringLiteral("客户"), {QStringLiteral("公司名")});
    ASSERT_TRUE(writer.appendRow({QStringLiteral("另一张表")}).ok());
    // The raw UTF-16 bytes of a name, two per code unit, in the machine's byte order.
    const auto utf16 = [](const QString &text) {
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    QByteArray stream = writer.workbookStream();
    stream.replace(utf16(QStringLiteral("x客户x")), utf16(QStringLiteral(" 客户 ")));
    const QString xls = workbooks.dir.filePath(QStringLiteral("blanks.xls"));
    // The altered stream is packed as the Workbook stream of a compound file, as an .xls holds it.
    ASSERT_TRUE(compound_file::write(xls, QStringLiteral("Workbook"), stream).ok());

    const QString xlsx = workbooks.dir.filePath(QStringLiteral("blanks.xlsx"));
    // The .xlsx gets the same two sheets directly, since its parts carry the names as given.
    ASSERT_TRUE(xlsx_fixture::writeFile(
        xlsx, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                  {{QStringLiteral(" 客户 "),
                    xlsx_fixture::rowsXml({{QStringLiteral("公司名")}, {QStringLiteral("带空格的表")}})},
                   {QStringLiteral("客户"),
                    xlsx_fixture::rowsXml({{QStringLiteral("公司名")}, {QStringLiteral("另一张表")}})}}))));

    for (const QString &file : {xls, xlsx}) {
        SCOPED_TRACE(file.toStdString());
        ImportWorkbook workbook;
        ASSERT_TRUE(workbook.open(file).ok());
        // Names come back untrimmed and in sheet order.
        EXPECT_EQ(workbook.sheetNames(), (QStringList{QStringLiteral(" 客户 "), QStringLiteral("客户")}));
        for (const auto &[name, row] : {std::pair{QStringLiteral(" 客户 "), QStringLiteral("带空格的表")},
                                        std::pair{QStringLiteral("客户"), QStringLiteral("另一张表")}}) {
            Result<XlsTable> sheet = workbook.sheet(name);
            ASSERT_TRUE(sheet.ok()) << name.toStdString();
            ASSERT_EQ(sheet->rows.size(), 1);
            EXPECT_EQ(sheet->rows[0].at(0).toString(), row);
        }
        // A name with only the trailing blank matches neither sheet.
        EXPECT_FALSE(workbook.sheet(QStringLiteral("客户 ")).ok());
    }
}

TEST_F(ExcelImport, XlsxWorkbooksGiveTheSameRowsAsXls)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    // A numeric phone and a padded Latin name test number text and trimming in both readers.
    const QList<QVariantList> rows{partyRow(kind, QStringLiteral("华联超市"), QStringLiteral("电话"), 13800138000.0),
                                   partyRow(kind, QStringLiteral(" Metro "), QStringLiteral("期初应收"), 12.5)};
    ImportWorkbook xls, xlsx;
    ASSERT_TRUE(xls.open(workbooks.write(QStringLiteral("客户.xls"), kind.displayNames(), rows)).ok());
    ASSERT_TRUE(xlsx.open(workbooks.writeXlsx(QStringLiteral("客户.xlsx"), kind.displayNames(), rows)).ok());
    Result<ImportRows> fromXls = importRowsOf(kind, *xls.sheet(QStringLiteral("Sheet1")));
    Result<ImportRows> fromXlsx = importRowsOf(kind, *xlsx.sheet(QStringLiteral("Sheet1")));
    ASSERT_TRUE(fromXls.ok());
    ASSERT_TRUE(fromXlsx.ok());
    // Both formats yield equal rows, cell for cell.
    EXPECT_EQ(fromXlsx->rows, fromXls->rows);
    EXPECT_EQ(fromXlsx->rows[0].at(kind.indexOf(QStringLiteral("电话"))), QStringLiteral("13800138000"));
    EXPECT_EQ(fromXlsx->rows[1].at(0), QStringLiteral("Metro"));
    const ImportSummary summary = importPartyRows(db.data(), by, kind, *fromXlsx);
    EXPECT_EQ(summary.inserted, 2);
}

TEST_F(ExcelImport, AFailedRowLeavesTheCountOfTheRowsStored)
{
    // a row the table refuses at sheet row 230 of 260: the import stops there, the rows before it stay and the
    // count says exactly how many were stored, on either engine
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QList<QVariantList> sheet;
    for (int i = 0; i < 260; ++i)
        sheet << partyRow(kind, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("电话"),
                          QStringLiteral("1"));
    // The trigger aborts only the row keyed C0229, the 230th. The 229 rows before it stay stored
    // and are counted.
    db.exec(QStringLiteral("create temp trigger refuse_row before insert on 客户 when new.编码='C0229' "
                           "begin select raise(abort,'injected'); end"));
    const ImportSummary summary = importPartyRows(db.data(), by, kind, workbooks.rowsOf(ImportKind::Customers, sheet));
    ASSERT_TRUE(summary.failure.has_value());
    EXPECT_EQ(summary.inserted, 229);
    EXPECT_EQ(db.count(QStringLiteral("客户")), 229);
    // The summary text begins with the stored count.
    EXPECT_TRUE(summary.text(kind).startsWith(QStringLiteral("新增229条")));

    // the first row refused: nothing stored, nothing counted
    db.exec(QStringLiteral("drop trigger refuse_row"));
    db.exec(QStringLiteral("delete from 客户"));
    // Now the very first row, C0000, is refused.
    db.exec(QStringLiteral("create temp trigger refuse_row before insert on 客户 when new.编码='C0000' "
                           "begin select raise(abort,'injected'); end"));
    const ImportSummary first = importPartyRows(db.data(), by, kind, workbooks.rowsOf(ImportKind::Customers, sheet));
    EXPECT_EQ(first.inserted, 0);
    EXPECT_EQ(db.count(QStringLiteral("客户")), 0);
    db.exec(QStringLiteral("drop trigger refuse_row"));
}

TEST_F(ExcelImport, PartyImportsNeedTheRightOfTheirWindow)
{
    // Operator 002 is signed in; the customer and supplier imports below are refused for this
    // operator.
    loginAs(QStringLiteral("002"));
    for (const ImportKind k : {ImportKind::Customers, ImportKind::Suppliers}) {
        const ImportKindInfo &kind = importKind(k);
        SCOPED_TRACE(kind.windowClass.toStdString());
        const ImportSummary summary =
            importPartyRows(db.data(), by, kind, workbooks.rowsOf(k, {QVariantList{QStringLiteral("新客户")}}));
        ASSERT_TRUE(summary.failure.has_value());
        // The rights check refuses the import before any row is stored.
        EXPECT_EQ(summary.failure->message, QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
        EXPECT_EQ(summary.inserted, 0);
        EXPECT_EQ(db.count(kind.table), 0);
    }
    // the salesmen's window checks no right: any signed-in operator imports them
    const ImportKindInfo &salesmen = importKind(ImportKind::Salesmen);
    EXPECT_EQ(importPartyRows(db.data(), by, salesmen,
                              workbooks.rowsOf(ImportKind::Salesmen, {QVariantList{QStringLiteral("王五")}}))
                  .inserted,
              1);
}
