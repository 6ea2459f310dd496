/*
 * Tests exporting a DataGrid to an .xls file: the rule that names the written file, and a round
 * trip of 3000 rows read back with XlsReader after sorting, moving and hiding columns. It also
 * covers the refusal, cancel and write-failure paths, and the check that refuses an empty list.
 * ExportFixture loads a product table into an SqlListModel behind a grid and switches the global
 * logged-in operator. Scripted prompts and file dialogs supply queued answers and record what was
 * shown.
 */
#include "foundation/windows/lists/GridExport.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/workbooks/XlsReader.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Refusal prompt expected when the logged-in operator lacks the export right; it is compared
// literally.
const QString kNoRight = QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员");

// A logged-in operator "001" with or without the export right, and a list of a few thousand products.
class ExportFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Only 001 gets the export right; 002 is added without rights for the refusal case.
        db.addOperator(QStringLiteral("001"), QStringLiteral("张"), {QStringLiteral("导出数据到excel")});
        db.addOperator(QStringLiteral("002"), QStringLiteral("李"));
        // loginState() is shared by every test, so the current operator is saved here and put back
        // in TearDown.
        savedOperator = loginState().UserOrd;
        loginState().UserOrd = QStringLiteral("001");
        db.exec(QStringLiteral("create table 导出列表(编码 TEXT, 品名 TEXT, 数量 REAL, 金额 REAL, 审核标志 INTEGER)"));
        // Builds rows for i = 1..3000. The code is i padded to five digits. The name is null on
        // multiples of 4, else empty on multiples of 3, else 可口可乐(i mod 97)号. Quantity is null on
        // multiples of 5, the amount is i*1.005 and the flag is i mod 2. For i = 10: 00010,
        // 可口可乐10号, null, 10.05, 0.
        db.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 3000) "
            "insert into 导出列表 select printf('%05d', i), case when i % 4 = 0 then null when i % 3 = 0 then '' "
            "else '可口可乐' || (i % 97) || '号' end, case when i % 5 = 0 then null else i end, i * 1.005, i % 2 from "
            "n"));
        ASSERT_TRUE(
            model
                .load(db.data(),
                      QStringLiteral("select 编码,品名,数量,金额,审核标志,rowid as 内部号 from 导出列表 order by 编码"))
                .ok());
        // Marking these columns changes how they are written: the round-trip test expects amounts
        // rounded to two places and flags written as text.
        model.setMoneyColumns({QStringLiteral("金额")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        grid.setModel(&model);
    }
    void TearDown() override { loginState().UserOrd = savedOperator; }

    TestDatabase db;
    QTemporaryDir dir;
    SqlListModel model;
    DataGrid grid;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    QString savedOperator;
};

} // namespace

TEST(ExportFileName, XlsIsAppendedUnlessTheNameEndsInXls)
{
    // The suffix rule ignores case and needs no dot: 商品xls is kept, while .xlsx, .txt and .xl each
    // gain .xls.
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("/tmp/商品"), QStringLiteral("/tmp/商品.xls")},
        {QStringLiteral("/tmp/商品.xls"), QStringLiteral("/tmp/商品.xls")},
        {QStringLiteral("/tmp/商品.XLS"), QStringLiteral("/tmp/商品.XLS")},
        {QStringLiteral("/tmp/商品.xLs"), QStringLiteral("/tmp/商品.xLs")},
        {QStringLiteral("/tmp/商品xls"), QStringLiteral("/tmp/商品xls")},
        {QStringLiteral("/tmp/商品.xlsx"), QStringLiteral("/tmp/商品.xlsx.xls")},
        {QStringLiteral("/tmp/商品.txt"), QStringLiteral("/tmp/商品.txt.xls")},
        {QStringLiteral("/tmp/商品.xl"), QStringLiteral("/tmp/商品.xl.xls")},
    };
    for (const auto &[chosen, written] : cases) {
        SCOPED_TRACE(chosen.toStdString());
        EXPECT_EQ(xlsExportFileName(chosen), written);
    }
}

TEST_F(ExportFixture, EveryRowInTheShownOrderReadsBackCellForCell)
{
    grid.toggleSort(0);
    grid.toggleSort(0); // codes descending
    // the grid shows 审核标志 before 金额 and hides 内部号; the file follows what is shown
    grid.view()->horizontalHeader()->moveSection(4, 3);
    grid.view()->setColumnHidden(5, true);
    // The chosen name has no extension; opening 商品资料.xls below shows the suffix was added before
    // writing.
    dialogs.answers << dir.filePath(QStringLiteral("商品资料"));
    ExportGridToExcel(db.data(), QStringLiteral("商品资料.xls"), &grid);

    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("导出成功")});
    EXPECT_EQ(dialogs.proposed, QStringList{QStringLiteral("商品资料.xls")});
    EXPECT_TRUE(dialogs.filters.value(0).contains(QStringLiteral("*.xls")));
    EXPECT_EQ(grid.rowCount(), 3000);
    // The export is expected to leave all 3000 rows selected.
    EXPECT_EQ(grid.selectedRows().size(), 3000);

    XlsReader reader;
    ASSERT_TRUE(reader.open(dir.filePath(QStringLiteral("商品资料.xls"))).ok());
    Result<XlsTable> table = reader.readTable(0);
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table->columns, (QStringList{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("数量"),
                                           QStringLiteral("审核标志"), QStringLiteral("金额")}));
    ASSERT_EQ(table->rows.size(), 3000);
    for (int p = 0; p < 3000; ++p) {
        const int i = 3000 - p; // the number the row was made from
        const QVariantList &row = table->rows.at(p);
        QString name = QStringLiteral("可口可乐%1号").arg(i % 97);
        if (i % 4 == 0 || i % 3 == 0) name.clear();
        // Null and empty names both read back as an absent cell, hence isValid against
        // non-emptiness; null quantities likewise. The amount check rounds i*100.5 half up: for i
        // = 3, 301.5 becomes 302, so 3.02.
        const bool same = row.at(0).toString() == QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')) &&
                          row.at(1).toString() == name && row.at(1).isValid() == !name.isEmpty() &&
                          row.at(2).isValid() == (i % 5 != 0) && (i % 5 == 0 || row.at(2).toDouble() == i) &&
                          row.at(3).toString() == (i % 2 ? QStringLiteral("已审核") : QStringLiteral("未审核")) &&
                          qAbs(row.at(4).toDouble() - qRound(i * 100.5) / 100.0) < 1e-9 && row.size() == 5;
        // Stops at the first wrong row, so one failure is reported rather than thousands.
        if (!same) {
            ADD_FAILURE() << "row " << p << ": " << row.at(0).toString().toStdString() << " "
                          << row.at(1).toString().toStdString() << " " << row.at(3).toDouble();
            return;
        }
    }
}

TEST_F(ExportFixture, RefusedRightCancelAndFailedWrite)
{
    // Operator 002 has no export right: only the refusal prompt appears and no file dialog is
    // opened.
    loginState().UserOrd = QStringLiteral("002");
    ExportGridToExcel(db.data(), QStringLiteral("商品资料"), &grid);
    EXPECT_EQ(prompts.shown, QStringList{kNoRight});
    EXPECT_TRUE(dialogs.proposed.isEmpty());

    loginState().UserOrd = QStringLiteral("001");
    prompts.shown.clear();
    // No answer is queued for this call, so nothing is written and no prompt follows.
    ExportGridToExcel(db.data(), QStringLiteral("商品资料"), &grid); // the dialog is cancelled
    EXPECT_TRUE(prompts.shown.isEmpty());

    // The folder does not exist, so the write fails and exactly one prompt, the failure, is shown.
    dialogs.answers << dir.filePath(QStringLiteral("没有的文件夹/商品资料.xls"));
    ExportGridToExcel(db.data(), QStringLiteral("商品资料"), &grid);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("导出失败"))) << prompts.last().toStdString();
    EXPECT_FALSE(prompts.saw(QStringLiteral("导出成功")));
}

TEST_F(ExportFixture, CallersRefuseAnEmptyList)
{
    EXPECT_TRUE(gridHasRowsToExport(&grid));
    EXPECT_TRUE(prompts.shown.isEmpty());
    // Codes are digits, so no row matches x and the grid is left empty. gridHasRowsToExport then
    // returns false and shows its own prompt.
    ASSERT_TRUE(
        model.load(db.data(), QStringLiteral("select 编码 from 导出列表 where 编码 = ?"), {QStringLiteral("x")}).ok());
    EXPECT_FALSE(gridHasRowsToExport(&grid));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("当前无数据可导出!")});
}
