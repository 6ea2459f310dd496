/*
 * Builds what a sale's print, export and lookup statement read, and the functions its templates
 * call. The list statement and its totals share lookupFilterWhere, with one bound value per
 * placeholder. The template helpers map between a stored setting, a file name and a style index.
 * The report functions look up product, customer and salesman texts through firstText, which turns
 * any read error or missing row into an empty string.
 */
#include "sales/logic/SalePrint.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/text/Money.h"

namespace sales {
namespace {

QString firstText(const Tdata &data, const QString &sql, const QString &value)
{
    Result<QVariant> v = data.scalar(sql, {value.trimmed()});
    return v && v->isValid() ? v->toString().trimmed() : QString();
}

} // namespace

SqlStatement lookupFilterWhere(const LookupFilter &filter)
{
    const QString like = QStringLiteral(" like ? escape '\\'");
    // Values bind in placeholder order: the two dates, inclusive at both ends, then the contains
    // patterns for 客户编码, 客户名称, 备注 and 单号.
    return {QStringLiteral(" where 日期>=? and 日期<=? and 客户编码%1 and 客户名称%1 and 备注%1 and 单号%1").arg(like),
            {filter.dateFrom.trimmed(), filter.dateTo.trimmed(), containsPattern(filter.partyCode.trimmed()),
             containsPattern(filter.partyName.trimmed()), containsPattern(filter.remark.trimmed()),
             containsPattern(filter.number.trimmed())}};
}

QStringList saleTemplateFiles()
{
    // A file's position here is its style number, 0 to 6, so the order must stay fixed.
    return {QStringLiteral("printreport3_new_01.frf"),
            QStringLiteral("printreport3_new_02.frf"),
            QStringLiteral("printreport3_new_03.frf"),
            QStringLiteral("printreport3_new_04.frf"),
            QStringLiteral("printreport3_new_05.frf"),
            QStringLiteral("printreport3_new_06.frf"),
            QStringLiteral("zdy.frf")};
}

int saleStyleOfFile(const QString &file)
{
    // A file not in the list has index -1, which qMax lifts to 0, the first style; zdy.frf gives
    // 6.
    return qMax(0, int(saleTemplateFiles().indexOf(file.trimmed())));
}

QString saleTemplateOfSetting(const QString &setting)
{
    const QString name = setting.trimmed();
    // Only a bare .frf file name is accepted; a separator, .., or a colon falls back to the first
    // file. For example, sub/a.frf gives qmfrf/printreport3_new_01.frf, while zdy.frf gives
    // qmfrf/zdy.frf.
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       !name.contains(QStringLiteral("..")) && !name.contains(QLatin1Char(':')) &&
                       name.endsWith(QStringLiteral(".frf"), Qt::CaseInsensitive);
    return QStringLiteral("qmfrf/") + (plain ? name : saleTemplateFiles().first());
}

Result<ReportDataSet> salePrintDataSet(const Tdata &data, const QString &number)
{
    // These are inner joins to 客户 and 商品, so a sale whose customer has no row, or a line whose
    // product has none, is left out of the print. distinct drops duplicate rows.
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral("select distinct 客户.公司名,客户.电话一,销售主.单号,销售子.品名,销售子.大单位,销售子.件数量,"
                       "销售子.件售价,销售子.金额,销售主.帐户,销售主.金额合计,销售主.操作员,销售子.备注,销售子.序号,"
                       "销售子.进率,商品.保质期 as 保质期1,销售主.备注 as 主备注,销售子.出货仓库,销售子.有效期,"
                       "商品.公司名 as 生产单位,销售主.业务员 as 业务员,销售主.日期 "
                       "from 销售主 join 客户 on 销售主.客户编码=客户.编码 join 销售子 on 销售主.单号=销售子.单号 "
                       "join 商品 on 销售子.编码=商品.编码 where 销售主.单号=? order by 销售子.序号"),
        {number.trimmed()});
}

SqlStatement saleExportStatement(const QString &number)
{
    return {QStringLiteral("select 业务员,销售主.客户名称,销售子.单号,序号,编码,大单位,数量,出货仓库,进率 as 折扣,"
                           "件售价 as 售价,金额,品名,销售子.备注 as 备注1,生产日期,有效期 as 备注2 "
                           "from 销售主 join 销售子 on 销售主.单号=销售子.单号 where 销售子.单号=? order by 序号"),
            {number.trimmed()}};
}

Result<ReportDataSet> saleStatementDataSet(const Tdata &data, const LookupFilter &filter)
{
    // the columns the sale's lookup offers, so a statement sorts as the list does
    const DocumentKindInfo &sale = documentKind(TDocumentKind::dkSale);
    // An empty choice takes the lookup's default sort. A name outside the lookup's columns is
    // refused before any read, and 单号 breaks ties.
    const QString sortName =
        filter.sortColumn.trimmed().isEmpty() ? lookupDefaultSortOf(sale) : filter.sortColumn.trimmed();
    Result<QString> sort = checkedColumnName(sortName, lookupSortColumnsOf(sale));
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    const SqlStatement where = lookupFilterWhere(filter);
    return ReportDataSet::fromStatement(
        QStringLiteral("ADOQuery1"), data,
        QStringLiteral("select 单号,发票号,客户名称,数量合计,金额合计 from 销售主%1 order by %2,单号")
            .arg(where.sql, *sort),
        where.values);
}

Result<ReportDataSet> saleStatementTotals(const Tdata &data, const LookupFilter &filter)
{
    const SqlStatement where = lookupFilterWhere(filter);
    return ReportDataSet::fromStatement(
        QStringLiteral("ADOQuery2"), data,
        QStringLiteral(
            "select coalesce(sum(金额合计),0) as 金额合计,coalesce(sum(数量合计),0) as 数量合计 from 销售主") +
            where.sql,
        where.values);
}

QString productQuickCodeByName(const Tdata &data, const QString &name)
{
    return firstText(data, QStringLiteral("select 条码 from 商品 where 品名=? order by 编码 limit 1"), name);
}

QString salesmanPhone(const Tdata &data, const QString &name)
{
    return firstText(data, QStringLiteral("select 电话 from 业务员 where 业务员姓名=? limit 1"), name);
}

ReportFunctions saleReportFunctions(const Tdata &data, const QString &customerName)
{
    ReportFunctions f;
    // The functions capture this pointer, so data must outlive the returned ReportFunctions;
    // customerName is captured by value.
    const Tdata *db = &data;
    // arg yields the first argument as text, or an empty string when called with none.
    auto arg = [](const QVariantList &args) { return args.isEmpty() ? QString() : args.first().toString(); };
    f.functions.insert(QStringLiteral("NtoC"), [](const QVariantList &args) -> QVariant {
        return args.isEmpty() ? QString() : AmountToChineseCapitals(args.first().toDouble());
    });
    f.functions.insert(QStringLiteral("gettxm"), [db, arg](const QVariantList &args) -> QVariant {
        // gettxm returns the 商品 备注 of the lowest-coded product with that name, while getsjm below
        // returns its 条码.
        return firstText(*db, QStringLiteral("select 备注 from 商品 where 品名=? order by 编码 limit 1"), arg(args));
    });
    // Returns the stored 公司名 when a customer of exactly that name exists; otherwise it returns the
    // given name, trimmed.
    f.functions.insert(QStringLiteral("getchm"), [db, customerName](const QVariantList &) -> QVariant {
        const QString found =
            firstText(*db, QStringLiteral("select 公司名 from 客户 where 公司名=? limit 1"), customerName);
        return found.isEmpty() ? customerName.trimmed() : found;
    });
    f.functions.insert(QStringLiteral("getsjm"), [db, arg](const QVariantList &args) -> QVariant {
        return productQuickCodeByName(*db, arg(args));
    });
    f.functions.insert(QStringLiteral("getywydh"),
                       [db, arg](const QVariantList &args) -> QVariant { return salesmanPhone(*db, arg(args)); });
    return f;
}

} // namespace sales
