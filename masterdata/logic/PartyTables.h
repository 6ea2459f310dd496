#pragma once

#include "masterdata/logic/PartyTable.h"

namespace masterdata {

// The four master-data tables kept through the shared window pattern.
const PartyTable &customerTable(); // 客户
const PartyTable &supplierTable(); // 供应商
const PartyTable &locationTable(); // 货位, each with its own stock table
const PartyTable &salesmanTable(); // 业务员

// The 23 price columns a customer can be offered by default (性质).
const QStringList &customerPriceKinds();

} // namespace masterdata
