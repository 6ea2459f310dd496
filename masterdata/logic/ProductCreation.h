#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/PreparedStatement.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class Tdata;

namespace masterdata {

// Creating a product, written once for the editor and the import: the code category + "S" + a number never
// given before, the 商品 row, its 库存 row and a zero row in every location's stock table. Statements are
// prepared once and run for each product inside the caller's transaction.
class ProductCreation {
  public:
    ProductCreation(Tdata &data, QStringList columns);
    // Finds every location's stock table; fails when one is missing ("货位[…]的库存表不存在,不能增加商品!"),
    // and, when a location is required, when there is none.
    Result<void> prepare(bool requireLocation);
    // Writes one product: `values` fill the columns given at construction (autoid and 编码 come first, made
    // here). Returns the code.
    Result<QString> create(const QString &category, const QVariantList &values);

  private:
    Result<qint64> nextNumber(const QString &category);

    Tdata &m_data;
    QStringList m_columns;
    PreparedStatement m_highest, m_taken, m_addProduct, m_addTotal;
    QStringList m_locations;
    std::vector<std::unique_ptr<PreparedStatement>> m_addLocationRow;
};

} // namespace masterdata
