// The till on the 100,000-product set: a bar code looked up beside one prepared indexed lookup of the same row
// (on SQLite or PostgreSQL), the scan into a 50-line sale, and the same scan through the till screen, offscreen.
#include "bench/support/BenchSet.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "till/logic/TillProducts.h"
#include "till/logic/TillSaleEditor.h"
#include "till/windows/TillWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSaleLines = 50;

int products()
{
    return benchSize(LargeSetSize{}).products;
}

BenchSet &tillSet()
{
    return benchSet<BenchSet>(LargeSetSize{}, [](BenchSet &set) {
        for (const char *sql : {"update 权限密码 set \"POS前台销售\"='1' where 工号='001'",
                                "insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','仓库01','现金')"})
            if (Result<QSqlQuery> done = set.data->run(QString::fromUtf8(sql)); !done)
                qFatal("till defaults: %s", qPrintable(done.error().detail));
    });
}

QString barcode(int n)
{
    return QStringLiteral("69%1").arg(n, 11, 10, QLatin1Char('0'));
}

// The 50 products already on the sale are spread over the set; the scanned one is another.
int saleProduct(int line)
{
    return 1 + line * (products() / kSaleLines);
}

QString scannedBarcode()
{
    return barcode(products() / 2 + 7);
}

// The bar-code box's lookup: the product by its bar code (备注).
void BM_BarcodeLookup(benchmark::State &state)
{
    BenchSet &set = tillSet();
    const QString scanned = scannedBarcode();
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        Result<QList<till::TillProduct>> found = till::productsByBarcode(*set.data, scanned);
        if (!found || found->size() != 1) state.SkipWithError("lookup failed");
    }
}

// One prepared indexed lookup of the same row, its values read in their own types.
void BM_BarcodeLookup_BareSql(benchmark::State &state)
{
    BenchSet &set = tillSet();
    BareStatement lookup = set.bare->prepare(QStringLiteral(
        "select 编码,条码,品名,单位,柜组,换算数,售价,进价,批价 from 商品 where 淘汰否='否' and 备注=? limit 2"));
    const QByteArray scanned = scannedBarcode().toUtf8();
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state)
        if (lookup.rows(scanned) != 1) state.SkipWithError("lookup failed");
}

// The lookup and the scanned product made line 51 of the sale: the merge check over 50 lines, the new line filled
// and priced, the total (the line's work has no SQL: no twin).
void BM_ScanToLine(benchmark::State &state)
{
    BenchSet &set = tillSet();
    till::TillSaleEditor sale;
    for (int i = 0; i < kSaleLines; ++i)
        sale.addScanned(till::productsByBarcode(*set.data, barcode(saleProduct(i))).value().first(),
                        QStringLiteral("1"), false, std::nullopt);
    const QString scanned = scannedBarcode();
    for (auto _ : state) {
        till::TillSaleEditor copy = sale;
        Result<QList<till::TillProduct>> found = till::productsByBarcode(*set.data, scanned);
        if (!found || found->size() != 1) state.SkipWithError("lookup failed");
        copy.addScanned(found->first(), QStringLiteral("1"), false, std::nullopt);
        benchmark::DoNotOptimize(copy.total());
    }
}

// The same scan typed into the till screen's bar-code box: lookup, line, totals and the grid redrawn.
void BM_ScanThroughWindow(benchmark::State &state)
{
    BenchSet &set = tillSet();
    QTemporaryDir folder;
    till::TillWindow screen(*set.data, folder.path() + QLatin1Char('/'));
    screen.show();
    QApplication::processEvents();
    foundation::LoginDialog *login = screen.login();
    login->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("001"));
    login->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
    if (!screen.LoginPassed) return state.SkipWithError("login failed");
    QLineEdit *box = screen.findChild<QLineEdit *>(QStringLiteral("Txminput"));
    const QString scanned = scannedBarcode();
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

BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeLookup_BareSql)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanToLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanThroughWindow)->Unit(benchmark::kMicrosecond)->Iterations(40);
