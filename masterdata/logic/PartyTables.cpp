/*
 * Sets up the four master-data tables that the shared window pattern edits. Each is built once by
 * its factory on the first call of its accessor and then kept for the program's life. Customers
 * and suppliers share their hooks: a delete is refused while a document of their kind names the
 * party or a debt is open, a name taken by another row is refused, and renames are carried
 * elsewhere. Locations instead create, fill and drop a stock table named after each row. Salesmen
 * have no hooks and no right, so only the operator is checked.
 */
#include "masterdata/logic/PartyTables.h"

#include "masterdata/logic/PartyNames.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/Money.h"

namespace masterdata {

namespace {
// The success text shared by the customer, supplier and salesman inserts.
QString ok()
{
    return QStringLiteral("保存成功！");
}

// Refused while a document of the kind names the party (code, name), then while the party still owes.
Result<QString> refuseWhileInUse(const Tdata &data, TDocumentKind kind, const QString &code, const QString &name,
                                 const QString &message, const PartyNames &names)
{
    // The document kind supplies the header table and its party columns, so one check serves sales
    // for customers and purchase receipts for suppliers.
    const DocumentColumns &c = documentKind(kind).columns;
    // Code and name must both match, so documents naming the code under another name do not block
    // the delete.
    Result<QVariant> found = data.scalar(QStringLiteral("select count(*) from %1 where %2=? and %3=?")
                                             .arg(headerTableOf(kind), c.partyCode.toString(), c.partyName.toString()),
                                         {code, name});
    if (!found) return found.error();
    if (found->toInt() > 0) return message;
    // The open debt is asked only when no document matched, and its text, empty or a refusal, is
    // returned as is.
    return openDebtRefusal(data, names, code, name);
}

// Adapts carryPartyName to the afterRename signature, holding names by reference.
auto carryingRenames(const PartyNames &names)
{
    return [&names](Tdata &data, const QString &code, const QString &from, const QString &to) {
        return carryPartyName(data, names, code, from, to);
    };
}

// Adapts takenNameRefusal to the saveRefusal signature, also holding names by reference.
auto refusingTakenNames(const PartyNames &names)
{
    return [&names](const Tdata &data, const QString &code, const QString &name) {
        return takenNameRefusal(data, names, code, name);
    };
}

PartyTable makeCustomers()
{
    PartyTable t;
    t.table = QStringLiteral("客户");
    t.right = QStringLiteral("客户资料查询");
    t.caption = QStringLiteral("客户信息管理");
    // Field 0 is the code and field 1 the name. Columns and captions are paired as given, e.g.
    // column 电话一 is shown as 地址 and 所处街区 as 期初应收. 性质 has choices, which makes it a drop-down that
    // must be filled.
    t.fields = {
        {QStringLiteral("编码"), QStringLiteral("编码(拼音码)*："), QStringLiteral("编码"), {}},
        {QStringLiteral("公司名"), QStringLiteral("客户名称(公司名)*："), QStringLiteral("客户名称"), {}},
        {QStringLiteral("电话一"), QStringLiteral("地址+联系电话*："), QStringLiteral("地址"), {}},
        {QStringLiteral("性质"), QStringLiteral("*授予客户商品销售价格为："), QStringLiteral("售价性质"),
         customerPriceKinds(), QStringLiteral("销售开单时,默认对应的商品价格")},
        {QStringLiteral("电话二"), QStringLiteral("传真："), QStringLiteral("传真"), {}},
        {QStringLiteral("负责人"), QStringLiteral("备用电话："), QStringLiteral("备用电话"), {}},
        {QStringLiteral("传真"), QStringLiteral("备用手机："), QStringLiteral("备用手机"), {}},
        {QStringLiteral("联系人"), QStringLiteral("联系人："), QStringLiteral("联系人"), {}},
        {QStringLiteral("银行账号"), QStringLiteral("银行账户："), QStringLiteral("银行账户"), {}},
        {QStringLiteral("结账方式"), QStringLiteral("结账方式："), QStringLiteral("结账方式"), {}},
        {QStringLiteral("结账日"), QStringLiteral("结账日："), QStringLiteral("结账日"), {}},
        {QStringLiteral("行业类别"), QStringLiteral("行业类别："), QStringLiteral("行业类别"), {}},
        {QStringLiteral("所处片区"), QStringLiteral("所处片区："), QStringLiteral("所处片区"), {}},
        {QStringLiteral("邮件地址"), QStringLiteral("邮件："), QStringLiteral("邮件"), {}},
        {QStringLiteral("所处街区"), QStringLiteral("期初应收："), QStringLiteral("期初应收"), {}},
    };
    t.listColumns = t.fieldColumns();
    // The first list leaves out rows with an empty 公司名; with no reloadOrder, the list after a save
    // or delete reruns the last list.
    t.startCondition = QStringLiteral("公司名<>''");
    t.showInsertedAlone = true;
    t.afterInsert = t.afterUpdate = PartyTable::AfterSave::Disable;
    t.requiredMessage = QStringLiteral("请你确保带 [*] 的资料不为空!");
    t.insertQuestion = QStringLiteral("是否保存此客户？");
    t.updateQuestion =
        QStringLiteral("此客户编码已经存在,你是否要修改此编码的客户资料呢?如果不要，请你重新输入其它的客户编码!");
    t.insertLog = QStringLiteral("新增加客户信息资料,新增加的客户名是:");
    t.updateLog = QStringLiteral("修改客户信息资料,修改后的客户名是:");
    t.deleteLog = QStringLiteral("删除客户资料,删除的客户名为: ");
    t.insertedText = ok();
    t.updatedText = QStringLiteral("修改成功！");
    t.deletedText = QStringLiteral("删除成功！");
    t.saveFailedText = QStringLiteral("保存失败！");
    t.exportName = QStringLiteral("客户信息");
    // Deleting a customer is refused once a sale names it, or while it still owes.
    t.deleteRefusal = [](const Tdata &data, const QString &code, const QString &name) {
        return refuseWhileInUse(data, TDocumentKind::dkSale, code, name,
                                QStringLiteral("已经销售过商品给此顾客，资料不能删除！"), customerNames());
    };
    t.afterRename = carryingRenames(customerNames());
    t.saveRefusal = refusingTakenNames(customerNames());
    return t;
}

PartyTable makeSuppliers()
{
    PartyTable t;
    t.table = QStringLiteral("供应商");
    t.right = QStringLiteral("供应商信息管理");
    t.caption = QStringLiteral("供应商信息管理");
    t.fields = {
        {QStringLiteral("编码"), QStringLiteral("商号(拼音码)*："), QStringLiteral("编码"), {}},
        {QStringLiteral("公司名"), QStringLiteral("供应商名称(公司名)*:"), QStringLiteral("公司名"), {}},
        {QStringLiteral("联系人"), QStringLiteral("联系人："), QStringLiteral("联系人"), {}},
        {QStringLiteral("电话一"), QStringLiteral("地 址："), QStringLiteral("地址"), {}},
        {QStringLiteral("电话二"), QStringLiteral("传 真："), QStringLiteral("传真"), {}},
        {QStringLiteral("电话"), QStringLiteral("电话："), QStringLiteral("电话"), {}},
        {QStringLiteral("手机"), QStringLiteral("手机："), QStringLiteral("手机"), {}},
        {QStringLiteral("邮箱"), QStringLiteral("邮 箱："), QStringLiteral("邮箱"), {}},
        {QStringLiteral("银行账户"), QStringLiteral("银行账户："), QStringLiteral("银行账户"), {}},
        {QStringLiteral("行业类别"), QStringLiteral("行业类别："), QStringLiteral("行业类别"), {}},
        {QStringLiteral("期初应付"), QStringLiteral("期初应付："), QStringLiteral("期初应付"), {}},
    };
    t.listColumns = t.fieldColumns();
    // After a save or delete the list is reloaded by 公司名 under the GBK collation; the first list
    // has no condition or order.
    t.reloadOrder = QStringLiteral("公司名 collate GBK asc");
    t.afterUpdate = PartyTable::AfterSave::Keep; // an update reloads the list only
    // Enter saves from box 4 (电话二) through box 10 (期初应付); an insert keeps the default of emptying
    // the boxes.
    t.saveOnEnter = {4, 5, 6, 7, 8, 9, 10};
    t.requiredMessage = QStringLiteral("请你确保:带[*]号的资料不为空!");
    t.insertQuestion = QStringLiteral("是否保存此客户？");
    t.updateQuestion =
        QStringLiteral("此供应商编码已经存在,你是否要修改此编码的供应商资料呢?如果不要，请你重新输入其它的供应商编码!");
    t.deleteQuestion = QStringLiteral("是否删除当前供应商？");
    t.insertLog = QStringLiteral("新增加供应商资料,新增的供应商名称是：");
    t.updateLog = QStringLiteral("修改供应商资料,修改后的供应商名称是：");
    t.deleteLog = QStringLiteral("删除供应商资料,删除的供应商名称是：");
    t.insertedText = ok();
    t.updatedText = QStringLiteral("修改成功！");
    t.deletedText = QStringLiteral("删除成功！");
    t.saveFailedText = QStringLiteral("保存失败！");
    t.exportName = QStringLiteral("供商信息");
    // A supplier named by any purchase receipt cannot be deleted.
    t.deleteRefusal = [](const Tdata &data, const QString &code, const QString &name) {
        return refuseWhileInUse(data, TDocumentKind::dkPurchaseReceipt, code, name,
                                QStringLiteral("已经从该供应商处进过货，不能删除!"), supplierNames());
    };
    t.afterRename = carryingRenames(supplierNames());
    t.saveRefusal = refusingTakenNames(supplierNames());
    return t;
}

// Runs the dialect's table query with the name bound; the table exists exactly when the scalar is
// valid.
Result<bool> tableExists(const Tdata &data, const QString &name)
{
    Result<QVariant> found = data.scalar(data.dialect().tableExists(), {name});
    if (!found) return found.error();
    return found->isValid();
}

PartyTable makeLocations()
{
    PartyTable t;
    t.table = QStringLiteral("货位");
    t.right = QStringLiteral("仓库货位增加");
    t.caption = QStringLiteral("货位信息管理");
    t.fields = {
        {QStringLiteral("货位编码"), QStringLiteral("仓库编码："), QStringLiteral("货位编码"), {}},
        {QStringLiteral("货位名称"), QStringLiteral("仓库名称:"), QStringLiteral("货位名称"), {}},
        {QStringLiteral("货位性质"), QStringLiteral("仓库性质："), QStringLiteral("货位性质"), {}},
        {QStringLiteral("管理人员"), QStringLiteral("管理人员："), QStringLiteral("管理人员"), {}},
        {QStringLiteral("备注"), QStringLiteral("备注："), QStringLiteral("备注"), {}},
    };
    t.listColumns = t.fieldColumns();
    t.reloadOrder = QStringLiteral("货位编码 asc");
    t.searchOnCodeOnly = true;
    t.saveOnEnter = {4};
    // Code and name together identify a location, so saving a new name under an existing code is
    // planned as an insert.
    t.rowByCodeAndName = true;
    // With no log texts locations write no 日志 rows, and with no updateQuestion an existing row is
    // updated without asking.
    t.requiredMessage = QStringLiteral("请你确保:货位编码,货位名称 这二个重要资料不为空!");
    t.insertQuestion = QStringLiteral("是否保存此货位信息？");
    t.deleteQuestion = QStringLiteral("如果您已经在这个仓库中录入了信息,请你不要随意删除本仓库,是否删除当前货位信息？");
    t.updatedText = QStringLiteral("修改成功！!");
    t.deletedText = QStringLiteral("删除成功！");
    // The failure text points at the name because the stock table named after it is created in the
    // same transaction.
    t.saveFailedText = QStringLiteral("保存失败！系统不允许你用此货位名称,请用其它的货位名称试试。");
    // The stock table is created and filled with the row, in the same transaction; a name that cannot be a
    // table (or is taken by any table) fails at the create, so no row is written either.
    t.beforeInsert = [](Tdata &data, const QString &name) -> Result<void> {
        // Create runs before Fill; a failing create returns at once and Fill is never tried.
        Result<void> made = MaintainWarehouseStockTable(data, StockTableMode::Create, name);
        if (!made) return made;
        return MaintainWarehouseStockTable(data, StockTableMode::Fill, name);
    };
    // Stock or its value would be lost with the table while 库存 kept its totals: refused while any quantity or
    // amount is not zero.
    t.deleteRefusal = [](const Tdata &data, const QString &, const QString &name) -> Result<QString> {
        // A location without a stock table holds nothing, so its delete is not refused.
        Result<bool> exists = tableExists(data, stockTableName(name));
        if (!exists) return exists.error();
        if (!*exists) return QString();
        const QString from =
            QStringLiteral(" from %1 where 数量<>0 or 金额<>0").arg(quoteIdentifier(stockTableName(name)));
        Result<QVariant> held = data.scalar(QStringLiteral("select count(*)") + from);
        if (!held) return held.error();
        // Rows are counted first, so the sums are only read when something is held.
        if (held->toInt() == 0) return QString();
        Result<QVariant> quantity = data.scalar(QStringLiteral("select sum(数量)") + from);
        if (!quantity) return quantity.error();
        Result<QVariant> amount = data.scalar(QStringLiteral("select sum(金额)") + from);
        if (!amount) return amount.error();
        // E.g. rows (2, 10), (0, 5) and (-0.5, 0) give 3 items, quantity total 1.5 and amount 15
        // in Money's fixed text.
        return QStringLiteral(
                   "仓库[%1]中还有 %2 种商品的库存数量或金额不为零(数量合计 %3，金额合计 %4)，不能删除此仓库!")
            .arg(name, QString::number(held->toInt()), QString::number(quantity->toDouble(), 'g', 12),
                 Money::fromDouble(amount->toDouble()).toFixedText());
    };
    // A row whose stock table is already missing can still be deleted.
    t.beforeDelete = [](Tdata &data, const QString &name) -> Result<void> {
        // Because deletePartyRecord asks the refusal first, a table still holding stock never
        // reaches this drop.
        Result<bool> exists = tableExists(data, stockTableName(name));
        if (!exists) return exists.error();
        if (!*exists) return {};
        return MaintainWarehouseStockTable(data, StockTableMode::Drop, name);
    };
    return t;
}

PartyTable makeSalesmen()
{
    PartyTable t;
    t.table = QStringLiteral("业务员");
    // An empty right means every write checks only that the operator exists.
    t.right = QString();
    t.caption = QStringLiteral("业务员信息管理");
    t.fields = {
        {QStringLiteral("客服代号"), QStringLiteral("客服代号*："), QStringLiteral("客服代号"), {}},
        {QStringLiteral("业务员姓名"), QStringLiteral("业务员姓名*:"), QStringLiteral("业务员姓名"), {}},
        {QStringLiteral("身份证号"), QStringLiteral("身份证号："), QStringLiteral("身份证号"), {}},
        {QStringLiteral("电话"), QStringLiteral("联系电话："), QStringLiteral("家庭电话"), {}},
        {QStringLiteral("备注"), QStringLiteral("备注："), QStringLiteral("备注"), {}},
        {QStringLiteral("家庭地址"), QStringLiteral("家庭地址："), QStringLiteral("家庭地址"), {}},
        {QStringLiteral("手机"), QStringLiteral("手机："), QStringLiteral("手机"), {}},
        {QStringLiteral("邮箱"), QStringLiteral("邮箱："), QStringLiteral("邮箱"), {}},
        {QStringLiteral("学历"), QStringLiteral("学历："), QStringLiteral("学历"), {}},
        {QStringLiteral("工资卡号"), QStringLiteral("工资卡号："), QStringLiteral("工资卡号"), {}},
        {QStringLiteral("所属片区"), QStringLiteral("所属片区："), QStringLiteral("所属片区"), {}},
    };
    // The grid order differs from the box order: 家庭地址 is fourth in the list but sixth among the
    // boxes.
    t.listColumns = {QStringLiteral("客服代号"), QStringLiteral("业务员姓名"), QStringLiteral("身份证号"),
                     QStringLiteral("家庭地址"), QStringLiteral("电话"),       QStringLiteral("手机"),
                     QStringLiteral("备注"),     QStringLiteral("工资卡号"),   QStringLiteral("所属片区"),
                     QStringLiteral("邮箱"),     QStringLiteral("学历")};
    t.startOrder = QStringLiteral("客服代号");
    t.reloadOrder = QStringLiteral("客服代号 asc");
    t.afterInsert = t.afterUpdate = PartyTable::AfterSave::Keep; // a save reloads the list only
    t.saveOnEnter = {4};
    t.requiredMessage = QStringLiteral("请你确保:带[*]的资料不为空!");
    t.insertQuestion = QStringLiteral("是否保存此业务员？");
    // a save over an existing code asks first: a new salesman typed with the code of the selected row would
    // otherwise overwrite that salesman without a word
    t.updateQuestion =
        QStringLiteral("此客服代号已经存在,你是否要修改此客服代号的业务员资料呢?如果不要，请你重新输入其它的客服代号!");
    t.deleteQuestion = QStringLiteral("是否删除当前业务员？");
    t.insertLog = QStringLiteral("新增加业务员资料,业务员名为:");
    t.updateLog = QStringLiteral("修改业务员资料,修改后的业务员名为:");
    t.deleteLog = QStringLiteral("删除业务员资料,删除的业务员名为:");
    t.insertedText = ok();
    t.updatedText = QStringLiteral("修改成功！");
    t.deletedText = QStringLiteral("删除成功！");
    t.saveFailedText = QStringLiteral("保存失败！");
    t.exportName = QStringLiteral("业务员信息");
    // No refusal or extra-step hooks are set, so salesman saves and deletes write only the 日志 row
    // and the row itself.
    return t;
}
} // namespace

const QStringList &customerPriceKinds()
{
    // Built once on first call: eight named kinds followed by 价格6 through 价格20, 23 in all.
    static const QStringList kinds = [] {
        QStringList k{QStringLiteral("售价"),   QStringLiteral("批价"),   QStringLiteral("进价"),
                      QStringLiteral("价格一"), QStringLiteral("价格二"), QStringLiteral("价格三"),
                      QStringLiteral("价格四"), QStringLiteral("价格五")};
        for (int i = 6; i <= 20; ++i)
            k << QStringLiteral("价格%1").arg(i);
        return k;
    }();
    return kinds;
}

// The static is made on the first call and returned thereafter; C++ runs its initialisation once
// even on concurrent first calls.
const PartyTable &customerTable()
{
    static const PartyTable t = makeCustomers();
    return t;
}
const PartyTable &supplierTable()
{
    static const PartyTable t = makeSuppliers();
    return t;
}
const PartyTable &locationTable()
{
    static const PartyTable t = makeLocations();
    return t;
}
const PartyTable &salesmanTable()
{
    static const PartyTable t = makeSalesmen();
    return t;
}

} // namespace masterdata
