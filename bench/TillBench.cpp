// The till on the 100,000-product set: a bar code scanned into a 50-line sale, beside the bare 备注 and price
// lookups of the same scan (sqlite3 directly), and the same scan through the till screen, offscreen.
#include "bench/BenchEnd.h"
#include "bench/support/LargeAccountSet.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "foundation/windows/operators/UserLoginFrm.h"
#include "till/logic/TillProducts.h"
#include "till/logic/TillSaleEditor.h"
#include "till/windows/sell_pos_frm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kProducts = 100000;
constexpr int kSaleLines = 50;

struct TillSet {
    QTemporaryDir dir;
    std::unique_ptr<Tdata> data;
    sqlite3 *bare = nullptr;
};

TillSet &tillSet()
{
    static TillSet *set = nullptr;
    if (set) return *set;
    set = new TillSet;
    atBenchEnd([] {
        sqlite3_close(set->bare);
        set->data.reset();
        delete set;
        set = nullptr;
    });
    const QString file = set->dir.filePath(QStringLiteral("KVLR.db"));
    QString error;
    if (!writeLargeAccountSet(file, LargeSetSize{}, &error)) qFatal("generator: %s", qPrintable(error));
    set->data = std::make_unique<Tdata>();
    if (!set->data->open(file)) qFatal("cannot open %s", qPrintable(file));
    for (const char *sql : {"update 权限密码 set POS前台销售='1' where 工号='001'",
                            "insert into 默认资料表(指针,POS仓库,收款去向) values('商场POS','仓库01','现金')"})
        if (!set->data->run(QString::fromUtf8(sql))) qFatal("till defaults");
    sqlite3_open_v2(file.toUtf8().constData(), &set->bare, SQLITE_OPEN_READWRITE, nullptr);
    return *set;
}

QString barcode(int n)
{
    return QStringLiteral("69%1").arg(n, 11, 10, QLatin1Char('0'));
}

// The 50 products already on the sale are spread over the set; the scanned one is another.
int saleProduct(int line)
{
    return 1 + line * (kProducts / kSaleLines);
}

void BM_ScanToLine(benchmark::State &state)
{
    TillSet &set = tillSet();
    till::TillSaleEditor sale;
    for (int i = 0; i < kSaleLines; ++i)
        sale.addScanned(till::productsByBarcode(*set.data, barcode(saleProduct(i))).value().first(),
                        QStringLiteral("1"), false, std::nullopt);
    const QString scanned = barcode(kProducts / 2 + 7);
    for (auto _ : state) {
        till::TillSaleEditor copy = sale;
        Result<QList<till::TillProduct>> found = till::productsByBarcode(*set.data, scanned);
        if (!found || found->size() != 1) state.SkipWithError("lookup failed");
        copy.addScanned(found->first(), QStringLiteral("1"), false, std::nullopt);
        benchmark::DoNotOptimize(copy.total());
    }
}

int bareRows(sqlite3 *db, const char *sql, const QString &value)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The bare work of one scan: the product by its bar code, then its price by its code.
void BM_ScanToLine_BareSql(benchmark::State &state)
{
    TillSet &set = tillSet();
    const QString scanned = barcode(kProducts / 2 + 7);
    for (auto _ : state) {
        bareRows(set.bare, "select 编码,条码,品名,单位,备注,批价 from 商品 where 淘汰否='否' and 备注=?", scanned);
        bareRows(set.bare, "select 编码,批价,售价,进价 from 商品 where 淘汰否='否' and 编码=?",
                 QStringLiteral("B%1S%2").arg(21 + (kProducts / 2 + 7) % 200).arg(kProducts / 2 + 7));
    }
}

// The same scan typed into the till screen's bar-code box: lookup, line, totals and the grid redrawn.
void BM_ScanThroughWindow(benchmark::State &state)
{
    TillSet &set = tillSet();
    Tfrm_sell_pos screen(*set.data, set.dir.path() + QLatin1Char('/'));
    screen.show();
    QApplication::processEvents();
    TFrmUserLogin *login = screen.login();
    login->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("001"));
    login->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
    if (screen.LoginPassed != 1) return state.SkipWithError("login failed");
    QLineEdit *box = screen.findChild<QLineEdit *>(QStringLiteral("Txminput"));
    const QString scanned = barcode(kProducts / 2 + 7);
    for (auto _ : state) {
        state.PauseTiming();
        screen.NewDocument();
        for (int i = 0; i < kSaleLines; ++i)
            screen.runEntry(barcode(saleProduct(i)));
        box->setText(scanned);
        state.ResumeTiming();
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    if (screen.sale().lines().size() != kSaleLines + 2) state.SkipWithError("the scan made no line");
    loginState() = LoginState{};
}

} // namespace

BENCHMARK(BM_ScanToLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanToLine_BareSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanThroughWindow)->Unit(benchmark::kMicrosecond)->Iterations(40);
