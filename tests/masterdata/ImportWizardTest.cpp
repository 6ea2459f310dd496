/*
 * Drives the customer and supplier import wizards through their three pages with scripted file
 * choices and prompts, then checks what each page shows and what reaches the database. Workbooks
 * are built in a temporary directory, and a file name must be queued in files.answers before the
 * button that asks for a file is clicked. Control moves page 0 (columns) to page 1 (workbook) to
 * page 2 (preview). The back, next and cancel buttons are Button5/6/7, Button9/10/11 and
 * Button14/13/12 on those pages, and Button8 opens a workbook. The text the wizard last showed is
 * read from prompts.
 */
#include "masterdata/windows/CustomerImportForm.h"
#include "masterdata/windows/ImportWindows.h"
#include "masterdata/windows/SupplierImportForm.h"

#include "ImportWorkbookFixture.h"
#include "MasterdataFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/ContainedWorkbook.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/ExternalPrograms.h"
#include "foundation/windows/main/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>

using namespace masterdata;

namespace {

// Looks a child up by type and object name; a missing one records a failure that carries the name,
// and the null pointer is still handed back.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// The fixture's rights are widened so that the customer and supplier windows open for operator
// 001.
class ImportWizard : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        grantPartyRights();
    }
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    // Owns the temporary directory, so every written workbook lasts exactly as long as the test.
    ImportWorkbooks workbooks;
};

TEST_F(ImportWizard, CustomersFromAChosenWorkbook)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QVariantList first(kind.columns.size()), second(kind.columns.size());
    first[0] = QStringLiteral("华联超市");
    // The phone is stored as a double, so the preview and the saved text must show it without a
    // decimal point or exponent.
    first[kind.indexOf(QStringLiteral("电话"))] = 13800138000.0;
    second[0] = QStringLiteral("Metro");
    const QString good = workbooks.write(QStringLiteral("客户.xls"), kind.displayNames(), {first, second});
    // A single column against the kind's full column list, to trigger the column-count mismatch.
    const QString narrow =
        workbooks.write(QStringLiteral("narrow.xls"), {QStringLiteral("公司名")}, {{QStringLiteral("甲")}});

    CustomerImportForm wizard(db.data());
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("客户数据导入"));
    EXPECT_EQ(child<QLabel>(wizard, "Label1")->text(), QStringLiteral("<客户资料>表的全部列"));
    EXPECT_EQ(child<QListWidget>(wizard, "ListBox2")->count(), kind.columns.size());
    EXPECT_FALSE(child<QAbstractButton>(wizard, "Button2")->isEnabled());
    child<QAbstractButton>(wizard, "Button6")->click();
    EXPECT_EQ(wizard.currentPage(), 1);

    // A sheet with too few columns sends the user back to the columns.
    files.answers << narrow;
    child<QAbstractButton>(wizard, "Button8")->click();
    child<QAbstractButton>(wizard, "Button10")->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("你选择要导入的列数量和现在选择的excel表格文件列数不对称!"));
    EXPECT_EQ(wizard.currentPage(), 0);

    child<QAbstractButton>(wizard, "Button6")->click();
    files.answers << good;
    child<QAbstractButton>(wizard, "Button8")->click();
    EXPECT_EQ(files.filters.last(), QStringLiteral("Excel(*.xls *.xlsx)"));
    auto *sheets = child<QComboBox>(wizard, "ComboBox1");
    EXPECT_EQ(sheets->count(), 1);
    // The combo has no selection, yet the chosen sheet name is already set, in brackets, from the
    // first sheet.
    EXPECT_EQ(sheets->currentIndex(), -1); // no sheet chosen yet; the grid shows the first
    EXPECT_EQ(wizard.ImportSheetName, QStringLiteral("[Sheet1]"));
    EXPECT_EQ(child<DataGrid>(wizard, "DBGrid1")->rowCount(), 2);
    child<QAbstractButton>(wizard, "Button10")->click();
    ASSERT_EQ(wizard.currentPage(), 2);
    auto *preview = child<DataGrid>(wizard, "DBGrid2");
    EXPECT_EQ(preview->rowCount(), 2);
    EXPECT_EQ(preview->value(0, QStringLiteral("电话")).toString(), QStringLiteral("13800138000"));

    child<QAbstractButton>(wizard, "Button13")->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("导入成功!"))) << prompts.last().toStdString();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // The row for 华联超市 is looked up by the code HLCS, and its 负责人 column holds the phone value.
    EXPECT_EQ(db.value(QStringLiteral("select 负责人 from 客户 where 编码='HLCS'")).toString(),
              QStringLiteral("13800138000"));
    EXPECT_EQ(db.count(QStringLiteral("客户"), QStringLiteral("编码='Metro'")), 1);
}

// Five hundred rows make the import long enough that a queued timer runs between rows.
TEST_F(ImportWizard, CancelStopsBetweenRowsAndTheWizardStaysOpenMeanwhile)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 500; ++i)
        rows << QVariantList{QStringLiteral("S%1").arg(i)};
    files.answers << workbooks.write(QStringLiteral("供应商.xls"), importKind(ImportKind::Suppliers).displayNames(),
                                     rows);
    SupplierImportForm wizard(db.data());
    wizard.show();
    QList<int> finished;
    // Records every finished signal, so the test can show that the reject during the import
    // produced no second result.
    QObject::connect(&wizard, &QDialog::finished, [&finished](int result) { finished << result; });
    child<QAbstractButton>(wizard, "Button6")->click();
    child<QAbstractButton>(wizard, "Button8")->click();
    child<QAbstractButton>(wizard, "Button10")->click();
    // While the import runs the wizard refuses to close; the user then cancels the progress.
    QTimer::singleShot(0, &wizard, [&wizard] {
        wizard.reject();
        wizard.findChild<QProgressDialog *>(QStringLiteral("ImportProgress"))->cancel();
    });
    child<QAbstractButton>(wizard, "Button13")->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("导入已取消"))) << prompts.last().toStdString();
    // Rows written before the cancel stay, so the count lies strictly between none and all, and
    // the prompt must report that same number.
    const int kept = db.count(QStringLiteral("供应商"));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 500);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("新增%1条").arg(kept)));
    EXPECT_EQ(finished, QList<int>{QDialog::Accepted});
}

TEST_F(ImportWizard, OpensTheSampleWorkbookOrSaysWhyNot)
{
    // The program folder is global, so it is pointed at a temporary directory here and restored at
    // the end.
    QTemporaryDir program;
    const QString previous = ProgramFolder();
    setProgramFolder(program.path() + QLatin1Char('/'));
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("model")));
    ASSERT_TRUE(writeSampleWorkbook(kind, program.filePath(QStringLiteral("model/") + kind.sampleWorkbook)).ok());
    QList<QUrl> opened;
    bool desktopHasProgram = true;
    // Replaces the desktop URL opener with a recorder whose return value says whether a program
    // handled the file.
    external_programs::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return desktopHasProgram;
    });
    {
        CustomerImportForm wizard(db.data());
        auto *link = child<QLabel>(wizard, "Label3");
        emit link->linkActivated(QStringLiteral("model"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("model/客户资料导入模版.xls")));
        EXPECT_TRUE(prompts.shown.isEmpty());
        desktopHasProgram = false;
        // The second activation is refused by the opener, so the wizard must explain that no
        // program was found.
        emit link->linkActivated(QStringLiteral("model"));
        EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("没有找到可以打开Excel文件的程序")))
            << prompts.last().toStdString();
    }
    external_programs::setUrlOpener({});
    setProgramFolder(previous);
}

TEST_F(ImportWizard, ProductImportNeedsTheProductRight)
{
    // Operator 002 was added without rights, so opening the product import window by its
    // registered name ends in the refusal prompt.
    registerMasterdataImportWindows();
    loginAs(QStringLiteral("002"));
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("Tfrm_spzlpump"), nullptr, db.data()));
    EXPECT_EQ(prompts.last(), QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
}

// Each bad file is opened after a good workbook reached the preview; the failure must clear the
// sheets, both grids and the sheet name.
TEST_F(ImportWizard, AFailedOpenLeavesNothingOfThePreviousWorkbookToImport)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QList<QVariantList> rows;
    for (int i = 0; i < 50; ++i) {
        QVariantList row(kind.columns.size());
        row[0] = QStringLiteral("客户%1").arg(i);
        rows << row;
    }
    const QString good = workbooks.write(QStringLiteral("客户.xls"), kind.displayNames(), rows);
    QByteArray globals;
    // A globals substream holding a FILEPASS record is what marks the workbook as password
    // protected.
    biff::appendRecord(globals, biff::kBof, biff::bofBody(biff::kGlobalsSubstream));
    biff::appendRecord(globals, biff::kFilePass, biff::Body().u16(1).u16(1).u16(1).zeros(48));
    biff::appendRecord(globals, biff::kEof, QByteArray());
    const QString protectedFile = workbooks.dir.filePath(QStringLiteral("protected.xls"));
    // Stored as the Workbook stream of a compound file, the container a real .xls uses.
    ASSERT_TRUE(compound_file::write(protectedFile, QStringLiteral("Workbook"), globals).ok());
    const QString textFile = workbooks.dir.filePath(QStringLiteral("text.xlsx"));
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Plain text behind an .xlsx name, so the file is not a workbook at all.
    text.write("公司名\n甲\n");
    text.close();
    // a real workbook whose last byte was lost: its parser refuses it with a code of its own
    const QString cutFile = workbooks.dir.filePath(QStringLiteral("cut.xls"));
    ASSERT_TRUE(QFile::copy(good, cutFile));
    ASSERT_TRUE(QFile::resize(cutFile, QFileInfo(cutFile).size() - 1));

    struct Case {
        const char *name;
        QString file;
        bool readerCrashes;
        QString reason;
    };
    const Case cases[] = {
        {"password", protectedFile, false, QStringLiteral("该Excel文件设有密码保护")},
        {"no workbook", textFile, false, QStringLiteral("不是有效的Excel文件")},
        {"the reader crashes on it", good, true, QStringLiteral("读取Excel文件时出错,文件可能已损坏")},
        {"damaged", cutFile, false, QStringLiteral("读取Excel文件失败")},
    };
    // Kept so the crash case can put the real reader back right after its open.
    const contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomerImportForm wizard(db.data());
        wizard.show();
        child<QAbstractButton>(wizard, "Button6")->click();
        files.answers << good;
        child<QAbstractButton>(wizard, "Button8")->click();
        child<QAbstractButton>(wizard, "Button10")->click(); // the preview holds the first workbook's rows
        ASSERT_EQ(wizard.currentPage(), 2);
        // Returns to page 1 with the first workbook's rows still loaded.
        child<QAbstractButton>(wizard, "Button14")->click();

        // A shell that kills itself with SIGSEGV stands in for the reader, so the open meets a
        // crashed process.
        if (c.readerCrashes)
            contained_workbook::setReaderCommand(
                {QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$"), QStringLiteral("sh")}});
        files.answers << c.file;
        child<QAbstractButton>(wizard, "Button8")->click();
        // Restored before any check, so a failing expectation cannot leave the crashing reader in
        // place for later cases.
        contained_workbook::setReaderCommand(reader);
        EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("打开excel 表出错\n\n") + c.reason))
            << prompts.last().toStdString();
        // our words and the file alone: no code and no name of the parser or its program
        EXPECT_FALSE(QString(prompts.last())
                         .remove(c.file)
                         .contains(QRegularExpression(QStringLiteral("[0-9]|freexl|reader"),
                                                      QRegularExpression::CaseInsensitiveOption)))
            << prompts.last().toStdString();
        EXPECT_EQ(child<QComboBox>(wizard, "ComboBox1")->count(), 0);
        EXPECT_EQ(child<DataGrid>(wizard, "DBGrid1")->rowCount(), 0);
        EXPECT_EQ(child<DataGrid>(wizard, "DBGrid2")->rowCount(), 0);
        EXPECT_TRUE(wizard.ImportSheetName.isEmpty());
        // With nothing loaded, next is refused and the wizard stays on page 1.
        child<QAbstractButton>(wizard, "Button10")->click();
        EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导入!"));
        EXPECT_EQ(wizard.currentPage(), 1);
        // The page 2 button is clicked while page 1 shows, to prove the import itself checks for
        // data.
        child<QAbstractButton>(wizard, "Button13")->click(); // even reached by other means, nothing is imported
        EXPECT_EQ(prompts.last(), QStringLiteral("当前无数据可导入!"));
        EXPECT_EQ(db.count(QStringLiteral("客户")), 0);
    }
}

TEST_F(ImportWizard, BackNextAndCancelStayInTheirPlacesOnEveryPage)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QVariantList row(kind.columns.size());
    row[0] = QStringLiteral("华联超市");
    // An .xlsx workbook here, so its sheet list is checked too; the combo shows the name without
    // brackets.
    files.answers << workbooks.writeXlsx(QStringLiteral("客户.xlsx"), kind.displayNames(), {row});
    CustomerImportForm wizard(db.data());
    wizard.show();
    // Per page, in screen order: back, next, cancel.
    const char *buttons[3][3] = {
        {"Button5", "Button6", "Button7"}, {"Button9", "Button10", "Button11"}, {"Button14", "Button13", "Button12"}};
    QList<QRect> places[3];
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(wizard.currentPage(), page);
        // Lets the new page lay out before button positions are read.
        QCoreApplication::processEvents();
        for (const char *name : buttons[page]) {
            auto *button = child<QPushButton>(wizard, name);
            ASSERT_TRUE(button->isVisible());
            // Positions are taken in the wizard's own coordinates, so rectangles from different
            // pages compare directly.
            places[page] << QRect(button->mapTo(&wizard, QPoint(0, 0)), button->size());
        }
        // Advances to the next page after its buttons are measured; page 2 is the last and needs
        // no click.
        if (page == 0) child<QAbstractButton>(wizard, "Button6")->click();
        if (page == 1) {
            child<QAbstractButton>(wizard, "Button8")->click();
            EXPECT_EQ(child<QComboBox>(wizard, "ComboBox1")->itemText(0), QStringLiteral("Sheet1"));
            child<QAbstractButton>(wizard, "Button10")->click();
        }
    }
    // Each page must put its three buttons in exactly the rectangles of page 0.
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
    // Back, next and cancel run left to right without overlapping.
    EXPECT_LT(places[0][0].right(), places[0][1].left());
    EXPECT_LT(places[0][1].right(), places[0][2].left());
}
