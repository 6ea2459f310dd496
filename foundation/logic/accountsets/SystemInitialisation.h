#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;
struct OperatorContext;

// The tables system initialisation always empties, in order.
const QStringList &SystemInitTableList();

// What stays; all true when the window opens.
struct SystemInitOptions {
    bool keepCustomers = true;      // 保留客户信息
    bool keepCustomerPrices = true; // 保留客户历史售价
    bool keepMembers = true;        // 保留会员信息(以及积分兑换明细)
    bool keepSalesmen = true;       // 保留业务员信息
    bool keepSuppliers = true;      // 保留供应商信息
    bool keepOperators = true;      // 保留用户(操作员)信息
    bool keepCategories = true;     // 保留产品类别
    bool keepProducts = true;       // 保留商品信息
    bool keepStock = true;          // 库存数量不归零
    bool keepBank = true;           // 保留银行余额/银行流水
};

// Refused unless the operator exists and holds "系统初始化". Empties the account set as the options say, and logs
// "成功操作初始化系统工作!" as the log's only row. One transaction: a failure leaves every table as it was and says
// why. The cash journal 现金明细表 is always emptied; with bank balances kept each account's balance (期未额) becomes
// its opening amount (期初额), otherwise both become 0.
Result<void> runSystemInitialisation(Tdata &data, const OperatorContext &by, const SystemInitOptions &options);
