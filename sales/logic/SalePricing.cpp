/*
 * Finds a sale line's unit price. priceColumnOfKind maps a 性质 to a 商品 column taken only from fixed
 * names, and salePriceFor tries the customer's last price before that column.
 */
#include "sales/logic/SalePricing.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

namespace sales {

std::optional<QString> priceColumnOfKind(const QString &priceKind)
{
    static const QStringList same = {QStringLiteral("批价"),   QStringLiteral("售价"),   QStringLiteral("进价"),
                                     QStringLiteral("价格一"), QStringLiteral("价格二"), QStringLiteral("价格三"),
                                     QStringLiteral("价格四"), QStringLiteral("价格五")};
    static const QStringList digits = {QStringLiteral("价格6"), QStringLiteral("价格7"), QStringLiteral("价格8"),
                                       QStringLiteral("价格9"), QStringLiteral("价格10")};
    static const QStringList words = {QStringLiteral("价格六"), QStringLiteral("价格七"), QStringLiteral("价格八"),
                                      QStringLiteral("价格九"), QStringLiteral("价格十")};
    const QString kind = priceKind.trimmed();
    if (same.contains(kind)) return kind;
    // The digit spellings 6 to 10 map by position to the word-named columns, so 价格6 becomes 价格六.
    // 价格11 to 价格20 are kept as typed, and anything else, such as 价格5 or 价格21, names no column.
    if (const qsizetype i = digits.indexOf(kind); i >= 0) return words.at(i);
    for (int n = 11; n <= 20; ++n)
        if (kind == QStringLiteral("价格%1").arg(n)) return kind;
    return std::nullopt;
}

Result<std::optional<double>> salePriceFor(const Tdata &data, const SalePriceQuery &query, const QString &productCode)
{
    const QString code = productCode.trimmed();
    const QString customer = query.customerCode.trimmed();
    std::optional<QString> column = QStringLiteral("售价");
    if (!customer.isEmpty()) {
        if (query.useHistory) {
            Result<QVariant> last = data.scalar(
                QStringLiteral("select 最近售价 from 客户售价 where 客户编码=? and 商品编码=?"), {customer, code});
            if (!last) return last.error();
            // A recorded 最近售价 wins over every column. An invalid value means there is no row for
            // this customer and product, and the column lookup follows.
            if (last->isValid()) return std::optional<double>(last->toDouble());
        }
        column = priceColumnOfKind(query.priceKind);
        // No column gives an empty result rather than an error, and 商品 is not read.
        if (!column) return std::optional<double>();
    }
    // the column comes from the fixed table above, never from the text typed
    Result<QVariant> price =
        data.scalar(QStringLiteral("select %1 from 商品 where 淘汰否='否' and 编码=?").arg(*column), {code});
    if (!price) return price.error();
    // A product that is not found, or whose 淘汰否 is not 否, comes back as an invalid value and gives
    // an empty result.
    if (!price->isValid()) return std::optional<double>();
    return std::optional<double>(price->toDouble());
}

} // namespace sales
