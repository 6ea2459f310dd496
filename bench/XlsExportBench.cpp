// Exporting 100,000 rows to .xls, beside the bare cost of reading the same rows.
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "bench/BenchEnd.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const QString kSelect =
    QStringLiteral("select 编码,品名,单位,数量,进价,金额,日期,审核标志 from 导出列表 order by 编码");

// A database with the list to export, and an operator allowed to export it.
struct BenchData {
    QTemporaryDir dir;
    Tdata data;
    BenchData()
    {
        const QString file = dir.filePath(QStringLiteral("KVLR.db"));
        {
            QSqlDatabase setup = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_setup"));
            setup.setDatabaseName(file);
            setup.open();
            QSqlQuery q(setup);
            q.exec(QStringLiteral("create table 导出列表(编码 TEXT, 品名 TEXT, 单位 TEXT, 数量 REAL, 进价 REAL, "
                                  "金额 REAL, 日期 TEXT, 审核标志 INTEGER)"));
            q.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                                  "insert into 导出列表 select printf('SP%06d', i), '商品名称' || (i % 5000) || '号', "
                                  "'个', i % 300, 1.5 + i % 70, (i % 300) * (1.5 + i % 70), "
                                  "'2024-01-' || printf('%02d', 1 + i % 28), i % 2 from n")
                       .arg(kRows));
            setup.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));
        if (!data.open(file)) std::abort();
        (void)data.run(QStringLiteral("insert into 权限密码(工号,姓名,密码,级别) values('001','张','','经理')"));
        (void)data.run(QStringLiteral("update 权限密码 set 导出数据到excel='1' where 工号='001'"));
        loginState().UserOrd = QStringLiteral("001");
    }
    QString target() const { return dir.filePath(QStringLiteral("导出.xls")); }
};

BenchData &benchData()
{
    static BenchData *data = nullptr;
    if (!data) {
        data = new BenchData;
        atBenchEnd([] {
            delete data;
            data = nullptr;
        });
    }
    return *data;
}

class SilentPrompts : public Prompts {
  public:
    void information(const QString &, const QString &text) override { last = text; }
    void warning(const QString &, const QString &text) override { last = text; }
    void error(const QString &, const QString &text) override { last = text; }
    bool question(const QString &, const QString &) override { return true; }
    QString last;
};

class FixedFileDialogs : public FileDialogs {
  public:
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &) override { return file; }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return file; }
    QString file;
};

void BM_ReadRows(benchmark::State &state)
{
    BenchData &b = benchData();
    for (auto _ : state) {
        Result<QSqlQuery> q = b.data.run(kSelect);
        QSqlQuery query = std::move(q).value();
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_WriteRowsToXls(benchmark::State &state)
{
    BenchData &b = benchData();
    for (auto _ : state) {
        Result<QSqlQuery> q = b.data.run(kSelect);
        QSqlQuery query = std::move(q).value();
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < 8; ++c)
                row << query.value(c);
            rows << row;
        }
        if (!writeXlsTable(b.target(), QStringLiteral("导出"), {}, rows)) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ExportGridToExcel(benchmark::State &state)
{
    BenchData &b = benchData();
    SilentPrompts prompts;
    FixedFileDialogs dialogs;
    dialogs.file = b.target();
    setPrompts(&prompts);
    setFileDialogs(&dialogs);
    for (auto _ : state) {
        SqlListModel model;
        if (!model.load(b.data, kSelect)) state.SkipWithError("load failed");
        model.setMoneyColumns({QStringLiteral("进价"), QStringLiteral("金额")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        DataGrid grid;
        grid.setModel(&model);
        ExportGridToExcel(b.data, QStringLiteral("导出"), &grid);
        if (prompts.last != QStringLiteral("导出成功")) state.SkipWithError("export failed");
    }
    setPrompts(nullptr);
    setFileDialogs(nullptr);
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteRowsToXls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportGridToExcel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
