/*
 * Writes a new product together with all of its stock rows. The constructor builds the insert
 * statements. prepare() prepares them, reads the locations and prepares one insert for each
 * location's stock table, so it must run before create(). create() takes the next number, forms
 * the code and writes the 商品 row, the 库存 row and one row per location, in that order. m_locations
 * and m_addLocationRow are filled together, so index i in one matches index i in the other.
 */
#include "masterdata/logic/ProductCreation.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QSet>

namespace masterdata {

namespace {
// The name's sort key goes in with the name, unless the server keeps it.
QString insertProductSql(const QStringList &columns, bool withSortKey)
{
    // The bound row in create() must follow this order: autoid, 编码, the given columns, then 品名键.
    // For example, columns {条码,品名} with a sort key give "insert into 商品(autoid,编码,条码,品名,品名键)
    // values(?,?,?,?,?)".
    QStringList all = QStringList{QStringLiteral("autoid"), QStringLiteral("编码")} + columns;
    if (withSortKey) all << QStringLiteral("品名键");
    return QStringLiteral("insert into 商品(%1) values(%2)")
        .arg(all.join(QLatin1Char(',')), QStringList(all.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}
} // namespace

// Members are initialised in declaration order, and m_name is declared before m_addProduct, so
// insertProductSql sees the final m_name. m_name is -1 when the server keeps sort keys or when 品名
// is not among the columns.
ProductCreation::ProductCreation(Tdata &data, QStringList columns)
    : m_data(data), m_columns(std::move(columns)),
      m_name(data.dialect().serverKeepsSortKeys() ? -1 : m_columns.indexOf(QStringLiteral("品名"))),
      m_addProduct(data, insertProductSql(m_columns, m_name >= 0)),
      m_addTotal(data, QStringLiteral(
                           "insert into 库存(货位,编码,数量,金额,日期,标记,组合库存) values('库存',?,0,0,?,0,'0')")),
      m_numbers(data, QStringLiteral("商品"), QStringLiteral("select 1 from 商品 where 编码=?"))
{}

Result<void> ProductCreation::prepare(bool requireLocation)
{
    // Both fixed statements are prepared before any location is read, so a bad statement fails
    // without reading the catalogue.
    for (PreparedStatement *s : {&m_addProduct, &m_addTotal})
        if (Result<void> ready = s->prepare(); !ready) return ready;
    Result<QStringList> locations = m_data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    if (requireLocation && locations->isEmpty())
        return makeError(QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!"), {}, ErrorKind::NotFound);
    m_locations = *locations;
    // Clearing first keeps a second prepare() from adding a second statement for each location.
    m_addLocationRow.clear();
    // the catalogue read once for every location
    Result<QStringList> tables = m_data.column(m_data.dialect().userTables());
    if (!tables) return tables.error();
    // A set turns each table check into a lookup instead of a scan of the list.
    const QSet<QString> known(tables->cbegin(), tables->cend());
    for (const QString &location : m_locations) {
        Result<void> valid = validateStockTableName(location);
        // There are three outcomes: a location name that is not valid, a valid name whose table is
        // in the catalogue (quoted), or a valid name whose table is missing. Either error is
        // reported by the message below, which carries the underlying detail.
        Result<QString> table = !valid ? Result<QString>(valid.error())
                                : known.contains(stockTableName(location))
                                    ? Result<QString>(quoteIdentifier(stockTableName(location)))
                                    : Result<QString>(makeError(QStringLiteral("数据表[%1]不存在!").arg(location)));
        if (!table)
            return makeError(QStringLiteral("货位[%1]的库存表不存在,不能增加商品!").arg(location),
                             table.error().detail);
        // The quoted table name goes into the statement text itself.
        m_addLocationRow.push_back(std::make_unique<PreparedStatement>(m_data, stockRowStatement(*table)));
        if (Result<void> ready = m_addLocationRow.back()->prepare(); !ready) return ready;
    }
    return {};
}

Result<QString> ProductCreation::create(const QString &category, const QVariantList &values)
{
    Result<qint64> number = m_numbers.next(category + QStringLiteral("S"));
    if (!number) return number.error();
    // Today is read once per transaction and cleared by newTransaction(), so all rows of one
    // transaction share a date.
    if (m_today.isEmpty()) m_today = todayText();
    // For example, category "12" and number 7 give "12S7". Numbers are drawn per prefix, which is
    // the category plus "S".
    const QString code = category + QStringLiteral("S") + QString::number(*number);
    QVariantList row = QVariantList{*number, code} + values;
    // m_name indexes the columns, and values fills those columns in the same order, so the same
    // index picks out the name.
    if (m_name >= 0) row << gbk::sortKey(values.value(m_name).toString());
    if (Result<int> added = m_addProduct.write(row); !added) return added.error();
    if (Result<int> added = m_addTotal.write({code, m_today}); !added) return added.error();
    // Each location statement gets its own location name as the first value, together with zero
    // amounts and today.
    for (size_t i = 0; i < m_addLocationRow.size(); ++i)
        if (Result<int> added =
                m_addLocationRow[i]->write({m_locations.at(int(i)), code, 0, 0, m_today, QStringLiteral("0")});
            !added)
            return added.error();
    return code;
}

} // namespace masterdata
