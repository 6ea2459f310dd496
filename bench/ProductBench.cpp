// Products on a large account set: each measurement beside the bare SQL of the same work (sqlite3 directly, or
// libpq when STORELEDGER_BENCH_ENGINE=postgresql names the server of PGHOST/PGPORT/PGUSER).
#include "bench/support/LargeAccountSet.h"

#include "masterdata/logic/ProductListModel.h"
#include "masterdata/logic/ProductListQuery.h"
#include "masterdata/logic/ProductStore.h"
#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/spzl_frm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/lists/DataGrid.h"

#include "bench/BenchEnd.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Index 0: 100 products, 1: 100,000 products, 2: 1,000 products; all in 20 locations. Built once per run, in a
// temporary folder that goes, with the connections, when the program ends.
struct AccountSet {
    QString file;
    DataSource server; // the set's own database when the benchmarks run on PostgreSQL
    std::unique_ptr<Tdata> data;
    sqlite3 *bare = nullptr;
    PGconn *barePg = nullptr;
};

bool onServer()
{
    return qEnvironmentVariable("STORELEDGER_BENCH_ENGINE") == QStringLiteral("postgresql");
}

DataSource serverDatabase(const QString &database)
{
    return DataSource::server(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT", "5432").toInt(), database,
                              qEnvironmentVariable("PGUSER"));
}

// Creates or drops a set's database through the server's maintenance database.
void onMaintenance(const QString &sql)
{
    {
        const DataSource m = serverDatabase(QStringLiteral("postgres"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-maintenance"));
        db.setHostName(m.host);
        db.setPort(m.port);
        db.setDatabaseName(m.database);
        db.setUserName(m.user);
        if (!db.open()) qFatal("server: cannot connect");
        QSqlQuery q(db);
        if (!q.exec(sql)) qFatal("server: %s", qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-maintenance"));
}

int bareGbk(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return gbk::compareUtf8(static_cast<const char *>(a), lengthA, static_cast<const char *>(b), lengthB);
}

AccountSet &accountSet(int which)
{
    struct Sets {
        QTemporaryDir dir;
        std::map<int, AccountSet> sets;
        ~Sets()
        {
            for (auto &[which, set] : sets) {
                sqlite3_close(set.bare);
                if (set.barePg) PQfinish(set.barePg);
                set.data.reset();
                if (set.server.isServer())
                    onMaintenance(QStringLiteral("drop database ") + quoteIdentifier(set.server.database));
            }
        }
    };
    static Sets *made = nullptr;
    if (!made) {
        made = new Sets;
        atBenchEnd([] {
            delete made;
            made = nullptr;
        });
    }
    auto found = made->sets.find(which);
    if (found != made->sets.end()) return found->second;
    AccountSet &set = made->sets[which];
    LargeSetSize size;
    size.products = which == 0 ? 100 : which == 1 ? 100000 : 1000;
    QString error;
    if (onServer()) {
        set.server = serverDatabase(
            QStringLiteral("storeledger_bench_%1_%2").arg(which).arg(QCoreApplication::applicationPid()));
        onMaintenance(
            QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                .arg(quoteIdentifier(set.server.database)));
        if (!writeLargeAccountSet(set.server, size, &error)) qFatal("generator: %s", qPrintable(error));
        set.data = std::make_unique<Tdata>();
        if (!set.data->open(set.server)) qFatal("cannot open %s", qPrintable(set.server.describe()));
        const QByteArray host = set.server.host.toUtf8(), port = QByteArray::number(set.server.port),
                         name = set.server.database.toUtf8(), user = set.server.user.toUtf8();
        const char *keys[] = {"host", "port", "dbname", "user", nullptr};
        const char *values[] = {host.constData(), port.constData(), name.constData(), user.constData(), nullptr};
        set.barePg = PQconnectdbParams(keys, values, 0);
        if (PQstatus(set.barePg) != CONNECTION_OK) qFatal("libpq: %s", PQerrorMessage(set.barePg));
        return set;
    }
    set.file = made->dir.path() + QStringLiteral("/KVLR%1.db").arg(which);
    if (!writeLargeAccountSet(set.file, size, &error)) qFatal("generator: %s", qPrintable(error));
    set.data = std::make_unique<Tdata>();
    if (!set.data->open(set.file)) qFatal("cannot open %s", qPrintable(set.file));
    sqlite3_open_v2(set.file.toUtf8().constData(), &set.bare, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(set.bare, 5000);
    // the bare connection orders names as ours does where a statement names the GBK collation
    sqlite3_create_collation(set.bare, "GBK", SQLITE_UTF8, nullptr, bareGbk);
    return set;
}

// The libpq side of bareQuery: the statement as the server dialect writes it, "?" numbered "$1"…, values as text.
int bareQueryPg(const AccountSet &set, const QString &sql, const QVariantList &values, int rows)
{
    QString numbered = set.data->dialect().translate(sql);
    for (int i = 1, at = 0; (at = numbered.indexOf(QLatin1Char('?'), at)) >= 0; ++i)
        numbered.replace(at, 1, QStringLiteral("$%1").arg(i));
    QList<QByteArray> texts;
    std::vector<const char *> params;
    for (const QVariant &v : values)
        texts << v.toString().toUtf8();
    for (const QByteArray &t : texts)
        params.push_back(t.constData());
    PGresult *r = PQexecParams(set.barePg, numbered.toUtf8().constData(), static_cast<int>(params.size()), nullptr,
                               params.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) qFatal("%s", PQerrorMessage(set.barePg));
    const int count = rows < 0 ? PQntuples(r) : std::min(rows, PQntuples(r));
    for (int row = 0; row < count; ++row)
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    PQclear(r);
    return count;
}

// Runs a statement on the bare connection, reading every column of the first `rows` rows (all when < 0).
int bareQuery(const AccountSet &set, const QString &sql, const QVariantList &values, int rows = -1)
{
    if (set.barePg) return bareQueryPg(set, sql, values, rows);
    sqlite3 *db = set.bare;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        }
    }
    int count = 0;
    while ((rows < 0 || count < rows) && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++count;
    }
    sqlite3_finalize(stmt);
    return count;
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

void BM_CreateProduct(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    const ProductRecord product = sampleProduct();
    for (auto _ : state)
        if (Result<QString> code =
                createProduct(*set.data, OperatorContext{QStringLiteral("001"), QStringLiteral("张经理")}, product);
            !code)
            state.SkipWithError(qPrintable(code.error().detail));
}

void BM_CreateProduct_BareSql(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    const AccountSet &db = set;
    const QVariantList none;
    const QString highest = set.data->dialect().highestNumberEver(QStringLiteral("商品"));
    for (auto _ : state) {
        bareQuery(db, set.data->dialect().beginTransaction(), none);
        bareQuery(db, QStringLiteral("select 增加管理商品 from 权限密码 where 工号='001'"), none);
        bareQuery(db, QStringLiteral("select 货位名称 from 货位"), none);
        qint64 n = 0;
        if (set.barePg) {
            PGresult *r = PQexec(set.barePg, highest.toUtf8().constData());
            n = QByteArray(PQgetvalue(r, 0, 0)).toLongLong() + 1;
            PQclear(r);
        } else {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(set.bare, highest.toUtf8().constData(), -1, &stmt, nullptr);
            sqlite3_step(stmt);
            n = sqlite3_column_int64(stmt, 0) + 1;
            sqlite3_finalize(stmt);
        }
        const QString code = QStringLiteral("B25S%1").arg(n);
        bareQuery(db, QStringLiteral("select 1 from 商品 where 编码=?"), {code});
        bareQuery(db,
                  QStringLiteral("insert into "
                                 "商品(autoid,编码,类别,条码,品名,单位,进价,批价,售价,上限,下限,供应商,公司名,淘汰否,"
                                 "柜组,备注,大包装,换算数,"
                                 "保质期,生产日期,积分,小包装) "
                                 "values(?,?,'B25','KSFLC500ml','康师傅绿茶500ml','瓶*24',0,0,3,0,0,'','','否',"
                                 "'1箱*24瓶','','箱','箱瓶','0','1899-12-30',0,24)"),
                  {n, code});
        bareQuery(
            db,
            QStringLiteral(
                "insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) values('库存',?,0,0,'2026-01-01',0,'0')"),
            {code});
        for (int i = 1; i <= 20; ++i)
            bareQuery(
                db,
                QStringLiteral(
                    "insert into \"仓库%1\"(货位,编码,数量,金额,日期,标记,组合库存) values(?,?,0,0,'2026-01-01',0,'0')")
                    .arg(i, 2, 10, QLatin1Char('0')),
                {QStringLiteral("仓库%1").arg(i, 2, 10, QLatin1Char('0')), code});
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-01-01','10:00:00','本地计算机','张经理',?,'重要','001')"),
                  {QStringLiteral("新增商品资料,新增的商品名为:康师傅绿茶500ml")});
        bareQuery(db, QStringLiteral("commit"), none);
    }
}

void BM_SearchProducts(benchmark::State &state, const char *text)
{
    AccountSet &set = accountSet(1);
    const QString term = QString::fromUtf8(text);
    int rows = 0;
    for (auto _ : state) {
        Result<QSqlQuery> found = SearchProducts(*set.data, term);
        if (!found) state.SkipWithError("search failed");
        rows = 0;
        QSqlQuery &q = found.value();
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
    AccountSet &set = accountSet(1);
    const SqlStatement s = productSearchStatement(QString::fromUtf8(text));
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(set, s.sql, s.values);
    state.counters["rows"] = rows;
}

// Opening the list: the window with its tree, its first rows and its first paint.
void BM_OpenProductList(benchmark::State &state, bool picker)
{
    AccountSet &set = accountSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tfrm_spzl list(*set.data);
        if (picker) list.setPicking(QStringLiteral("仓库01"));
        list.show();
        QApplication::processEvents();
        list.close();
    }
}

// The data side of opening: the list model fetches its first block of rows and shows the first screen
// (40 rows, every column as displayed).
void BM_OpenProductListData(benchmark::State &state)
{
    AccountSet &set = accountSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProductListModel model;
        if (!model.load(*set.data, productListOpenStatement())) state.SkipWithError("load failed");
        for (int r = 0; r < std::min(40, model.rowCount()); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
    }
}

void BM_OpenProductList_BareSql(benchmark::State &state)
{
    AccountSet &set = accountSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bareQuery(set, productListOpenStatement().sql, {}, 256);
        bareQuery(
            set,
            QStringLiteral(
                "select c.编码,c.类名,c.父项编码,exists(select 1 from 类别 s where s.父项编码=c.编码) from 类别 c "
                "where c.父项编码='0' order by c.autoid"),
            {});
        bareQuery(set, QStringLiteral("select 货位名称 from 货位"), {});
        bareQuery(set, QStringLiteral("select 可查看商品进价 from 权限密码 where 工号='001'"), {});
    }
}

// The first screen of a list: 40 rows, every column as shown.
void showFirstScreen(const QAbstractItemModel &model)
{
    for (int r = 0; r < std::min(40, model.rowCount()); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

// A title click on the product list as opened (100,000 products): the whole list read again in the column's
// order, the first screen shown. Argument: the column, 0 品名 (text, GBK order), 1 售价 (a number) descending.
void BM_SortProductListByTitle(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    const QString column = state.range(0) == 0 ? QStringLiteral("品名") : QStringLiteral("售价");
    const Qt::SortOrder order = state.range(0) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<ProductListModel>();
        if (!model->load(*set.data, productListOpenStatement())) state.SkipWithError("load failed");
        auto grid = std::make_unique<DataGrid>();
        grid->setModel(model.get());
        state.ResumeTiming();
        grid->sortByColumn(model->columnIndex(column), order);
        showFirstScreen(*grid->view()->model());
        state.PauseTiming();
        // on the server the driver has read every row at once, so the grid sorts them itself
        if (!onServer() && model->sortColumn() != column) state.SkipWithError("not sorted in the database");
        grid.reset();
        model.reset();
        state.ResumeTiming();
    }
}

void BM_SortProductListByTitle_BareSql(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    const QString order =
        state.range(0) == 0 ? QStringLiteral(" order by 品名键 asc") : QStringLiteral(" order by 售价 desc");
    for (auto _ : state)
        bareQuery(set, productListOpenStatement().sql + order, {}, 256);
}

// The product list's reloads on 100,000 products, each as the window runs it: the rows, the first screen and
// 记录数. Argument: 0 排序 (every product by name), 1 a click on the category root (the same rows), 2 a click on a
// category (500 products).
void BM_ProductListReload(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    Tfrm_spzl list(*set.data);
    list.show();
    QApplication::processEvents();
    auto *tree = list.findChild<CategoryTreeWidget *>(QStringLiteral("TreeView1"));
    auto *sortButton = list.findChild<QPushButton *>(QStringLiteral("SpeedButton5"));
    QTreeWidgetItem *node = tree->topLevelItem(0);
    if (state.range(0) == 2) {
        tree->expandEverything();
        node = node->child(0)->child(0); // a category of the second level, B21…
    }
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

void BM_ProductListReload_BareSql(benchmark::State &state)
{
    AccountSet &set = accountSet(1);
    Tfrm_spzl list(*set.data);
    auto *tree = list.findChild<CategoryTreeWidget *>(QStringLiteral("TreeView1"));
    tree->expandEverything();
    const QString category =
        state.range(0) == 2 ? CategoryTreeWidget::codeOf(tree->topLevelItem(0)->child(0)->child(0)) : QString();
    const SqlStatement rows = productCategoryStatement(category, category.isEmpty());
    const QString count = category.isEmpty() ? QStringLiteral("select count(*) from 商品")
                                             : QStringLiteral("select count(*) from 商品 where 类别=?");
    for (auto _ : state) {
        bareQuery(set, rows.sql, rows.values, 256);
        bareQuery(set, count, rows.values);
    }
}

} // namespace

BENCHMARK(BM_SortProductListByTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortProductListByTitle_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListReload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListReload_BareSql)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateProduct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateProduct_BareSql)->Unit(benchmark::kMicrosecond);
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
BENCHMARK(BM_OpenProductListData)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProductList_BareSql)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
