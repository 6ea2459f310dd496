// Products on a large account set: each measurement beside the bare SQL of the same work in the same run, on SQLite
// or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "masterdata/logic/CategoryStore.h"
#include "masterdata/logic/ProductListModel.h"
#include "masterdata/logic/ProductListQuery.h"
#include "masterdata/logic/ProductRecord.h"
#include "masterdata/logic/ProductStore.h"
#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/ProductListForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/settings/ComboLists.h"
#include "foundation/logic/text/Money.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Index 0: 100 products, 1: 100,000 products, 2: 1,000 products; all in 20 locations, each made on first use.
template <int Which> struct ProductSet : BenchSet {};

template <int Which> BenchSet &productSet(int products)
{
    LargeSetSize size;
    size.products = products;
    return benchSet<ProductSet<Which>>(size);
}

// The search's growth: 10,000, 100,000 and 1,000,000 products in one location.
template <int Which> BenchSet &growthSet(int products)
{
    LargeSetSize size;
    size.products = products;
    size.locations = 1;
    size.customers = 10;
    size.suppliers = 10;
    return benchSet<ProductSet<Which>>(size);
}

BenchSet &searchSet(int products)
{
    if (products <= 10000) return growthSet<10>(10000);
    if (products <= 100000) return growthSet<11>(100000);
    return growthSet<12>(1000000);
}

BenchSet &accountSet(int which)
{
    if (which == 0) return productSet<0>(100);
    if (which == 2) return productSet<2>(1000);
    return productSet<1>(100000);
}

bool onServer()
{
    return benchOptions().server;
}

ProductRecord sampleProduct()
{
    ProductRecord p;
    p.category = QStringLiteral("B25");
    p.shorthand = QStringLiteral("KSFLC500ml");
    p.name = QStringLiteral("康师傅绿茶500ml");
    p.unitText = QStringLiteral("瓶*24");
    p.unitNames = QStringLiteral("箱瓶");
    p.spec = QStringLiteral("1箱*24瓶");
    p.largeUnit = QStringLiteral("箱");
    p.packSize = 24;
    p.retailPrice = 3;
    return p;
}

// 新增 of one product with its 库存 row and its row in every location, its log row, one transaction; on a fresh copy
// of the 100,000-product set at every run.
void BM_CreateProduct(benchmark::State &state)
{
    BenchSet &set = benchCopy(accountSet(1));
    const ProductRecord product = sampleProduct();
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    ServerCpu cpu(state, *set.data);
    for (auto _ : state)
        if (Result<QString> code = createProduct(*set.data, by, product); !code)
            state.SkipWithError(qPrintable(code.error().detail));
}

// The same rows by the statements a careful engineer writes, prepared once: the right, the locations with their
// stock tables in one read of the catalogue, the next number, the code's test, the product with every column the
// editor writes, its 库存 row, a row in each location's table and the log row.
void BM_CreateProduct_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(accountSet(1));
    BareDb &db = *set.bare;
    const ProductRecord p = sampleProduct();
    QStringList columns = {
        QStringLiteral("类别"),     QStringLiteral("条码"),   QStringLiteral("品名"),   QStringLiteral("单位"),
        QStringLiteral("供应商"),   QStringLiteral("公司名"), QStringLiteral("淘汰否"), QStringLiteral("柜组"),
        QStringLiteral("备注"),     QStringLiteral("大包装"), QStringLiteral("换算数"), QStringLiteral("保质期"),
        QStringLiteral("生产日期"), QStringLiteral("进价"),   QStringLiteral("批价"),   QStringLiteral("售价"),
        QStringLiteral("上限"),     QStringLiteral("下限"),   QStringLiteral("积分"),   QStringLiteral("小包装")};
    columns += priceLevelColumns();
    QVariantList values = {p.category,     p.shorthand,          p.name,           p.unitText,      p.supplierCode,
                           p.supplierName, QStringLiteral("否"), p.spec,           p.barcode,       p.largeUnit,
                           p.unitNames,    p.shelfLife,          p.productionDate, p.purchasePrice, p.wholesalePrice,
                           p.retailPrice,  p.upperLimit,         p.lowerLimit,     p.points,        p.packSize};
    for (double price : p.prices)
        values << price;
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 增加管理商品='1'"));
    BareStatement locations =
        db.prepare(db.isServer() ? QStringLiteral("select h.货位名称,t.tablename from 货位 h left join pg_tables t on "
                                                  "t.tablename=h.货位名称")
                                 : QStringLiteral("select h.货位名称,t.name from 货位 h left join sqlite_master t on "
                                                  "t.type='table' and t.name=h.货位名称"));
    BareStatement highest = db.prepare(set.data->dialect().highestNumberEver(QStringLiteral("商品")));
    BareStatement taken = db.prepare(QStringLiteral("select 1 from 商品 where 编码=?"));
    BareStatement product =
        db.prepare(QStringLiteral("insert into 商品(autoid,编码,%1) values(?,?%2)")
                       .arg(columns.join(QLatin1Char(',')), QStringLiteral(",?").repeated(columns.size())));
    BareStatement total = db.prepare(
        QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) values('库存',?,0,0,?,0,'0')"));
    QHash<QByteArray, BareStatement *> rows;
    std::vector<std::unique_ptr<BareStatement>> owned;
    locations.query();
    while (locations.next()) {
        auto row = std::make_unique<BareStatement>(db.prepare(
            QStringLiteral("insert into \"%1\"(货位,编码,数量,金额,日期,标记,组合库存) values(?,?,0,0,?,0,'0')")
                .arg(locations.string(0))));
        rows.insert(locations.bytes(0), row.get());
        owned.push_back(std::move(row));
    }
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values('2026-12-31','10:00:00','本地计算机',?,?,'重要',?)"));
    const QByteArray by = QByteArrayLiteral("001"), byName = QStringLiteral("张经理").toUtf8(),
                     category = p.category.toUtf8(), today = QByteArrayLiteral("2026-12-31"),
                     logText = (QStringLiteral("新增商品资料,新增的商品名为:") + p.name).toUtf8();
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        db.begin();
        if (!right.found(by) || !highest.query().next()) qFatal("bare creation refused");
        qint64 n = highest.integer(0) + 1;
        highest.reset();
        QByteArray code = category + 'S' + QByteArray::number(n);
        while (taken.found(code))
            code = category + 'S' + QByteArray::number(++n);
        product.execList(QVariantList{n, QString::fromUtf8(code)} + values);
        total.exec(code, today);
        locations.query();
        while (locations.next()) {
            BareStatement *row = rows.value(locations.text(0));
            if (locations.isNull(1) || !row) qFatal("bare creation: a location without its table");
            row->exec(locations.text(0), code, today);
        }
        log.exec(byName, logText, by);
        db.commit();
    }
}

void BM_SearchProducts(benchmark::State &state, const char *text)
{
    BenchSet &set = accountSet(1);
    const QString term = QString::fromUtf8(text);
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        Result<ReadRows> found = SearchProducts(*set.data, term);
        if (!found) state.SkipWithError("search failed");
        rows = 0;
        ReadRows &q = found.value();
        while (q.next()) {
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}

void BM_SearchProducts_BareSql(benchmark::State &state, const char *text)
{
    BenchSet &set = accountSet(1);
    const SqlStatement s = productSearchStatement(set.data->dialect(), QString::fromUtf8(text));
    BareStatement statement = set.bare->prepare(s.sql);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).readRows(INT_MAX);
    state.counters["rows"] = rows;
}

// A search by a name (three characters and more: the substring index) as the set grows; argument the products.
void BM_SearchGrowth(benchmark::State &state)
{
    BenchSet &set = searchSet(int(state.range(0)));
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        Result<ReadRows> found = SearchProducts(*set.data, QStringLiteral("统一绿茶"));
        if (!found) state.SkipWithError("search failed");
        ReadRows query = std::move(found).value();
        rows = 0;
        while (query.next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_SearchGrowth_BareSql(benchmark::State &state)
{
    BenchSet &set = searchSet(int(state.range(0)));
    const SqlStatement s = productSearchStatement(set.data->dialect(), QStringLiteral("统一绿茶"));
    BareStatement statement = set.bare->prepare(s.sql);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(INT_MAX);
    state.counters["rows"] = rows;
}

// The first screen of a list: 40 rows, every column as shown.
void showFirstScreen(const QAbstractItemModel &model)
{
    const int rows = std::min(40, model.rowCount()), columns = model.columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

// The twins' first screen of a list statement: its first 256 rows, the first 40 of them as the screen shows them
// (texts as strings, money to the cent by the money formatter the list uses, other numbers as numbers), the rest
// kept as a list keeps them; the rows.
class BareFirstScreen {
  public:
    explicit BareFirstScreen(const QString &sql)
    {
        // the money columns the list shows to the cent, by the statement's own column list
        const QStringList names = sql.mid(7, sql.indexOf(QStringLiteral(" from ")) - 7).split(QLatin1Char(','));
        const ProductListModel shown;
        for (const QString &name : names)
            m_money.push_back(shown.isMoneyColumn(name));
    }

    int read(BareStatement &rows) const
    {
        int read = 0;
        for (; read < 40 && rows.next(); ++read)
            for (int c = 0; c < rows.columns(); ++c) {
                if (rows.isNull(c)) continue;
                if (m_money[size_t(c)])
                    benchmark::DoNotOptimize(formatMoneyDecimals(rows.real(c), 2));
                else if (rows.isText(c))
                    benchmark::DoNotOptimize(rows.string(c));
                else
                    benchmark::DoNotOptimize(rows.real(c));
            }
        return read + rows.keepRows(256 - read);
    }

  private:
    std::vector<bool> m_money;
};

// Opening the list: the window with its tree, its first rows and its first paint.
void BM_OpenProductList(benchmark::State &state, bool picker)
{
    BenchSet &set = accountSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        masterdata::ProductListForm list(*set.data);
        if (picker) list.setPicking(QStringLiteral("仓库01"));
        list.show();
        QApplication::processEvents();
        list.close();
    }
}

// The data side of opening, as the window reads it: the list model's first block of rows, 记录数 (counted from the
// counts kept by category when the list goes on), the category tree's top level, the locations and the operator's
// right to see 进价, and the first screen (40 rows, every column as displayed).
void BM_OpenProductListData(benchmark::State &state)
{
    BenchSet &set = accountSet(static_cast<int>(state.range(0)));
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        ProductListModel model;
        if (!model.load(*set.data, productListOpenStatement())) state.SkipWithError("load failed");
        if (model.canFetchMore())
            benchmark::DoNotOptimize(productCount(*set.data, productCategoryCountStatement(QString(), true)));
        else
            benchmark::DoNotOptimize(model.rowCount());
        if (!categoryChildren(*set.data, categoryRootCode())) state.SkipWithError("tree failed");
        if (!addComboItems(*set.data, AddedList::Locations)) state.SkipWithError("locations failed");
        if (!by.hasRight(*set.data, QStringLiteral("可查看商品进价"))) state.SkipWithError("right failed");
        showFirstScreen(model);
    }
}

// The same reads by the best statements, prepared once: the list statement's first 256 rows (the first 40 of them
// as the screen shows them: texts as strings, money to the cent), the count kept by category when a full block came,
// the tree's top level, the locations in GBK order and the right.
void BM_OpenProductListData_BareSql(benchmark::State &state)
{
    BenchSet &set = accountSet(static_cast<int>(state.range(0)));
    BareDb &db = *set.bare;
    BareStatement rows = db.prepareFirstRows(productListOpenStatement().sql, 256);
    BareStatement count = db.prepare(productCategoryCountStatement(QString(), true).sql);
    BareStatement tree = db.prepare(
        QStringLiteral("select c.编码,c.类名,c.父项编码,exists(select 1 from 类别 s where s.父项编码=c.编码) "
                       "from 类别 c where c.父项编码=? order by c.编码"));
    BareStatement locations = db.prepare(QStringLiteral("select 货位名称 from 货位 order by 货位名称 collate GBK"));
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 可查看商品进价='1'"));
    const QByteArray root = categoryRootCode().toUtf8(), by = QByteArrayLiteral("001");
    const BareFirstScreen screen(productListOpenStatement().sql);
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        rows.query();
        const int read = screen.read(rows);
        if (read == 256) count.rows();
        tree.rows(root);
        locations.rows();
        right.rows(by);
    }
}

// A title click on the product list as opened (100,000 products): the whole list read again in the column's
// order, the first screen shown. Argument: the column, 0 品名 (text, GBK order), 1 售价 (a number) descending.
void BM_SortProductListByTitle(benchmark::State &state)
{
    BenchSet &set = accountSet(1);
    const QString column = state.range(0) == 0 ? QStringLiteral("品名") : QStringLiteral("售价");
    const Qt::SortOrder order = state.range(0) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        auto model = std::make_unique<ProductListModel>();
        if (!model->load(*set.data, productListOpenStatement())) state.SkipWithError("load failed");
        auto grid = std::make_unique<DataGrid>();
        grid->setModel(model.get());
        cpu.resume();
        state.ResumeTiming();
        grid->sortByColumn(model->columnIndex(column), order);
        showFirstScreen(*grid->view()->model());
        state.PauseTiming();
        cpu.pause();
        // on the server the driver has read every row at once, so the grid sorts them itself
        if (!onServer() && model->sortColumn() != column) state.SkipWithError("not sorted in the database");
        grid.reset();
        model.reset();
        cpu.resume();
        state.ResumeTiming();
    }
}

// The list statement in the column's order, its first screen shown. Untimed before each click, as ours has it: the
// list as opened (its first rows read on this connection, a list model and a grid made and let go), so that the
// click finds the caches of the server and of this process as ours finds them.
void BM_SortProductListByTitle_BareSql(benchmark::State &state)
{
    BenchSet &set = accountSet(1);
    const QString order =
        state.range(0) == 0 ? QStringLiteral(" order by 品名键 asc") : QStringLiteral(" order by 售价 desc");
    BareStatement rows = set.bare->prepareFirstRows(productListOpenStatement().sql + order, 256);
    BareStatement opened = set.bare->prepareFirstRows(productListOpenStatement().sql, 256);
    const BareFirstScreen screen(productListOpenStatement().sql);
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        opened.query();
        screen.read(opened);
        {
            ProductListModel model;
            if (!model.load(*set.data, productListOpenStatement())) state.SkipWithError("load failed");
            DataGrid grid;
            grid.setModel(&model);
        }
        cpu.resume();
        state.ResumeTiming();
        rows.query();
        screen.read(rows);
    }
}

// The product list's reloads on 100,000 products, each as the window runs it: the rows, the first screen and
// 记录数. Argument: 0 排序 (every product by name), 1 a click on the category root (the same rows), 2 a click on a
// category (500 products).
void BM_ProductListReload(benchmark::State &state)
{
    BenchSet &set = accountSet(1);
    masterdata::ProductListForm list(*set.data);
    list.show();
    QApplication::processEvents();
    auto *tree = list.findChild<CategoryTreeWidget *>(QStringLiteral("TreeView1"));
    auto *sortButton = list.findChild<QPushButton *>(QStringLiteral("SpeedButton5"));
    QTreeWidgetItem *node = tree->topLevelItem(0);
    if (state.range(0) == 2) {
        tree->expandEverything();
        node = node->child(0)->child(0); // a category of the second level, B21…
    }
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            sortButton->click();
        } else {
            tree->setCurrentItem(node);
            emit tree->itemClicked(node, 0);
        }
        showFirstScreen(*list.grid()->view()->model());
    }
    state.counters["rows"] = list.findChild<QLabel *>(QStringLiteral("Label10"))->text().toInt();
}

// The list statement, its first screen shown, and 记录数 from the counts kept by category when a full block came.
void BM_ProductListReload_BareSql(benchmark::State &state)
{
    BenchSet &set = accountSet(1);
    masterdata::ProductListForm list(*set.data);
    auto *tree = list.findChild<CategoryTreeWidget *>(QStringLiteral("TreeView1"));
    tree->expandEverything();
    const QString category =
        state.range(0) == 2 ? CategoryTreeWidget::codeOf(tree->topLevelItem(0)->child(0)->child(0)) : QString();
    const SqlStatement shown = productCategoryStatement(category, category.isEmpty());
    const SqlStatement counted = productCategoryCountStatement(category, category.isEmpty());
    BareStatement rows = set.bare->prepareFirstRows(shown.sql, 256);
    BareStatement count = set.bare->prepare(counted.sql);
    const BareFirstScreen screen(shown.sql);
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state) {
        rows.queryList(shown.values);
        if (screen.read(rows) == 256) count.queryList(counted.values).readRows(1);
    }
}

} // namespace

BENCHMARK(BM_SortProductListByTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortProductListByTitle_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListReload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListReload_BareSql)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateProduct)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_CreateProduct_BareSql)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_SearchProducts, code, "B55S1234")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts_BareSql, code, "B55S1234")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts, name, "统一绿茶")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts_BareSql, name, "统一绿茶")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts, shorthand, "TYLC")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts_BareSql, shorthand, "TYLC")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts, barcode, "6900000012345")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProducts_BareSql, barcode, "6900000012345")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenProductList, list, false)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenProductList, picker, true)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchGrowth)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchGrowth_BareSql)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProductListData)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProductListData_BareSql)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
