#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

namespace masterdata {

// Deletes the customer row, its last prices (客户售价), or both, in one transaction with a 日志 row for each;
// the row of a customer that has sales is kept (refused). Fails with "请选择要删除的项目!" when neither is chosen.
Result<void> deleteCustomer(Tdata &data, const OperatorContext &by, const QString &code, const QString &name,
                            bool deleteRecord, bool deletePrices);

// The columns the customer list can be sorted by.
const QStringList &customerSortColumns();
// Every customer with a name, ordered by a column of customerSortColumns() (公司名 when empty or unknown).
Result<SqlStatement> customerSortStatement(const QString &column, bool descending);

} // namespace masterdata
