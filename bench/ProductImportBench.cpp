// Importing 10,000 products from an Excel sheet, beside the bare statements of the same rows, on SQLite or
// PostgreSQL.
#include "bench/support/BenchSet.h"

#include "masterdata/logic/ImportWorkbook.h"
#include "masterdata/logic/ProductImport.h"
#include "masterdata/logic/ProductImportRow.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/workbooks/XlsWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace masterdata;

namespace {

// Sets the sheet size, 500 rows under the small option and 10,000 otherwise. It is also the count
// each import must insert and the item count reported per iteration.
int rowCount()
{
    return benchOptions().small ? 500 : 10000;
}
// The rows cycle through this many category names (i % 20). At full size that gives 500 rows per
// category, so only 20 categories are ever looked up or created.
constexpr int kCategories = 20;

// The directory is created on first use and deleted by the atBenchEnd callback, not at static
// destruction. The pointer is reset to null afterwards, so a later call would make a fresh
// directory.
QTemporaryDir &folder()
{
    static QTemporaryDir *dir = nullptr;
    if (!dir) {
        dir = new QTemporaryDir;
        atBenchEnd([] {
            delete dir;
            dir = nullptr;
        });
    }
    return *dir;
}

// 1,000 products in 20 locations, made once; every run imports into a fresh copy.
BenchSet &templateSet()
{
    // Only the product count is set; every other size keeps its default.
    LargeSetSize size;
    size.products = 1000;
    return benchSet<BenchSet>(size);
}

// The sheet rows in the product import's column order.
QList<QVariantList> sheetRows()
{
    // Each row is sized to the import kind's column count, and values are placed by column name.
    // Any column not named below stays a null QVariant, so the sheet keeps the import's full
    // column order.
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    QList<QVariantList> rows;
    for (int i = 0; i < rowCount(); ++i) {
        QVariantList row(kind.columns.size());
        // The barcodes are doubles 6900000000000 + i, so row 7 gets 6900000000007 and every row is
        // distinct. Suppliers cycle over 50 names (i % 50).
        auto set = [&](const char *column, const QVariant &v) { row[kind.indexOf(QString::fromUtf8(column))] = v; };
        set("保质期", 365.0);
        set("条形码", 6900000000000.0 + i);
        set("单位", QStringLiteral("瓶"));
        set("规格", QStringLiteral("500ml"));
        set("供应商", QStringLiteral("导入供应商%1").arg(i % 50));
        set("进价", 2.5);
        set("批价", 3.0);
        set("品名", QStringLiteral("导入商品%1").arg(i));
        set("生产日期", QStringLiteral("2026-01-05"));
        set("售价", 3.5);
        set("类别", QStringLiteral("导入类%1").arg(i % kCategories));
        rows << row;
    }
    return rows;
}

// The workbook is built once, on the first call, from a static initialiser. Its title row holds
// the kind's display names in the same column order as sheetRows. Any write or save failure stops
// the program, so no measurement can read a partial file.
const QString &workbookFile()
{
    static const QString file = [] {
        const QString path = folder().filePath(QStringLiteral("products.xls"));
        QVariantList titles;
        for (const QString &t : importKind(ImportKind::Products).displayNames())
            titles << t;
        XlsWriter writer;
        writer.addSheet(QStringLiteral("Sheet1"), titles);
        for (const QVariantList &row : sheetRows())
            if (!writer.appendRow(row)) qFatal("cannot write the workbook");
        if (!writer.save(path)) qFatal("cannot save the workbook");
        return path;
    }();
    return file;
}

// Opens the written workbook and converts the sheet named Sheet1 into ImportRows with the product
// import's own parser. Any error message from the parser is fatal.
ImportRows readRows()
{
    ImportWorkbook workbook;
    if (!workbook.open(workbookFile())) qFatal("cannot open the workbook");
    Result<ImportRows> rows = importRowsOf(importKind(ImportKind::Products), *workbook.sheet(QStringLiteral("Sheet1")));
    if (!rows) qFatal("%s", qPrintable(rows.error().message));
    return *rows;
}

// With argument 0, the rows parsed before the loop are imported. With argument 1, the workbook is
// re-read inside the timed region, so file parsing is measured too.
void BM_ImportProducts(benchmark::State &state)
{
    const bool fromWorkbook = state.range(0) == 1;
    const ImportRows prepared = readRows();
    for (auto _ : state) {
        // Copying the 1,000-product template is excluded from the time, and each iteration imports
        // into its own copy. The rows therefore never already exist, and every row must be
        // inserted.
        state.PauseTiming();
        BenchSet &set = benchCopy(templateSet());
        state.ResumeTiming();
        const ImportRows rows = fromWorkbook ? readRows() : prepared;
        // Runs the import as operator 001.
        const ImportSummary summary = importProductRows(*set.data, OperatorContext{QStringLiteral("001")}, rows);
        // Anything other than exactly rowCount() inserted rows stops the run, so a partial import
        // is never reported as a timing.
        if (summary.failure || summary.inserted != rowCount()) qFatal("import: %d rows", summary.inserted);
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

// The same rows by the statements a careful engineer writes, prepared once, in transactions of 200 rows as ours:
// the right; per row the existence test and the product with its code, its 库存 row and its row in each location
// (the categories and the next code number kept in memory once read); the sheet's values checked in code, so no
// tidying pass over 商品 follows.
void BM_ImportProducts_BareSql(benchmark::State &state)
{
    // The rows are parsed once outside the loop and then checked row by row with productImportRow,
    // the same checks the import applies.
    const ImportRows prepared = readRows();
    for (auto _ : state) {
        state.PauseTiming();
        BenchSet &set = benchCopy(templateSet());
        // The bare path writes through the copy's BareDb, while the dialect for the highest-number
        // queries comes from the copy's data object.
        BareDb &db = *set.bare;
        state.ResumeTiming();
        BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 增加管理商品='1'"));
        BareStatement exists = db.prepare(QStringLiteral("select 1 from 商品 where 条码=? and 品名=? limit 1"));
        BareStatement categoryOf =
            db.prepare(QStringLiteral("select 编码 from 类别 where 类名=? order by autoid desc limit 1"));
        BareStatement categoryNumber = db.prepare(set.data->dialect().highestNumberEver(QStringLiteral("类别")));
        BareStatement addCategory =
            db.prepare(QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) "
                                      "values(?,?,?,'是','0','0')"));
        BareStatement highest = db.prepare(set.data->dialect().highestNumberEver(QStringLiteral("商品")));
        BareStatement taken = db.prepare(QStringLiteral("select 1 from 商品 where 编码=?"));
        // the name's sort key: written with the name on SQLite, by the server's own trigger there
        const bool keyed = !db.isServer();
        BareStatement product = db.prepare(
            QStringLiteral(
                "insert into "
                "商品(autoid,编码,条码,大包装,换算数,柜组,小包装,淘汰否,供应商,品名,单位,公司名,备注,类别,进价,"
                "批价,售价,保质期,生产日期,积分%1) values(?,?,?,?,?,?,1,'否',?,?,?,?,?,?,?,?,?,?,?,?%2)")
                .arg(keyed ? QStringLiteral(",品名键") : QString(), keyed ? QStringLiteral(",?") : QString()));
        BareStatement total = db.prepare(QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) "
                                                        "values('库存',?,0,0,'2026-12-31',0,'0')"));
        // Each location has its own table, named after the location, and gets its own prepared
        // insert. The names list and the stock vector are filled in step, so index l pairs a
        // location name with its statement.
        BareStatement locations = db.prepare(QStringLiteral("select 货位名称 from 货位"));
        QList<QByteArray> names;
        std::vector<BareStatement> stock;
        locations.query();
        while (locations.next()) {
            names << locations.bytes(0);
            stock.push_back(db.prepare(QStringLiteral("insert into \"%1\"(货位,编码,数量,金额,日期,标记,组合库存) "
                                                      "values(?,?,0,0,'2026-12-31',0,'0')")
                                           .arg(locations.string(0))));
        }
        // Operator 001 must hold the right to add products before any row is written.
        if (!right.found("001")) qFatal("bare import refused");
        QHash<QString, QByteArray> categories;
        qint64 nextCategory = 0, next = 0;
        for (int i = 0; i < prepared.rows.size(); ++i) {
            // A batch boundary falls every 200 rows. At i = 0 only begin runs; at i = 200 the
            // first 200 rows are committed before the next batch begins.
            if (i % 200 == 0) {
                if (i > 0) db.commit();
                db.begin();
                // the numbers are read again under each transaction's lock
                nextCategory = categoryNumber.query().next() ? categoryNumber.integer(0) + 1 : 1;
                // An empty table yields no row, so numbering starts at 1. Otherwise it continues
                // from the highest number plus one.
                next = highest.query().next() ? highest.integer(0) + 1 : 1;
                categoryNumber.reset();
                highest.reset();
            }
            const Result<ProductImportRow> r = productImportRow(prepared.rows.at(i));
            if (!r) qFatal("bare import: a refused row");
            // A row whose shorthand and name already match a stored product is skipped without
            // consuming a product number.
            if (exists.found(r->shorthand, r->name)) continue;
            // An empty value means the category name has not been resolved in this run yet.
            QByteArray category = categories.value(r->categoryName);
            if (category.isEmpty()) {
                if (categoryOf.query(r->categoryName).next()) {
                    category = categoryOf.bytes(0);
                    categoryOf.reset();
                } else {
                    // A new category's code is its number as text, and the same number is its
                    // autoid. For example, number 21 gives code "21".
                    category = QByteArray::number(nextCategory);
                    addCategory.exec(nextCategory++, category, r->categoryName);
                }
                categories.insert(r->categoryName, category);
            }
            // The product code is the category code, 'S' and the running number. For example,
            // category "3" with next 1042 gives "3S1042". The loop raises next until no product
            // holds the code.
            QByteArray code = category + 'S' + QByteArray::number(next);
            while (taken.found(code))
                code = category + 'S' + QByteArray::number(++next);
            // The trailing key argument is passed only on SQLite, matching the extra 品名键 column in
            // the insert.
            const auto addProduct = [&](const auto &...key) {
                product.exec(next, code, r->shorthand, r->unit, r->unit, QStringLiteral("1") + r->unit, r->supplierCode,
                             r->name, r->unit + QStringLiteral("*1"), r->supplierName, r->barcode, category,
                             r->purchasePrice, r->wholesalePrice, r->retailPrice, r->shelfLife, r->productionDate,
                             r->points, key...);
            };
            if (keyed)
                addProduct(BareBlob{gbk::sortKey(r->name)});
            else
                addProduct();
            // next also serves as the product's autoid, so it must advance after each insert.
            ++next;
            total.exec(code);
            // After the 库存 total row, the product gets one zero-stock row in every location table.
            for (size_t l = 0; l < stock.size(); ++l)
                stock[l].exec(names.at(qsizetype(l)), code);
        }
        // Commits the last batch, including a short one. For example, 500 rows give batches of
        // 200, 200 and 100.
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

} // namespace

// Argument 0 imports pre-read rows and argument 1 also parses the workbook; each case runs three
// iterations.
BENCHMARK(BM_ImportProducts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportProducts_BareSql)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
