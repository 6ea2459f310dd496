/*
 * Reads and writes the 商品 rows of products through Tdata. Column names and record fields are
 * paired by position: textColumns/numberColumns list the columns, and textValues/numberValues give
 * a ProductRecord's values in the same order, so index i of one list belongs to index i of the
 * other. createProduct and updateProduct check the operator's right, then read and write inside
 * one TransactionScope and commit only at the end; copyProduct loads a product and creates it
 * anew. updateProduct writes only the column groups the user changed, refuses a concurrent edit,
 * and changes unit columns only while productUnitsFree finds no document line and no stock.
 */
#include "masterdata/logic/ProductStore.h"

#include "masterdata/logic/ProductCreation.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The text columns of 商品, in the order textValues reads a ProductRecord; 条码 holds the shorthand
// and 备注 the bar code, as loadProduct maps them.
const QStringList &textColumns()
{
    static const QStringList c = {QStringLiteral("类别"),   QStringLiteral("编码"),    QStringLiteral("条码"),
                                  QStringLiteral("品名"),   QStringLiteral("单位"),    QStringLiteral("供应商"),
                                  QStringLiteral("公司名"), QStringLiteral("淘汰否"),  QStringLiteral("柜组"),
                                  QStringLiteral("备注"),   QStringLiteral("大包装"),  QStringLiteral("换算数"),
                                  QStringLiteral("保质期"), QStringLiteral("生产日期")};
    return c;
}

// The seven fixed number columns followed by the price level columns, in the order numberValues
// reads a record; the lambda runs once, at first use.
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

// Must keep textColumns' order exactly: insertProduct, changedColumns and unitsChange match each
// value to its column by index.
QVariantList textValues(const ProductRecord &p)
{
    return {p.category, p.code, p.shorthand, p.name,      p.unitText,  p.supplierCode, p.supplierName,
            p.retired,  p.spec, p.barcode,   p.largeUnit, p.unitNames, p.shelfLife,    p.productionDate};
}

// The record's prices follow the seven fixed numbers, so the list lines up with numberColumns only
// while p.prices has one entry per price level column.
QVariantList numberValues(const ProductRecord &p)
{
    QVariantList v = {p.purchasePrice, p.wholesalePrice, p.retailPrice, p.upperLimit,
                      p.lowerLimit,    p.points,         p.packSize};
    for (double price : p.prices)
        v << price;
    return v;
}

// The NotFound error that updateProduct and requireLocation share when the 货位 table has no row.
AppError noLocation()
{
    return makeError(QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!"), {}, ErrorKind::NotFound);
}

// Location names in GBK collation order; updateProduct takes the first of them.
Result<QStringList> locationNames(const Tdata &data)
{
    return data.column(QStringLiteral("select 货位名称 from 货位 order by 货位名称 collate GBK"));
}

// Builds the paired lists, drops 编码 because ProductCreation assigns the code, and forces 淘汰否 to 否,
// so a copy of a retired product starts as not retired. It runs inside createProduct's
// transaction, so the product and its log row commit together.
Result<QString> insertProduct(Tdata &data, const OperatorContext &by, const ProductRecord &product)
{
    QStringList columns = textColumns() + numberColumns();
    QVariantList values = textValues(product) + numberValues(product);
    const qsizetype code = columns.indexOf(QStringLiteral("编码")); // made by the creation
    // Removing the same index from both lists keeps them paired for ProductCreation.
    columns.removeAt(code);
    values.removeAt(code);
    values[columns.indexOf(QStringLiteral("淘汰否"))] = QStringLiteral("否");
    masterdata::ProductCreation creation(data, columns);
    if (Result<void> ready = creation.prepare(true); !ready) return ready.error();
    Result<QString> created = creation.create(product.category, values);
    if (!created) return created;
    if (Result<void> logged = writeOperatorLog(data, by, QStringLiteral("新增商品资料,新增的商品名为:") + product.name);
        !logged)
        return logged.error();
    return created;
}

// Columns that change only together: the unit texts describe one unit scheme, the supplier's code its name.
const QList<QStringList> &columnGroups()
{
    static const QList<QStringList> groups = {{QStringLiteral("单位"), QStringLiteral("换算数"), QStringLiteral("柜组"),
                                               QStringLiteral("大包装"), QStringLiteral("小包装")},
                                              {QStringLiteral("供应商"), QStringLiteral("公司名")}};
    return groups;
}

// The caption used in changedColumns' refusal. A price level column takes the caption at the same
// index of priceLevelCaptions, and a mapped column takes its caption (every unit column reads
// 单位组合). Any other column keeps its own name.
QString columnCaption(const QString &column)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("条码"), QStringLiteral("速记码")},    {QStringLiteral("品名"), QStringLiteral("商品名称")},
        {QStringLiteral("备注"), QStringLiteral("条形码")},    {QStringLiteral("上限"), QStringLiteral("库存上限")},
        {QStringLiteral("下限"), QStringLiteral("库存下限")},  {QStringLiteral("公司名"), QStringLiteral("供应商")},
        {QStringLiteral("单位"), QStringLiteral("单位组合")},  {QStringLiteral("换算数"), QStringLiteral("单位组合")},
        {QStringLiteral("柜组"), QStringLiteral("单位组合")},  {QStringLiteral("大包装"), QStringLiteral("单位组合")},
        {QStringLiteral("小包装"), QStringLiteral("单位组合")}};
    const qsizetype level = priceLevelColumns().indexOf(column);
    if (level >= 0) return priceLevelCaptions().at(level);
    return captions.value(column, column);
}

// Numbers compare with a relative tolerance and anything else as trimmed text. Example: 12.5 and
// 12.5000000001 differ by 1e-10, which is below 1e-9 × 12.5, so they are equal; " 箱" and "箱" are
// equal too.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return std::abs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::abs(a.toDouble()));
    return a.toString().trimmed() == b.toString().trimmed();
}

// The columns of `product` that differ from `loaded` (whole groups), with their values. A column stored
// differently now than when loaded, and not as the user wants it, is refused in words: the user decides again on
// what another program wrote.
Result<QList<std::pair<QString, QVariant>>> changedColumns(const ProductRecord &loaded, const ProductRecord &current,
                                                           const ProductRecord &product)
{
    // was, now and wanted share one index per column: the row as the editor read it, as stored
    // now, and as the user wants it.
    const QStringList columns = textColumns() + numberColumns();
    const QVariantList was = textValues(loaded) + numberValues(loaded);
    const QVariantList now = textValues(current) + numberValues(current);
    const QVariantList wanted = textValues(product) + numberValues(product);
    QStringList changed;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // A column the user left as loaded is skipped. A changed column brings its whole group,
        // and the contains check stops a group member from being added twice. Example: editing
        // only 换算数 adds all five unit columns.
        if (sameValue(was[i], wanted[i]) || changed.contains(columns[i])) continue;
        QStringList group = {columns[i]};
        for (const QStringList &g : columnGroups())
            if (g.contains(columns[i])) group = g;
        changed << group;
    }
    changed.removeAll(QStringLiteral("编码")); // the code and the category never change here
    changed.removeAll(QStringLiteral("类别"));
    QList<std::pair<QString, QVariant>> writes;
    for (const QString &column : std::as_const(changed)) {
        const qsizetype i = columns.indexOf(column);
        // Refused only when another writer changed the column and left it different from the
        // user's value. Loaded 10, stored 12, wanted 11 is refused; stored 11 is accepted. A group
        // member the user did not touch is written with its loaded value, so a concurrent change
        // to it refuses the whole edit.
        if (!sameValue(was[i], now[i]) && !sameValue(now[i], wanted[i]))
            return makeError(QStringLiteral("商品[%1]的[%2]在您打开后已被修改,请关闭后重新打开再修改!")
                                 .arg(current.name.trimmed(), columnCaption(column)),
                             {}, ErrorKind::Refused);
        writes.append({column, wanted[i]});
    }
    return writes;
}

// Whether the writes change a unit column from what is stored now.
bool unitsChange(const QList<std::pair<QString, QVariant>> &writes, const ProductRecord &current)
{
    // Only first-group (unit scheme) columns count, and only when the written value differs from
    // the stored one, so rewriting a group member with its stored value does not start the unit
    // check.
    const QStringList columns = textColumns() + numberColumns();
    const QVariantList now = textValues(current) + numberValues(current);
    for (const auto &[column, value] : writes)
        if (columnGroups().first().contains(column) && !sameValue(now[columns.indexOf(column)], value)) return true;
    return false;
}

// Runs under the caller's transaction. A code missing from 类别 gives an invalid QVariant, which
// becomes a Refused error naming the trimmed code.
Result<void> requireCategory(const Tdata &data, const QString &code)
{
    Result<QVariant> found = data.scalar(QStringLiteral("select 1 from 类别 where 编码=?"), {code.trimmed()});
    if (!found) return found.error();
    if (!found->isValid())
        return makeError(QStringLiteral("品类[%1]已不存在(可能已被删除),请重新选择品类!").arg(code.trimmed()), {},
                         ErrorKind::Refused);
    return {};
}

} // namespace

// Order: right, non-empty category, then under one transaction the category check, the insert with
// its log row, and the commit. Every error returns before tx.commit().
Result<QString> createProduct(Tdata &data, const OperatorContext &by, const ProductRecord &product)
{
    if (Result<void> allowed = requireRight(data, by, productRight()); !allowed) return allowed.error();
    if (product.category.trimmed().isEmpty()) return makeError(QStringLiteral("请输入品类!"));
    TransactionScope tx(data);
    // under the transaction: a category deleted since the editor listed it takes no product
    if (Result<void> category = requireCategory(data, product.category); !category) return category.error();
    Result<QString> code = insertProduct(data, by, product);
    if (!code) return code;
    if (Result<void> done = tx.commit(); !done) return done.error();
    return code;
}

Result<QString> copyProduct(Tdata &data, const OperatorContext &by, const QString &code)
{
    // The source is read before createProduct checks the right and opens its transaction; the copy
    // gets a new code and, through insertProduct, 淘汰否 set to 否.
    Result<ProductRecord> source = loadProduct(data, code);
    if (!source) return source.error();
    return createProduct(data, by, *source);
}

Result<void> updateProduct(Tdata &data, const OperatorContext &by, const ProductRecord &loaded,
                           const ProductRecord &product)
{
    if (Result<void> allowed = requireRight(data, by, productRight()); !allowed) return allowed;
    TransactionScope tx(data);
    // The stored row is read after the transaction opens, and changedColumns compares against it.
    Result<ProductRecord> current = loadProduct(data, product.code);
    if (!current) return current.error();
    Result<QList<std::pair<QString, QVariant>>> writes = changedColumns(loaded, *current, product);
    if (!writes) return writes.error();
    // Documents and stock are queried only when a unit column really changes value.
    if (unitsChange(*writes, *current)) {
        Result<bool> free = productUnitsFree(data, product.code);
        if (!free) return free.error();
        if (!*free) return makeError(QStringLiteral("该商品已有库存或单据,不能修改规格!"));
    }
    QStringList assignments;
    QVariantList values;
    // Assignments and values are appended in step so each ? meets its value; 编码's value is
    // appended last for the where clause.
    for (const auto &[column, value] : *writes) {
        assignments << column + QStringLiteral("=?");
        values << value;
        if (column == QStringLiteral("品名")) { // the name's sort key with the name
            assignments << QStringLiteral("品名键=?");
            values << gbk::sortKey(value.toString());
        }
    }
    // With no changed column the update is skipped, but the 库存 location move, the log row and the
    // commit below still happen.
    if (!assignments.isEmpty()) {
        Result<int> done =
            data.write(QStringLiteral("update 商品 set %1 where 编码=?").arg(assignments.join(QLatin1Char(','))),
                       values << product.code);
        if (!done) return done.error();
        // Exactly one row must match the code; zero means the product is gone.
        if (*done != 1) return makeError(QStringLiteral("当前无资料可修改!"));
    }
    // The product's 库存 rows move to the first location in GBK order. With no location, the whole
    // edit fails with noLocation before commit.
    Result<QStringList> locations = locationNames(data);
    if (!locations) return locations.error();
    if (locations->isEmpty()) return noLocation();
    if (Result<int> moved =
            data.write(QStringLiteral("update 库存 set 货位=? where 编码=?"), {locations->first(), product.code});
        !moved)
        return moved.error();
    if (Result<void> logged = writeOperatorLog(data, by, QStringLiteral("修改商品资料,商品名修改为:") + product.name);
        !logged)
        return logged;
    return tx.commit();
}

Result<ProductRecord> loadProduct(const Tdata &data, const QString &code)
{
    // Selects every paired column by name; a missing row gives the same 当前无资料可修改! message that
    // updateProduct uses.
    const QStringList columns = textColumns() + numberColumns();
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select %1 from 商品 where 编码=?").arg(columns.join(QLatin1Char(','))), {code});
    if (!q) return q.error();
    // next() moves to the first row, which record() then reads; any further row is ignored.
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
    // Reads 20 price levels, so priceLevelColumns needs at least 20 entries for at() to be valid.
    for (int i = 0; i < 20; ++i)
        p.prices[i] = number(priceLevelColumns().at(i));
    return p;
}

Result<bool> ProductHasNoDocuments(const Tdata &data, const QString &code)
{
    // The first line found in any of these tables answers false; a table that checkedTableName
    // rejects counts as having no lines.
    for (const QString &t : unitFreezingLineTables()) {
        Result<QString> table = checkedTableName(data, t);
        if (!table) continue; // a kind whose table this set lacks has no lines
        Result<QVariant> found =
            data.scalar(QStringLiteral("select 1 from %1 where 编码=? limit 1").arg(*table), {code});
        if (!found) return found.error();
        if (found->isValid()) return false;
    }
    return true;
}

namespace {

// True when sql, with the code bound to its one placeholder, returns a row.
Result<bool> rowFound(const Tdata &data, const QString &sql, const QString &code)
{
    Result<QVariant> found = data.scalar(sql, {code});
    if (!found) return found.error();
    return found->isValid();
}

} // namespace

Result<void> requireLocation(const Tdata &data)
{
    Result<QStringList> locations = locationNames(data);
    if (!locations) return locations.error();
    if (locations->isEmpty()) return noLocation();
    return {};
}

// Looks in 库存, 库存2 and each location's table that checkedStockTable accepts, skipping a rejected
// one, and stops at the first row with a nonzero 数量. It then sums 库存3. Example: movements of +5
// and -5 sum to 0, which means no stock; no row at all gives a null sum, read as 0.
Result<bool> productHoldsStock(const Tdata &data, const QString &code)
{
    QStringList tables = {QStringLiteral("库存"), QStringLiteral("库存2")};
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    for (const QString &location : *locations)
        if (Result<QString> table = checkedStockTable(data, location)) tables << *table;
    for (const QString &table : tables) {
        // A name already starting with a quote is used as is; any other is quoted.
        const QString quoted = table.startsWith(QLatin1Char('"')) ? table : quoteIdentifier(table);
        Result<bool> held =
            rowFound(data, QStringLiteral("select 1 from %1 where 编码=? and 数量<>0 limit 1").arg(quoted), code);
        // An error or a found row ends the search with that result.
        if (!held || *held) return held;
    }
    Result<QVariant> moved = data.scalar(QStringLiteral("select sum(数量) from 库存3 where 编码=?"), {code});
    if (!moved) return moved.error();
    return std::abs(moved->toDouble()) > 1e-9;
}

// Collects each distinct non-empty line table of the document kinds. Returns the name as listed,
// not its checked form, of the first table with a line for the code.
Result<QString> documentTableNaming(const Tdata &data, const QString &code)
{
    QStringList tables;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes())
        if (!k.lineTable.isEmpty() && !tables.contains(k.lineTable.toString())) tables << k.lineTable.toString();
    for (const QString &t : tables) {
        Result<QString> table = checkedTableName(data, t);
        if (!table) continue; // a kind whose table this set lacks has no lines
        Result<bool> found = rowFound(data, QStringLiteral("select 1 from %1 where 编码=? limit 1").arg(*table), code);
        if (!found) return found.error();
        if (*found) return t;
    }
    return QString();
}

Result<bool> productUnitsFree(const Tdata &data, const QString &code)
{
    // Documents first; productHoldsStock runs only when no document line names the product.
    Result<bool> free = ProductHasNoDocuments(data, code);
    if (!free || !*free) return free;
    Result<bool> held = productHoldsStock(data, code);
    if (!held) return held.error();
    return !*held;
}

Result<bool> barcodeUsedElsewhere(const Tdata &data, const QString &barcode, const QString &ownCode)
{
    // A blank bar code counts as unused without a query; otherwise the trimmed bar code is looked
    // up in 备注, where bar codes are stored.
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

Result<void> logProductPrint(Tdata &data, const OperatorContext &by)
{
    // Logs with the level text 一般, which the product writes do not pass.
    return writeOperatorLog(data, by, QStringLiteral("打印商品资料"), QStringLiteral("一般"));
}
