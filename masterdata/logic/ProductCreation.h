#pragma once

#include "masterdata/logic/CodeNumbers.h"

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
// prepared once and run for each product inside the caller's transaction; the highest number is read once per
// transaction (newTransaction()) and counted on from there.
class ProductCreation {
  public:
    ProductCreation(Tdata &data, QStringList columns);
    // Finds every location's stock table; fails when one is missing ("货位[…]的库存表不存在,不能增加商品!"),
    // and, when a location is required, when there is none.
    Result<void> prepare(bool requireLocation);
    // Writes one product: `values` fill the columns given at construction (autoid and 编码 come first, made
    // here). Returns the code.
    Result<QString> create(const QString &category, const QVariantList &values);
    // The caller's next create() runs in another transaction: the highest number and today are read again.
    void newTransaction()
    {
        m_numbers.newTransaction();
        m_today.clear();
    }
    // The transaction was rolled back and its products are written again: they get the numbers they had.
    void rewind() { m_numbers.rewind(); }

  private:
    Tdata &m_data;
    QStringList m_columns;
    qsizetype m_name = -1; // 品名 among the columns, when its sort key is written beside it
    PreparedStatement m_addProduct, m_addTotal;
    CodeNumbers m_numbers;
    QString m_today; // of this transaction
    QStringList m_locations;
    std::vector<std::unique_ptr<PreparedStatement>> m_addLocationRow;
};

} // namespace masterdata
