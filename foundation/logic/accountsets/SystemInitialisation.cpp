/*
 * Wipes an account set's business data as a system initialisation, keeping the groups of data the
 * options ask to keep. runSystemInitialisation checks the operator's right and tightens the
 * options so that what depends on removed data goes too. It then runs emptyAll and writes the log
 * row, all in one transaction. emptyAll empties the fixed table list first and then each optional
 * group. Every helper stops at the first failure and returns it, so the whole run ends there.
 */
#include "foundation/logic/accountsets/SystemInitialisation.h"
#include "foundation/logic/operators/OperatorContext.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/stock/WarehouseStock.h"

namespace {

// Only success or failure matters here, so the changed-row count is dropped.
Result<void> exec(Tdata &data, const QString &sql, const QVariantList &values = {})
{
    Result<int> done = data.write(sql, values);
    if (!done) return done.error();
    return {};
}

Result<void> emptyTable(Tdata &data, const QString &table)
{
    // Table names cannot be bound as values, so each one is checked against the catalogue before
    // it is spliced into the SQL text.
    Result<QString> name = checkedTableName(data, table);
    if (!name) return name.error();
    return exec(data, QStringLiteral("delete from ") + *name);
}

// Every location's stock table, checked against the catalogue.
Result<QStringList> locationTables(const Tdata &data)
{
    // Each 货位 row names a location with its own stock table. All of them are checked before the
    // caller deletes or updates any, so a missing table stops the step with nothing in it done.
    Result<QStringList> names = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!names) return names;
    QStringList tables;
    for (const QString &n : *names) {
        Result<QString> table = checkedStockTable(data, n.trimmed());
        if (!table) return withWords(QStringLiteral("货位[%1]的库存表不存在，初始化没有进行!").arg(n), table.error());
        tables << *table;
    }
    return tables;
}

Result<void> removeProducts(Tdata &data)
{
    Result<QStringList> tables = locationTables(data);
    if (!tables) return tables.error();
    for (const QString &t : *tables)
        if (Result<void> r = exec(data, QStringLiteral("delete from ") + t); !r) return r;
    // The per-location tables are cleared before these shared product tables.
    for (const char *t : {"商品", "库存", "期初库存表", "客户售价"})
        if (Result<void> r = emptyTable(data, QString::fromUtf8(t)); !r) return r;
    return {};
}

Result<void> zeroStock(Tdata &data)
{
    Result<QStringList> tables = locationTables(data);
    if (!tables) return tables.error();
    // One date is bound into every update, so all locations and 库存 carry the same day.
    const QVariantList today{todayText()};
    for (const QString &t : *tables)
        if (Result<void> r =
                exec(data, QStringLiteral("update %1 set 数量=0,金额=0,组合库存='0',日期=?").arg(t), today);
            !r)
            return r;
    if (Result<void> r = exec(data, QStringLiteral("update 库存 set 数量=0,金额=0,组合库存='0',日期=?"), today); !r)
        return r;
    if (Result<void> r = exec(data, QStringLiteral("update 期初库存表 set 期初金额=0,期初库存=0")); !r) return r;
    // 库存3 is emptied rather than zeroed.
    return exec(data, QStringLiteral("delete from 库存3"));
}

Result<void> emptyAll(Tdata &data, const SystemInitOptions &o)
{
    // The fixed list runs whatever the options say. It includes 日志 and 现金明细表, which is why the log
    // row written afterwards ends up as the only one.
    for (const QString &t : SystemInitTableList())
        if (Result<void> r = emptyTable(data, t); !r) return r;
    auto empty = [&](std::initializer_list<const char *> tables) -> Result<void> {
        for (const char *t : tables)
            if (Result<void> r = emptyTable(data, QString::fromUtf8(t)); !r) return r;
        return {};
    };
    // r starts as success. Each later step runs only while r still holds success, so the first
    // failure skips the rest and is what gets returned.
    Result<void> r;
    // Dropping customers also empties 客户售价, even when customer prices are to be kept.
    if (!o.keepCustomers && r) r = empty({"客户", "客户售价"});
    if (!o.keepMembers && r) r = empty({"会员", "积分兑换明细"});
    if (!o.keepCustomerPrices && r) r = empty({"客户售价"});
    if (!o.keepSalesmen && r) r = empty({"业务员"});
    if (!o.keepSuppliers && r) r = empty({"供应商"});
    // Every operator row goes except the one whose 工号 is "947".
    if (!o.keepOperators && r)
        r = exec(data, QStringLiteral("delete from 权限密码 where 工号<>?"), {QStringLiteral("947")});
    // Products are removed before the categories they belong to.
    if (!o.keepCategories && r) {
        r = removeProducts(data);
        if (r) r = empty({"类别"});
    }
    if (!o.keepProducts && r) r = removeProducts(data);
    if (!o.keepStock && r) r = zeroStock(data);
    // The cash journal is gone with the documents behind it: a kept balance becomes the account's opening amount, so
    // every balance still equals its opening amount plus its journal.
    if (r)
        r = exec(data, o.keepBank ? QStringLiteral("update 银行帐户表 set 期初额=期未额")
                                  : QStringLiteral("update 银行帐户表 set 期未额=0,期初额=0"));
    return r;
}

} // namespace

const QStringList &SystemInitTableList()
{
    static const QStringList tables =
        QStringLiteral(
            "报价新品通知,采购订单主,采购订单子,采购收货主,采购收货子,采购主,采购子,产品名,产品销售报表,出库主,出库子,"
            "促销主,"
            "促销子,费用类型,付货款记录,付款单主,付款单子,付款记录,供应商付款表,固定资产,归还主,归还子,会员活动,进货表,"
            "进货主,"
            "进货子,客户备注,客户订单主,客户订单子,客户库存,客户销售汇总表,客户销售主,客户销售子,客户应收款表,"
            "库存变动表,"
            "库存处理表,库存汇总表,库存帐目表,临时表二,临时一,盘点主,盘点子,盘点前库存,盘点前库存3,其它费用主,"
            "其它费用子,其它付款单主,"
            "其它付款单子,"
            "其它收款单主,其它收款单子,日志,商品出库主,商品出库子,收款记录,收款主,收款子,收入类型,退货表,退货主,退货子,"
            "销售表,"
            "销售情况表,销售日报,销售退货主,销售退货子,销售主,销售子,销售子1,新产品表,优惠主,优惠子,资产变卖主,"
            "资产变卖子,"
            "资产购置主,资产购置子,资产折旧主,资产折旧子,总体合计表,采购应付款表,采购付款表,销售应收款表,销售收款表,"
            "销售收款冲抵,采购付款冲抵,"
            "其它入库主,"
            "其它入库子,其它出库主,其它出库子,库存转结表,上月结存表,存取款表,现金明细表,其它费用收入表,其它费用支出表,"
            "库存调拨主,库存调拨子,jiaoban_tab")
            .split(QLatin1Char(','));
    return tables;
}

Result<void> runSystemInitialisation(Tdata &data, const OperatorContext &by, const SystemInitOptions &options)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("系统初始化")); !allowed) return allowed;
    // This is a copy, so the caller's options are left unchanged by the adjustments below.
    SystemInitOptions o = options;
    // the window's links: without categories there are no products, without products no stock or prices
    if (!o.keepCategories) o.keepProducts = false;
    // For example, clearing keepCategories makes keepProducts false, and that in turn clears
    // keepStock and keepCustomerPrices.
    if (!o.keepProducts) o.keepStock = o.keepCustomerPrices = false;

    // A failure returns before commit. The header's contract is that a failure leaves every table
    // as it was.
    TransactionScope tx(data);
    if (Result<void> r = emptyAll(data, o); !r) return r;
    // The log row is written after emptyAll has emptied 日志, inside the same transaction.
    if (Result<void> r = writeOperatorLog(data, by, QStringLiteral("成功操作初始化系统工作!")); !r) return r;
    return tx.commit();
}
