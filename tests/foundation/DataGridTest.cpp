#include "foundation/windows/lists/DataGrid.h"
#include "foundation/logic/database/SqlListModel.h"
#include "tests/support/TestDatabase.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A list of five rows whose names sort differently in GBK (阿 北 王 张) than in Unicode (北 张 王 阿), and
// whose amounts sort differently as numbers than as text.
class GridFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("create table 测试列表(编码 TEXT, 名称 TEXT, 金额 REAL)"));
        db.exec(QStringLiteral("insert into 测试列表 values ('A1','张三',10), ('A2','阿里',9), ('A3','王五',100),"
                               "('A4','北京',2.5), ('A5',NULL,-1), ('A6','abc',0.125)"));
        ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 编码,名称,金额 from 测试列表 order by 编码")).ok());
        model.setMoneyColumns({QStringLiteral("金额")});
        grid.setModel(&model);
        grid.resize(600, 300);
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int p = 0; p < grid.rowCount(); ++p)
            out << grid.displayText(grid.rowAtPosition(p), c);
        return out;
    }
    void clickTitle(int c)
    {
        QHeaderView *header = grid.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
    }

    TestDatabase db;
    SqlListModel model;
    DataGrid grid;
};

// A user's drag of the right edge of a column title by `dx` pixels; gives the column's new width.
int dragColumnEdge(QHeaderView *header, int column, int dx)
{
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + dx / 2, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + dx, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
    return header->sectionSize(column);
}

} // namespace

TEST_F(GridFixture, TitleClicksSortFetchedRowsAndToggle)
{
    grid.show();
    // a row added after loading must not appear: sorting runs no new statement
    db.exec(QStringLiteral("insert into 测试列表 values ('A7','后来',5)"));

    clickTitle(1);
    EXPECT_EQ(grid.sortMarker(1), DataGrid::SortMarker::Down);
    EXPECT_EQ(column(1), (QStringList{QString(), QStringLiteral("abc"), QStringLiteral("阿里"), QStringLiteral("北京"),
                                      QStringLiteral("王五"), QStringLiteral("张三")}));
    clickTitle(1);
    EXPECT_EQ(grid.sortMarker(1), DataGrid::SortMarker::Up);
    EXPECT_EQ(column(1).first(), QStringLiteral("张三"));
    EXPECT_EQ(column(1).last(), QString());

    clickTitle(2);
    EXPECT_EQ(grid.sortMarker(1), DataGrid::SortMarker::None);
    EXPECT_EQ(grid.sortMarker(2), DataGrid::SortMarker::Down);
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("-1.00"), QStringLiteral("0.13"), QStringLiteral("2.50"),
                                      QStringLiteral("9.00"), QStringLiteral("10.00"), QStringLiteral("100.00")}));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(2);
    EXPECT_EQ(column(2).first(), QStringLiteral("100.00"));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.rowCount(), 6);
    // rows keep their source numbers whatever the order
    EXPECT_EQ(grid.value(grid.rowAtPosition(0), QStringLiteral("编码")).toString(), QStringLiteral("A3"));
}

TEST_F(GridFixture, SelectionIsByRowAndSurvivesSorting)
{
    grid.toggleSort(2); // amounts ascending: A5 A6 A4 A2 A1 A3
    QItemSelectionModel *selection = grid.view()->selectionModel();
    const QAbstractItemModel *shown = grid.view()->model();
    selection->select(shown->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(shown->index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{2, 4})); // source rows of A3 and A5
    grid.selectRow(1);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1}));
    grid.selectAll();
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(GridFixture, FootersSumCountAndFollowTheirColumns)
{
    grid.setFooter(QStringLiteral("编码"), DataGrid::FooterKind::Text, QStringLiteral("合计"));
    grid.setFooter(QStringLiteral("名称"), DataGrid::FooterKind::Count);
    grid.setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    EXPECT_EQ(grid.footerText(QStringLiteral("编码")), QStringLiteral("合计"));
    EXPECT_EQ(grid.footerText(QStringLiteral("名称")), QStringLiteral("6"));
    EXPECT_EQ(grid.footerText(QStringLiteral("金额")), QStringLiteral("120.63"));

    grid.show();
    QHeaderView *header = grid.view()->horizontalHeader();
    const auto titleRect = [&](int c) {
        // the part of the title the header shows
        const QPoint at = header->viewport()->mapTo(&grid, QPoint(header->sectionViewportPosition(c), 0));
        const QPoint visible = header->viewport()->mapTo(&grid, QPoint(0, 0));
        return QRect(at.x(), 0, header->sectionSize(c), 1)
            .intersected(QRect(visible.x(), 0, header->viewport()->width(), 1));
    };
    const auto expectUnder = [&](const QString &title) {
        const int c = grid.columnOf(title);
        const QRect footer = grid.footerRect(title);
        EXPECT_EQ(footer.left(), titleRect(c).left()) << title.toStdString();
        EXPECT_EQ(footer.width(), titleRect(c).width()) << title.toStdString();
        EXPECT_GT(footer.top(), grid.view()->geometry().bottom() - 1);
    };
    expectUnder(QStringLiteral("金额"));
    header->resizeSection(0, 230);
    header->resizeSection(1, 260);
    expectUnder(QStringLiteral("名称"));
    expectUnder(QStringLiteral("金额"));
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    expectUnder(QStringLiteral("金额"));

    db.exec(QStringLiteral("delete from 测试列表 where 编码='A3'"));
    ASSERT_TRUE(model.reload(db.data()).ok());
    EXPECT_EQ(grid.footerText(QStringLiteral("名称")), QStringLiteral("5"));
    EXPECT_EQ(grid.footerText(QStringLiteral("金额")), QStringLiteral("20.63"));
}

TEST(DataGridLongList, OpensWithoutFetchingEveryRowYetFootersCoverAll)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 大列表(序号 INTEGER, 金额 REAL)"));
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 5000) "
                           "insert into 大列表 select i, i * 0.5 from n"));
    SqlListModel model;
    ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 序号,金额 from 大列表 where 序号 > ?"), {0}).ok());
    DataGrid grid;
    grid.setModel(&model);
    grid.setFooter(QStringLiteral("序号"), DataGrid::FooterKind::Count);
    grid.setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    EXPECT_LT(grid.rowCount(), 5000);
    EXPECT_EQ(grid.footerText(QStringLiteral("序号")), QStringLiteral("5000"));
    EXPECT_EQ(grid.footerText(QStringLiteral("金额")), QStringLiteral("6251250.00"));
    grid.fetchAll();
    EXPECT_EQ(grid.rowCount(), 5000);
    grid.toggleSort(0);
    grid.toggleSort(0);
    EXPECT_EQ(grid.value(grid.rowAtPosition(0), QStringLiteral("序号")).toInt(), 5000);
}

TEST(DataGridLongList, TitleClicksSortTheWholeListNotTheRowsFetched)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 大列表(序号 INTEGER, 名称 TEXT)"));
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 5000) "
                           "insert into 大列表 select i, case when i = 4321 then '阿' else '张' || i end from n"));
    SqlListModel model;
    ASSERT_TRUE(
        model.load(db.data(), QStringLiteral("select 序号,名称 from 大列表 where 序号 > ? order by 序号"), {0}));
    DataGrid grid;
    grid.setModel(&model);
    grid.setFooter(QStringLiteral("序号"), DataGrid::FooterKind::Count);
    const auto first = [&](const char *column) {
        return grid.value(grid.rowAtPosition(0), QString::fromUtf8(column)).toString();
    };

    grid.toggleSort(0);
    grid.toggleSort(0);
    EXPECT_EQ(first("序号"), QStringLiteral("5000"));
    EXPECT_LT(grid.rowCount(), 5000); // read again in order, not fetched whole
    grid.toggleSort(1);
    EXPECT_EQ(first("名称"), QStringLiteral("阿")); // GBK order: 阿 before 张
    EXPECT_EQ(grid.sortMarker(1), DataGrid::SortMarker::Down);

    // a reload keeps the order, and the rows fetched later follow it
    db.exec(QStringLiteral("insert into 大列表 values(6000, '啊')"));
    ASSERT_TRUE(model.reload(db.data()));
    EXPECT_EQ(first("名称"), QStringLiteral("啊"));
    EXPECT_EQ(grid.value(grid.rowAtPosition(1), QStringLiteral("名称")).toString(), QStringLiteral("阿"));
    EXPECT_EQ(grid.footerText(QStringLiteral("序号")), QStringLiteral("5001"));
    grid.fetchAll();
    EXPECT_EQ(grid.rowCount(), 5001);
    EXPECT_EQ(grid.value(grid.rowAtPosition(5000), QStringLiteral("名称")).toString(), QStringLiteral("张999"));

    // a sort column comes from the list's own columns only
    EXPECT_FALSE(model.sortBy(QStringLiteral("序号\" desc, (select 1) --"), Qt::AscendingOrder));
    EXPECT_EQ(first("名称"), QStringLiteral("啊"));
}

TEST(DataGridColumns, SizeToContentTheWidestTextTakesTheRestAndDraggedWidthsStay)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 客户表(编码 TEXT, 电话 TEXT, 地址 TEXT, 金额 REAL)"));
    db.exec(
        QStringLiteral("insert into 客户表 values ('K1','0571-88886666','浙江省杭州市西湖区文三路一百号东方大厦十二楼',"
                       "12.5), ('K2','','北京',3)"));
    SqlListModel model;
    ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 编码,电话,地址,金额 from 客户表")));
    QWidget window;
    window.setObjectName(QStringLiteral("列宽测试窗口"));
    auto *grid = new DataGrid(&window);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setModel(&model);
    grid->resize(900, 300);
    window.show();
    QHeaderView *header = grid->view()->horizontalHeader();
    const QFontMetrics metrics(grid->view()->font());
    // a phone number and an address show whole; the code column stays narrow
    EXPECT_GE(header->sectionSize(1), metrics.horizontalAdvance(QStringLiteral("0571-88886666")));
    EXPECT_GE(header->sectionSize(2),
              metrics.horizontalAdvance(QStringLiteral("浙江省杭州市西湖区文三路一百号东方大厦十二楼")));
    EXPECT_LT(header->sectionSize(0), header->sectionSize(1));
    // the address, the widest text, takes the width left over: no empty band at the right
    EXPECT_EQ(header->length(), grid->view()->viewport()->width());
    EXPECT_GT(header->sectionSize(2), header->sectionSize(1));

    // a width the user dragged stays through reloads and in the next grid of the same window
    const int dragged = dragColumnEdge(header, 1, -30);
    ASSERT_EQ(dragged, header->sectionSize(1));
    ASSERT_TRUE(model.reload(db.data()));
    EXPECT_EQ(header->sectionSize(1), dragged);
    auto *again = new DataGrid(&window);
    again->setObjectName(QStringLiteral("grid1"));
    again->setModel(&model);
    again->show();
    EXPECT_EQ(again->view()->horizontalHeader()->sectionSize(1), dragged);
}

// A column the program hides or sizes is no drag of the user's: the next column of that title, in this grid or the
// next one of the window, is fitted to its texts.
TEST(DataGridColumns, OnlyTheUsersOwnDragIsRemembered)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 条码表(编码 TEXT, 条码 TEXT, 备注 TEXT)"));
    db.exec(QStringLiteral("insert into 条码表 values ('K1','6901234567892','6901234567892')"));
    SqlListModel model;
    QWidget window;
    window.setObjectName(QStringLiteral("隐藏列窗口"));
    auto *grid = new DataGrid(&window);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setModel(&model);
    grid->resize(900, 300);
    window.show();
    const int barcodeWidth = QFontMetrics(grid->view()->font()).horizontalAdvance(QStringLiteral("6901234567892"));
    // the first list hides its 条形码 and sets 编码 narrow; the next one shows 条形码 under that title
    ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 编码,条码,备注 as 条形码 from 条码表")));
    grid->view()->setColumnHidden(2, true);
    grid->view()->horizontalHeader()->resizeSection(0, 41);
    ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 条码 as 条形码,编码 from 条码表")));
    EXPECT_GE(grid->view()->horizontalHeader()->sectionSize(0), barcodeWidth);
    auto *next = new DataGrid(&window);
    next->setObjectName(QStringLiteral("grid1"));
    next->setModel(&model);
    next->show();
    EXPECT_GE(next->view()->horizontalHeader()->sectionSize(0), barcodeWidth);
    EXPECT_GT(next->view()->horizontalHeader()->sectionSize(1), 41);
}

TEST(DataGridColumns, AColumnIsAtLeastAsWideAsItsTotal)
{
    // many small amounts: every cell is narrow, their total is not
    TestDatabase db;
    db.exec(QStringLiteral("create table 库存表(编码 TEXT, 金额 REAL)"));
    for (int i = 0; i < 40; ++i)
        db.exec(QStringLiteral("insert into 库存表 values (?, 297.95)"), {QStringLiteral("K%1").arg(i)});
    SqlListModel model;
    ASSERT_TRUE(model.load(db.data(), QStringLiteral("select 编码,金额 from 库存表")));
    model.setMoneyColumns({QStringLiteral("金额")});
    QWidget window;
    window.setObjectName(QStringLiteral("合计列宽窗口"));
    auto *grid = new DataGrid(&window);
    grid->setModel(&model);
    grid->setFooter(QStringLiteral("金额"), DataGrid::FooterKind::Sum);
    grid->resize(900, 300);
    window.show();
    ASSERT_EQ(grid->footerText(QStringLiteral("金额")), QStringLiteral("11918.00"));
    const int width = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("11918.00"));
    // the footer cell shows the whole total inside its 4-pixel margins
    EXPECT_GE(grid->footerRect(QStringLiteral("金额")).width() - 8, width);
}
