// Importing 10,000 products from an Excel sheet, beside the bare inserts of the same rows (sqlite3 directly).
#include "bench/support/LargeAccountSet.h"

#include "masterdata/logic/ImportWorkbook.h"
#include "masterdata/logic/ProductImport.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/workbooks/XlsWriter.h"

#include "bench/BenchEnd.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace masterdata;

namespace {

constexpr int kRows = 10000;
constexpr int kCategories = 20;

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

// 1,000 products in 20 locations, written once; every run imports into a fresh copy.
const QString &templateSet()
{
    static const QString file = [] {
        const QString path = folder().filePath(QStringLiteral("template.db"));
        LargeSetSize size;
        size.products = 1000;
        QString error;
        if (!writeLargeAccountSet(path, size, &error)) qFatal("generator: %s", qPrintable(error));
        return path;
    }();
    return file;
}

QString freshCopy()
{
    const QString file = folder().filePath(QStringLiteral("run.db"));
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    if (!QFile::copy(templateSet(), file)) qFatal("cannot copy the account set");
    return file;
}

// The sheet rows in the product import's column order.
QList<QVariantList> sheetRows()
{
    const ImportKindInfo &kind = importKind(ImportKind::Products);
    QList<QVariantList> rows;
    for (int i = 0; i < kRows; ++i) {
        QVariantList row(kind.columns.size());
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

ImportRows readRows()
{
    ImportWorkbook workbook;
    if (!workbook.open(workbookFile())) qFatal("cannot open the workbook");
    Result<ImportRows> rows = importRowsOf(importKind(ImportKind::Products), *workbook.sheet(QStringLiteral("Sheet1")));
    if (!rows) qFatal("%s", qPrintable(rows.error().message));
    return *rows;
}

void BM_ImportProducts(benchmark::State &state)
{
    const bool fromWorkbook = state.range(0) == 1;
    const ImportRows prepared = readRows();
    for (auto _ : state) {
        state.PauseTiming();
        Tdata data;
        if (!data.open(freshCopy())) qFatal("cannot open the copy");
        state.ResumeTiming();
        const ImportRows rows = fromWorkbook ? readRows() : prepared;
        const ImportSummary summary = importProductRows(data, OperatorContext{QStringLiteral("001")}, rows);
        if (summary.failure || summary.inserted != kRows) qFatal("import: %d rows", summary.inserted);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    return stmt;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void step(sqlite3 *db, sqlite3_stmt *stmt)
{
    if (sqlite3_step(stmt) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(db));
    sqlite3_reset(stmt);
}

// The same products, categories and stock rows, inserted in transactions of 200 rows with no lookups.
void BM_ImportProducts_BareInserts(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = freshCopy();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        QStringList locations;
        sqlite3_stmt *names = prepare(db, QStringLiteral("select 货位名称 from 货位"));
        while (sqlite3_step(names) == SQLITE_ROW)
            locations << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(names, 0)));
        sqlite3_finalize(names);
        sqlite3_stmt *category =
            prepare(db, QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) "
                                       "values(?,?,?,'是','0','0')"));
        sqlite3_stmt *product =
            prepare(db, QStringLiteral(
                            "insert into 商品(autoid,条码,编码,大包装,换算数,柜组,小包装,淘汰否,供应商,品名,单位,"
                            "公司名,备注,类别,进价,批价,售价,保质期,生产日期,积分,品名键) "
                            "values(?,?,?,'瓶','瓶','1瓶',1,'否',?,?,'瓶*1',?,?,?,2.5,3,3.5,'365','2026-01-05',0,?)"));
        sqlite3_stmt *total = prepare(db, QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) "
                                                         "values('库存',?,0,0,'2026-12-13',0,'0')"));
        std::vector<sqlite3_stmt *> stock;
        for (const QString &l : locations)
            stock.push_back(prepare(db, QStringLiteral("insert into \"%1\"(货位,编码,数量,金额,日期,标记,组合库存) "
                                                       "values(?,?,0,0,'2026-12-13',0,'0')")
                                            .arg(l)));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        for (int c = 0; c < kCategories; ++c) {
            sqlite3_bind_int(category, 1, 1000 + c);
            bindText(category, 2, QString::number(1000 + c));
            bindText(category, 3, QStringLiteral("导入类%1").arg(c));
            step(db, category);
        }
        for (int i = 0; i < kRows; ++i) {
            if (i > 0 && i % 200 == 0) sqlite3_exec(db, "commit; begin immediate", nullptr, nullptr, nullptr);
            const QString code = QStringLiteral("%1S%2").arg(1000 + i % kCategories).arg(100000 + i);
            sqlite3_bind_int(product, 1, 100000 + i);
            bindText(product, 2, QStringLiteral("DRSP%1500ml").arg(i));
            bindText(product, 3, code);
            bindText(product, 4, QStringLiteral("DRGYS%1").arg(i % 50));
            const QString name = QStringLiteral("导入商品%1500ml").arg(i);
            bindText(product, 5, name);
            bindText(product, 6, QStringLiteral("导入供应商%1").arg(i % 50));
            bindText(product, 7, QString::number(6900000000000LL + i));
            bindText(product, 8, QString::number(1000 + i % kCategories));
            const QByteArray key = gbk::sortKey(name);
            sqlite3_bind_blob(product, 9, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            step(db, product);
            bindText(total, 1, code);
            step(db, total);
            for (size_t l = 0; l < stock.size(); ++l) {
                bindText(stock[l], 1, locations.at(int(l)));
                bindText(stock[l], 2, code);
                step(db, stock[l]);
            }
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        for (sqlite3_stmt *s : stock)
            sqlite3_finalize(s);
        for (sqlite3_stmt *s : {category, product, total})
            sqlite3_finalize(s);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_ImportProducts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportProducts_BareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
