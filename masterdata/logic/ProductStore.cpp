#include "masterdata/logic/ProductStore.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorRights.h"

#include <QSqlRecord>

namespace {

const QStringList &textColumns()
{
    static const QStringList c = {QStringLiteral("类别"),   QStringLiteral("编码"),    QStringLiteral("条码"),
                                  QStringLiteral("品名"),   QStringLiteral("单位"),    QStringLiteral("供应商"),
                                  QStringLiteral("公司名"), QStringLiteral("淘汰否"),  QStringLiteral("柜组"),
                                  QStringLiteral("备注"),   QStringLiteral("大包装"),  QStringLiteral("换算数"),
                                  QStringLiteral("保质期"), QStringLiteral("生产日期")};
    return c;
}

const QStringList &numberColumns()
{
    static const QStringList c = [] {
        QStringList n = {QStringLiteral("进价"),  QStringLiteral("批价"), QStringLiteral("售价"),
                         QStringLiteral("上限"),  QStringLiteral("下限"), QStringLiteral("积分"),
                         QStringLiteral("小包装")};
        return n + priceLevelColumns();
    }();
    return c;
}

QVariantList textValues(const ProductRecord &p)
{
    return {p.category, p.code, p.shorthand, p.name,      p.unitText,  p.supplierCode, p.supplierName,
            p.retired,  p.spec, p.barcode,   p.largeUnit, p.unitNames, p.shelfLife,    p.productionDate};
}

QVariantList numberValues(const ProductRecord &p)
{
    QVariantList v = {p.purchasePrice, p.wholesalePrice, p.retailPrice, p.upperLimit,
                      p.lowerLimit,    p.points,         p.packSize};
    for (double price : p.prices)
        v << price;
    return v;
}

// The first number after the highest ever given (sqlite_sequence keeps it across deletes) whose code is free.
Result<qint64> nextProductNumber(const Tdata &data, const QString &category)
{
    Result<QVariant> highest =
        data.scalar(QStringLiteral("select max(coalesce((select seq from sqlite_sequence where "
                                   "name='商品'),0),coalesce((select max(autoid) from 商品),0))"));
    if (!highest) return highest.error();
    for (qint64 n = highest->toLongLong() + 1;; ++n) {
        Result<QVariant> taken = data.scalar(QStringLiteral("select 1 from 商品 where 编码=?"),
                                             {category + QStringLiteral("S") + QString::number(n)});
        if (!taken) return taken.error();
        if (!taken->isValid()) return n;
    }
}

Result<QStringList> locationNames(const Tdata &data)
{
    return data.column(QStringLiteral("select 货位名称 from 货位 order by 货位名称 collate GBK"));
}

// Every location's stock table, checked and quoted: one statement finds the tables that exist.
Result<QStringList> locationTables(const Tdata &data, QStringList *names)
{
    Result<QSqlQuery> q = data.run(QStringLiteral("select h.货位名称,exists(select 1 from sqlite_master m where "
                                                  "m.type='table' and m.name=h.货位名称) from 货位 h"));
    if (!q) return q.error();
    QStringList tables;
    while (q.value().next()) {
        const QString location = q->value(0).toString();
        Result<void> valid = validateStockTableName(location);
        if (!q->value(1).toBool() || !valid)
            return makeError(QStringLiteral("货位[%1]的库存表不存在,不能增加商品!").arg(location));
        names->append(location);
        tables.append(quoteIdentifier(location));
    }
    return tables;
}

Result<QString> insertProduct(const Tdata &data, ProductRecord product)
{
    QStringList names;
    Result<QStringList> locations = locationTables(data, &names);
    if (!locations) return locations.error();
    if (locations->isEmpty()) return makeError(QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!"));
    Result<qint64> number = nextProductNumber(data, product.category);
    if (!number) return number.error();
    product.code = product.category + QStringLiteral("S") + QString::number(*number);
    product.retired = QStringLiteral("否");

    const QStringList columns = QStringList{QStringLiteral("autoid")} + textColumns() + numberColumns();
    const QVariantList values = QVariantList{*number} + textValues(product) + numberValues(product);
    const QString sql = QStringLiteral("insert into 商品(%1) values(%2)")
                            .arg(columns.join(QLatin1Char(',')),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (Result<QSqlQuery> done = data.run(sql, values); !done) return done.error();

    const QString today = todayText();
    if (Result<QSqlQuery> done = data.run(QStringLiteral("insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) "
                                                         "values('库存',?,0,0,?,0,'0')"),
                                          {product.code, today});
        !done)
        return done.error();
    for (int i = 0; i < locations->size(); ++i) {
        const QString insert =
            QStringLiteral("insert into %1(货位,编码,数量,金额,日期,标记,组合库存) values(?,?,0,0,?,0,'0')")
                .arg(locations->at(i));
        if (Result<QSqlQuery> done = data.run(insert, {names.at(i), product.code, today}); !done) return done.error();
    }
    if (Result<void> logged =
            writeLoginOperatorLog(data, QStringLiteral("新增商品资料,新增的商品名为:") + product.name);
        !logged)
        return logged.error();
    return product.code;
}

} // namespace

Result<void> requireRight(const Tdata &data, const QString &right)
{
    if (HasRight(data, loginState().UserOrd, right)) return {};
    return makeError(QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
}

Result<QString> createProduct(const Tdata &data, const ProductRecord &product)
{
    if (Result<void> allowed = requireRight(data, productRight()); !allowed) return allowed.error();
    if (product.category.trimmed().isEmpty()) return makeError(QStringLiteral("请输入品类!"));
    TransactionScope tx(data);
    Result<QString> code = insertProduct(data, product);
    if (!code) return code;
    if (Result<void> done = tx.commit(); !done) return done.error();
    return code;
}

Result<QString> copyProduct(const Tdata &data, const QString &code)
{
    Result<ProductRecord> source = loadProduct(data, code);
    if (!source) return source.error();
    return createProduct(data, *source);
}

Result<void> updateProduct(const Tdata &data, const ProductRecord &product)
{
    if (Result<void> allowed = requireRight(data, productRight()); !allowed) return allowed;
    TransactionScope tx(data);
    QStringList columns = textColumns() + numberColumns();
    QVariantList values = textValues(product) + numberValues(product);
    // The code and the category never change here.
    for (const QString &fixed : {QStringLiteral("编码"), QStringLiteral("类别")}) {
        const int i = columns.indexOf(fixed);
        columns.removeAt(i);
        values.removeAt(i);
    }
    QStringList assignments;
    for (const QString &c : columns)
        assignments << c + QStringLiteral("=?");
    Result<QSqlQuery> done =
        data.run(QStringLiteral("update 商品 set %1 where 编码=?").arg(assignments.join(QLatin1Char(','))),
                 values << product.code);
    if (!done) return done.error();
    if (done->numRowsAffected() != 1) return makeError(QStringLiteral("当前无资料可修改!"));
    Result<QStringList> locations = locationNames(data);
    if (!locations) return locations.error();
    if (locations->isEmpty()) return makeError(QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!"));
    if (Result<QSqlQuery> moved =
            data.run(QStringLiteral("update 库存 set 货位=? where 编码=?"), {locations->first(), product.code});
        !moved)
        return moved.error();
    if (Result<void> logged = writeLoginOperatorLog(data, QStringLiteral("修改商品资料,商品名修改为:") + product.name);
        !logged)
        return logged;
    return tx.commit();
}

Result<ProductRecord> loadProduct(const Tdata &data, const QString &code)
{
    const QStringList columns = textColumns() + numberColumns();
    Result<QSqlQuery> q =
        data.run(QStringLiteral("select %1 from 商品 where 编码=?").arg(columns.join(QLatin1Char(','))), {code});
    if (!q) return q.error();
    if (!q.value().next()) return makeError(QStringLiteral("当前无资料可修改!"));
    const QSqlRecord r = q->record();
    auto text = [&r](const char *c) { return r.value(QString::fromUtf8(c)).toString(); };
    auto number = [&r](const QString &c) { return r.value(c).toDouble(); };
    ProductRecord p;
    p.category = text("类别");
    p.code = text("编码");
    p.shorthand = text("条码");
    p.name = text("品名");
    p.unitText = text("单位");
    p.supplierCode = text("供应商");
    p.supplierName = text("公司名");
    p.retired = text("淘汰否");
    p.spec = text("柜组");
    p.barcode = text("备注");
    p.largeUnit = text("大包装");
    p.unitNames = text("换算数");
    p.shelfLife = text("保质期");
    p.productionDate = text("生产日期");
    p.purchasePrice = number(QStringLiteral("进价"));
    p.wholesalePrice = number(QStringLiteral("批价"));
    p.retailPrice = number(QStringLiteral("售价"));
    p.upperLimit = number(QStringLiteral("上限"));
    p.lowerLimit = number(QStringLiteral("下限"));
    p.points = number(QStringLiteral("积分"));
    p.packSize = number(QStringLiteral("小包装"));
    for (int i = 0; i < 20; ++i)
        p.prices[i] = number(priceLevelColumns().at(i));
    return p;
}

Result<bool> ProductHasNoDocuments(const Tdata &data, const QString &code)
{
    static const char *const tables[] = {"销售子",     "采购订单子", "销售退货子", "退货子",    "进货子",
                                         "其它入库子", "其它出库子", "盘点子",     "库存调拨子"};
    for (const char *t : tables) {
        Result<QString> table = checkedTableName(data, QString::fromUtf8(t));
        if (!table) continue; // a kind whose table this set lacks has no lines
        Result<QVariant> found =
            data.scalar(QStringLiteral("select 1 from %1 where 编码=? limit 1").arg(*table), {code});
        if (!found) return found.error();
        if (found->isValid()) return false;
    }
    return true;
}

Result<bool> barcodeUsedElsewhere(const Tdata &data, const QString &barcode, const QString &ownCode)
{
    if (barcode.trimmed().isEmpty()) return false;
    Result<QVariant> found = data.scalar(QStringLiteral("select 1 from 商品 where 备注=? and 编码<>? limit 1"),
                                         {barcode.trimmed(), ownCode});
    if (!found) return found.error();
    return found->isValid();
}

Result<QStringList> unitNames(const Tdata &data)
{
    return data.column(QStringLiteral("select 单位名 from 单位"));
}

Result<void> logProductPrint(const Tdata &data)
{
    return writeLoginOperatorLog(data, QStringLiteral("打印商品资料"), QStringLiteral("一般"));
}
