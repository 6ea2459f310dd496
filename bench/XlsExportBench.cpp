// Exporting 100,000 rows to .xls, beside the cost of reading the same rows, on SQLite or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

int rowCount()
{
    return benchOptions().small ? 2000 : 100000;
}
// One select shared by all three benchmarks, so each reads the same eight columns in this order;
// the loops below read them by position 0 to 7.
const QString kSelect =
    QStringLiteral("select 编码,品名,单位,数量,进价,金额,日期,审核标志 from 导出列表 order by 编码");

// A set with the list to export, and an operator allowed to export it.
BenchSet &exportSet()
{
    // The callback adds the export table to a set built with tiny sizes; the table, its rows and
    // operator 001's export permission commit together in one transaction, and any failure stops
    // the run with qFatal.
    return benchSet<BenchSet>(LargeSetSize::tiny(), nullptr, [](Tdata &data) {
        TransactionScope tx(data);
        if (!data.run(QStringLiteral("create table 导出列表(编码 TEXT, 品名 TEXT, 单位 TEXT, 数量 REAL, 进价 REAL, "
                                     "金额 REAL, 日期 TEXT, 审核标志 INTEGER)")))
            qFatal("export table");
        PreparedStatement insert(data, QStringLiteral("insert into 导出列表 values(?,?,?,?,?,?,?,?)"));
        if (!insert.prepare()) qFatal("export rows");
        // Row 1, for example, is SP000001, 商品名称1号, quantity 1, price 2.5, amount 2.5, date
        // 2024-01-02 and flag 1; names repeat every 5,000 rows and quantities every 300.
        for (int i = 1; i <= rowCount(); ++i)
            if (!insert.run({QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("商品名称%1号").arg(i % 5000), QStringLiteral("个"), double(i % 300),
                             1.5 + i % 70, (i % 300) * (1.5 + i % 70),
                             QStringLiteral("2024-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i % 2}))
                qFatal("export rows");
        if (!data.run(QStringLiteral("update 权限密码 set 导出数据到excel='1' where 工号='001'")) || !tx.commit())
            qFatal("export rows");
    });
}

QString target()
{
    // The folder is created on the first call and deleted at bench end, so every call returns the
    // same path for the whole run.
    static QTemporaryDir *dir = nullptr;
    if (!dir) {
        dir = new QTemporaryDir;
        atBenchEnd([] {
            delete dir;
            dir = nullptr;
        });
    }
    return dir->filePath(QStringLiteral("导出.xls"));
}

// Answers every question yes and keeps only the latest message text, which BM_ExportGridToExcel
// compares with the success text.
class SilentPrompts : public Prompts {
  public:
    void information(const QString &, const QString &text) override { last = text; }
    void warning(const QString &, const QString &text) override { last = text; }
    void error(const QString &, const QString &text) override { last = text; }
    bool question(const QString &, const QString &) override { return true; }
    QString last;
};

// Hands back the preset file for both save and open, so the export needs no dialog.
class FixedFileDialogs : public FileDialogs {
  public:
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &) override { return file; }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return file; }
    QString file;
};

// The baseline: run the query and touch each of the eight values of every row, keeping nothing.
void BM_ReadRows(benchmark::State &state)
{
    BenchSet &b = exportSet();
    for (auto _ : state) {
        Result<QSqlQuery> q = b.data->run(kSelect);
        QSqlQuery query = std::move(q).value();
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        if (rows != rowCount()) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

// The same read, with each row copied into a QVariantList and the whole list written with an empty
// header list.
void BM_WriteRowsToXls(benchmark::State &state)
{
    BenchSet &b = exportSet();
    for (auto _ : state) {
        Result<QSqlQuery> q = b.data->run(kSelect);
        QSqlQuery query = std::move(q).value();
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < 8; ++c)
                row << query.value(c);
            rows << row;
        }
        if (!writeXlsTable(target(), QStringLiteral("导出"), {}, rows)) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}

void BM_ExportGridToExcel(benchmark::State &state)
{
    BenchSet &b = exportSet();
    // The export runs as operator 001, the one given 导出数据到excel in exportSet.
    loginState().UserOrd = QStringLiteral("001");
    SilentPrompts prompts;
    FixedFileDialogs dialogs;
    dialogs.file = target();
    // The fakes are locals, so they are installed only for the loop and unset before this function
    // returns.
    setPrompts(&prompts);
    setFileDialogs(&dialogs);
    for (auto _ : state) {
        // Model and grid are built anew each iteration, so loading and marking the money and flag
        // columns count in the time.
        SqlListModel model;
        if (!model.load(*b.data, kSelect)) state.SkipWithError("load failed");
        model.setMoneyColumns({QStringLiteral("进价"), QStringLiteral("金额")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        DataGrid grid;
        grid.setModel(&model);
        ExportGridToExcel(*b.data, QStringLiteral("导出"), &grid);
        if (prompts.last != QStringLiteral("导出成功")) state.SkipWithError("export failed");
    }
    setPrompts(nullptr);
    setFileDialogs(nullptr);
    state.SetItemsProcessed(state.iterations() * rowCount());
}

// Each iteration handles the whole table, so the counts are fixed and small; items processed turns
// the time into rows per second.
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteRowsToXls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportGridToExcel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
