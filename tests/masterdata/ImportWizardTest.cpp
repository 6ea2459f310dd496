#include "masterdata/windows/ImportWindows.h"
#include "masterdata/windows/gyspum.h"
#include "masterdata/windows/khpump.h"

#include "ImportWorkbookFixture.h"
#include "MasterdataFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/ExternalPrograms.h"
#include "foundation/windows/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QTimer>

using namespace masterdata;

namespace {

template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

class ImportWizard : public MasterdataFixture {
  protected:
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    ImportWorkbooks workbooks;
};

TEST_F(ImportWizard, CustomersFromAChosenWorkbook)
{
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    QVariantList first(kind.columns.size()), second(kind.columns.size());
    first[0] = QStringLiteral("华联超市");
    first[kind.indexOf(QStringLiteral("电话"))] = 13800138000.0;
    second[0] = QStringLiteral("Metro");
    const QString good = workbooks.write(QStringLiteral("客户.xls"), kind.displayNames(), {first, second});
    const QString narrow =
        workbooks.write(QStringLiteral("narrow.xls"), {QStringLiteral("公司名")}, {{QStringLiteral("甲")}});

    Tfrm_khpump wizard(db.data());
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
    EXPECT_EQ(sheets->currentText(), QStringLiteral("Sheet1")); // the list shows the sheet the grid shows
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
    EXPECT_EQ(db.value(QStringLiteral("select 负责人 from 客户 where 编码='HLCS'")).toString(),
              QStringLiteral("13800138000"));
    EXPECT_EQ(db.count(QStringLiteral("客户"), QStringLiteral("编码='Metro'")), 1);
}

TEST_F(ImportWizard, CancelStopsBetweenRowsAndTheWizardStaysOpenMeanwhile)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 500; ++i)
        rows << QVariantList{QStringLiteral("S%1").arg(i)};
    files.answers << workbooks.write(QStringLiteral("供应商.xls"), importKind(ImportKind::Suppliers).displayNames(),
                                     rows);
    Tfrm_gyspum wizard(db.data());
    wizard.show();
    QList<int> finished;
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
    const int kept = db.count(QStringLiteral("供应商"));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 500);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("新增%1条").arg(kept)));
    EXPECT_EQ(finished, QList<int>{QDialog::Accepted});
}

TEST_F(ImportWizard, OpensTheSampleWorkbookOrSaysWhyNot)
{
    QTemporaryDir program;
    const QString previous = ProgramFolder();
    setProgramFolder(program.path() + QLatin1Char('/'));
    const ImportKindInfo &kind = importKind(ImportKind::Customers);
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("model")));
    ASSERT_TRUE(writeSampleWorkbook(kind, program.filePath(QStringLiteral("model/") + kind.sampleWorkbook)).ok());
    QList<QUrl> opened;
    bool desktopHasProgram = true;
    external_programs::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return desktopHasProgram;
    });
    {
        Tfrm_khpump wizard(db.data());
        auto *link = child<QLabel>(wizard, "Label3");
        emit link->linkActivated(QStringLiteral("model"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("model/客户资料导入模版.xls")));
        EXPECT_TRUE(prompts.shown.isEmpty());
        desktopHasProgram = false;
        emit link->linkActivated(QStringLiteral("model"));
        EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("没有找到可以打开Excel文件的程序")))
            << prompts.last().toStdString();
    }
    external_programs::setUrlOpener({});
    setProgramFolder(previous);
}

TEST_F(ImportWizard, ProductImportNeedsTheProductRight)
{
    registerMasterdataImportWindows();
    loginAs(QStringLiteral("002"));
    EXPECT_TRUE(openRegisteredWindow(QStringLiteral("Tfrm_spzlpump"), nullptr, db.data()));
    EXPECT_EQ(prompts.last(), QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
}
