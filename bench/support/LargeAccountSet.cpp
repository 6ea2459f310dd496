/*
 * Builds a generated account database for benchmarks. Each writeLargeAccountSet overload prepares
 * an empty database: the file overload replaces a SQLite file with the seed database, and the
 * other creates one on a server. Both then run fill inside one TransactionScope and commit only if
 * fill succeeds. fill writes the master data first: operator, units, categories, suppliers,
 * customers and products. It then writes per-location stock and hands off to the cash-journal,
 * purchase, sales, settlement and order fillers in that fixed order. The first failing step sets
 * `error` and returns before the commit.
 */
#include "bench/support/LargeAccountSet.h"
#include "bench/support/LargeOrders.h"

#include "foundation/logic/database/SqlIdentifier.h"

#include "bench/support/LargeCashJournal.h"
#include "bench/support/LargePurchases.h"
#include "bench/support/LargeSales.h"
#include "bench/support/LargeSettlements.h"

#include "foundation/logic/accountsets/SeedDatabase.h"

#include "masterdata/logic/ShorthandCode.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Twenty brand names, indexed by i % 20 and n % 20 below, so the list must keep exactly twenty
// entries.
const QStringList kBrands = {
    QStringLiteral("康师傅"), QStringLiteral("统一"),   QStringLiteral("农夫"),   QStringLiteral("娃哈哈"),
    QStringLiteral("伊利"),   QStringLiteral("蒙牛"),   QStringLiteral("旺旺"),   QStringLiteral("达利"),
    QStringLiteral("雀巢"),   QStringLiteral("海天"),   QStringLiteral("金龙鱼"), QStringLiteral("立白"),
    QStringLiteral("蓝月亮"), QStringLiteral("心相印"), QStringLiteral("清风"),   QStringLiteral("维达"),
    QStringLiteral("光明"),   QStringLiteral("雪花"),   QStringLiteral("良品"),   QStringLiteral("百草")};
// Twenty item names, indexed by i - 1 for the top-level categories and by (n / 20) % 20 for
// product names, so it also needs exactly twenty entries.
const QStringList kItems = {
    QStringLiteral("矿泉水"), QStringLiteral("绿茶"),   QStringLiteral("红茶"),   QStringLiteral("方便面"),
    QStringLiteral("饼干"),   QStringLiteral("牛奶"),   QStringLiteral("酸奶"),   QStringLiteral("薯片"),
    QStringLiteral("酱油"),   QStringLiteral("食用油"), QStringLiteral("洗衣液"), QStringLiteral("抽纸"),
    QStringLiteral("纸巾"),   QStringLiteral("咖啡"),   QStringLiteral("果汁"),   QStringLiteral("火腿肠"),
    QStringLiteral("大米"),   QStringLiteral("面粉"),   QStringLiteral("洗发水"), QStringLiteral("牙膏")};

// Runs one statement with positional values through Tdata. The failure detail is copied only when
// `error` is non-null, and the return value is the statement's success.
bool run(Tdata &data, const QString &sql, const QVariantList &values, QString *error)
{
    Result<QSqlQuery> done = data.run(sql, values);
    if (!done && error) *error = done.error().detail;
    return done.ok();
}

// The order matters: every later insert refers to codes written earlier, such as the category
// codes B…, the supplier codes GYS… and the product codes. size.categories and size.suppliers are
// used as divisors, so both must be positive.
bool fill(Tdata &data, const LargeSetSize &size, QString *error)
{
    const QStringList allRights = {QStringLiteral("增加管理商品"), QStringLiteral("可查看商品进价"),
                                   QStringLiteral("打印商品资料")};
    // Operator 001 gets '1' in every rights and approval column it names.
    if (!run(data,
             QStringLiteral(
                 "insert into 权限密码(工号,姓名,级别,增加管理商品,可查看商品进价,打印商品资料,审核单据,反审单据,"
                 "采购进货开票) values('001','张经理','经理','1','1','1','1','1','1')"),
             {}, error))
        return false;
    for (const char *unit : {"件", "箱", "袋", "包", "瓶"})
        if (!run(data, QStringLiteral("insert into 单位(单位名) values(?)"), {QString::fromUtf8(unit)}, error))
            return false;
    // Top-level categories B1…B20 have 未级标志 '否', parent '0' and level '0', and are named after
    // kItems.
    for (int i = 1; i <= 20; ++i)
        if (!run(data,
                 QStringLiteral(
                     "insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values(?,?,?,'否','0','0')"),
                 {i, QStringLiteral("B%1").arg(i), kItems.at(i - 1) + QStringLiteral("类")}, error))
            return false;
    // Each sub-category with autoid i hangs under B(i % 20 + 1). For example, i = 21 goes under
    // B2, and i = 40 goes under B1 because 40 % 20 = 0.
    for (int i = 21; i < 21 + size.categories; ++i)
        if (!run(data,
                 QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values(?,?,?,'是',?,'1')"),
                 {i, QStringLiteral("B%1").arg(i), kBrands.at(i % 20) + kItems.at(i % 20) + QString::number(i),
                  QStringLiteral("B%1").arg(i % 20 + 1)},
                 error))
            return false;
    // Supplier codes are zero-padded to four digits (GYS0001). Their company names combine the
    // brand of i % 20 with "供应商i".
    for (int i = 1; i <= size.suppliers; ++i)
        if (!run(data, QStringLiteral("insert into 供应商(编码,公司名,联系人) values(?,?,?)"),
                 {QStringLiteral("GYS%1").arg(i, 4, 10, QLatin1Char('0')),
                  kBrands.at(i % 20) + QStringLiteral("供应商%1").arg(i), QStringLiteral("联系人")},
                 error))
            return false;
    // Customers are KH00001… with 性质 '售价'. fillOrdersAndMovements later rewrites 性质 per customer.
    for (int i = 1; i <= size.customers; ++i)
        if (!run(data, QStringLiteral("insert into 客户(编码,公司名,性质) values(?,?,'售价')"),
                 {QStringLiteral("KH%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("客户商店%1").arg(i)}, error))
            return false;

    // One prepared statement is reused for every product, with values bound positionally. The
    // shorthand code therefore goes to 条码, and the 13-digit "69…" number goes to 备注.
    QSqlQuery insert(data.database());
    insert.prepare(QStringLiteral(
        "insert into 商品(autoid,编码,类别,条码,品名,单位,进价,批价,售价,上限,下限,供应商,公司名,淘汰否,"
        "大包装,换算数,柜组,备注,小包装,保质期,生产日期,品名键) "
        "values(?,?,?,?,?,'瓶*24',?,?,?,50,5,?,?,'否','箱','箱瓶','1箱*24瓶',?,24,'365','2026-01-01',?)"));
    for (int n = 1; n <= size.products; ++n) {
        // Products spread over the sub-categories B21…B(20 + categories). With 200 categories,
        // product 1 goes to B22.
        const QString category = QStringLiteral("B%1").arg(21 + n % size.categories);
        // The "#n" suffix keeps every name distinct even when the brand, item and weight repeat.
        // For example, n = 1 gives kBrands[1] + kItems[0] + "101g#1".
        const QString name = kBrands.at(n % 20) + kItems.at((n / 20) % 20) + QString::number(100 + n % 900) +
                             QStringLiteral("g#") + QString::number(n);
        // Product n is supplied by supplier 1 + n % suppliers, so product 1 goes to GYS0002.
        const int supplier = 1 + n % size.suppliers;
        // 售价 runs from 1.0 to 50.9 in steps of 0.1, with 进价 at 70% and 批价 at 85% of it. For
        // example, n = 1 gives 售价 1.1, 批价 0.935 and 进价 0.77.
        const double price = 1 + (n % 500) / 10.0;
        for (const QVariant &v : QVariantList{
                 n, category + QStringLiteral("S") + QString::number(n), category, MakeShorthandCode(name), name,
                 price * 0.7, price * 0.85, price, QStringLiteral("GYS%1").arg(supplier, 4, 10, QLatin1Char('0')),
                 kBrands.at(supplier % 20) + QStringLiteral("供应商%1").arg(supplier),
                 QStringLiteral("69%1").arg(n, 11, 10, QLatin1Char('0')), gbk::sortKey(name)})
            insert.addBindValue(v);
        if (!insert.exec()) {
            if (error) *error = insert.lastError().text();
            return false;
        }
    }
    // One 库存 row per product starts at zero. The per-location updates below add each location's
    // quantity and amount into it.
    if (!run(data,
             QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) select "
                            "'库存',编码,0,0,'2026-01-01',0,'0' from 商品"),
             {}, error))
        return false;
    // Locations are named 仓库01, 仓库02, …, and 货位编码 is the plain number as text.
    for (int i = 1; i <= size.locations; ++i) {
        const QString location = QStringLiteral("仓库%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!run(data, QStringLiteral("insert into 货位(货位编码,货位名称) values(?,?)"),
                 {QString::number(i), location}, error))
            return false;
        // Runs MaintainWarehouseStockTable on the location's table, first in Create mode and then
        // in Fill mode, stopping at the first error.
        for (StockTableMode mode : {StockTableMode::Create, StockTableMode::Fill})
            if (Result<void> made = MaintainWarehouseStockTable(data, mode, location); !made) {
                if (error) *error = made.error().detail;
                return false;
            }
        // stock by product and location: every tenth product none anywhere, every fifth below zero everywhere,
        // the others from -2 to 4 (negative, zero and positive rows); valued at 进价, 库存 holds the sums
        const QString table = quoteIdentifier(location);
        // The three updates must run in this order: 金额 is computed from the new 数量, and 库存 adds
        // both. For example, at i = 1: autoid 13 gives 0 (13 % 10 = 3); autoid 10 gives -(11 % 3)
        // = -2; autoid 7 gives 8 % 7 - 2 = -1.
        if (!run(data,
                 QStringLiteral("update %1 set 数量=(select case when p.autoid%10=3 then 0 when p.autoid%5=0 then "
                                "-((p.autoid+?)%3) else (p.autoid+?)%7-2 end from 商品 p where p.编码=%1.编码)")
                     .arg(table),
                 {i, i}, error) ||
            !run(data,
                 QStringLiteral("update %1 set 金额=数量*(select p.进价 from 商品 p where p.编码=%1.编码)").arg(table),
                 {}, error) ||
            !run(data,
                 QStringLiteral("update 库存 set 数量=数量+(select t.数量 from %1 t where t.编码=库存.编码),"
                                "金额=金额+(select t.金额 from %1 t where t.编码=库存.编码)")
                     .arg(table),
                 {}, error))
            return false;
        // This step is optional: each product gets a zero 库存3 row per location only when
        // stockMoves is set.
        if (size.stockMoves &&
            !run(data,
                 QStringLiteral("insert into 库存3(货位,编码,数量,金额,日期,标记) select ?,编码,0,0,'2026-01-01',0 "
                                "from 商品"),
                 {location}, error))
            return false;
    }
    // The && chain stops at the first failing filler. The order filler runs only when at least one
    // of its two line counts is non-zero.
    return fillCashJournal(data, size, error) && fillPurchaseReceipts(data, size, error) &&
           fillSales(data, size, error) && fillSettlements(data, size, error) &&
           fillCustomerOrdersAndReturns(data, size, error) &&
           ((size.orderLines == 0 && size.otherLines == 0) ||
            fillOrdersAndMovements(data, size.orderLines, size.otherLines, error));
}

} // namespace

// The order here is the account order fillCashJournal numbers 01…06 and rotates through by voucher
// index.
QStringList largeSetAccounts()
{
    return {QStringLiteral("现金"),     QStringLiteral("现金二"),   QStringLiteral("工商银行"),
            QStringLiteral("建设银行"), QStringLiteral("微信收款"), QStringLiteral("支付宝收款")};
}

// Removes the file along with any -wal and -shm sidecar files, so no leftover write-ahead log is
// applied to the fresh database.
bool writeLargeAccountSet(const QString &file, const LargeSetSize &size, QString *error)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    // an account database carries its schema version: start from the seed every new set is copied from
    if (Result<void> seeded = writeSeedDatabase(file); !seeded) {
        // The seed failure reports both its message and its detail, separated by a space.
        if (error) *error = seeded.error().message + QLatin1Char(' ') + seeded.error().detail;
        return false;
    }
    Tdata data;
    if (Result<void> opened = data.open(file); !opened) {
        if (error) *error = opened.error().detail;
        return false;
    }
    // Every row goes in under one transaction. An early return from fill skips the commit.
    TransactionScope tx(data);
    if (!fill(data, size, error)) return false;
    Result<void> done = tx.commit();
    if (!done && error) *error = done.error().detail;
    // Statistics are refreshed only after a successful commit. Their result, like that of the
    // checkpoint below, is ignored.
    if (done) (void)data.run(QStringLiteral("analyze"));
    // every page in the database file itself, so that no benchmark pays for moving the generated set out of the
    // write-ahead log
    if (done) (void)data.run(QStringLiteral("pragma wal_checkpoint(truncate)"));
    // Only the commit decides the return value.
    return done.ok();
}

// Unlike the file overload, this one does no file cleanup and no WAL checkpoint. Tdata::create
// prepares the database on the server before fill runs.
bool writeLargeAccountSet(const DataSource &server, const LargeSetSize &size, QString *error)
{
    Tdata data;
    if (Result<void> made = data.create(server); !made) {
        // Reports the creation failure's message and detail together, as the seed failure does
        // above.
        if (error) *error = made.error().message + QLatin1Char(' ') + made.error().detail;
        return false;
    }
    TransactionScope tx(data);
    if (!fill(data, size, error)) return false;
    Result<void> done = tx.commit();
    if (!done && error) *error = done.error().detail;
    if (done) (void)data.run(QStringLiteral("analyze"));
    return done.ok();
}
