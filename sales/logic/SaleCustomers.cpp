/*
 * Reads 客户 rows for the sales window: a search by text, a lookup by code, the check that a code
 * and a name belong together, and the summed debt. Every read selects kColumns, and customerFrom
 * reads them back by position 0 to 7, so the two must change together.
 */
#include "sales/logic/SaleCustomers.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"

#include <QSqlQuery>

namespace sales {
namespace {

const QString kColumns = QStringLiteral("编码,公司名,性质,结账方式,联系人,电话一,电话二,应收款");

SaleCustomer customerFrom(const QSqlQuery &q)
{
    const QString account = q.value(3).toString().trimmed();
    // Every text is trimmed, and 应收款 is read as a double, which is 0 when the value is not
    // numeric.
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), account.isEmpty() ? QStringLiteral("现金") : account,
            q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
            q.value(6).toString().trimmed(), q.value(7).toDouble()};
}

AppError noCustomer()
{
    return makeError(QStringLiteral("没有此客户资料!"), {}, ErrorKind::NotFound);
}

} // namespace

SqlStatement customerSearchStatement(const QString &text)
{
    const QString like = containsPattern(text.trimmed());
    // The same pattern is bound twice, once for 编码 and once for 公司名, and backslash is the escape
    // character for both matches.
    return {QStringLiteral("select %1 from 客户 where 编码 like ? escape '\\' or 公司名 like ? escape '\\' order by %2")
                .arg(kColumns, gbkOrderTerm(QStringLiteral("公司名"))),
            {like, like}};
}

Result<QList<SaleCustomer>> searchCustomers(const Tdata &data, const QString &text, int limit)
{
    const SqlStatement s = customerSearchStatement(text);
    // The limit is formatted from an int, so only a number is appended; with the default of 50,
    // the statement ends in limit 50.
    Result<QSqlQuery> q = data.read(s.sql + QStringLiteral(" limit %1").arg(limit), s.values);
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    QList<SaleCustomer> found;
    while (rows.next())
        found << customerFrom(rows);
    return found;
}

Result<SaleCustomer> customerByCode(const Tdata &data, const QString &code)
{
    Result<QSqlQuery> q = data.read(QStringLiteral("select %1 from 客户 where 编码=?").arg(kColumns), {code.trimmed()});
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    if (!rows.next()) return noCustomer();
    return customerFrom(rows);
}

Result<void> checkSaleCustomer(const Tdata &data, const QString &code, const QString &name)
{
    const QString refusal = QStringLiteral("请正确输入客户名称!");
    // A blank code or name is refused before any read. Otherwise both must match one row, and no
    // row comes back as an invalid value, which is refused the same way.
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty()) return makeError(refusal, {}, ErrorKind::Invalid);
    Result<QVariant> found =
        data.scalar(QStringLiteral("select 1 from 客户 where 编码=? and 公司名=?"), {code.trimmed(), name.trimmed()});
    if (!found) return found.error();
    if (!found->isValid()) return makeError(refusal, {}, ErrorKind::Invalid);
    return {};
}

Result<Money> customerDebt(const Tdata &data, const QString &customerName)
{
    Result<QVariant> sum =
        data.scalar(QStringLiteral("select sum(欠款) from 销售应收款表 where 客户名称=?"), {customerName.trimmed()});
    if (!sum) return sum.error();
    // A sum over no rows is null, which becomes 0.
    return Money::fromDouble(sum->isNull() ? 0.0 : sum->toDouble());
}

} // namespace sales
