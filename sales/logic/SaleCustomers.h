#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

class Tdata;

namespace sales {

// A 客户 row as the sales window takes it.
struct SaleCustomer {
    QString code;          // 编码
    QString name;          // 公司名
    QString priceKind;     // 性质
    QString account;       // 结账方式, "现金" when empty
    QString contact;       // 联系人
    QString phone;         // 电话一
    QString phone2;        // 电话二
    double receivable = 0; // 应收款
};

// The customers whose 编码 or 公司名 contains the text (the list under 客户名称), GBK order of the name.
SqlStatement customerSearchStatement(const QString &text);
// Every customer matching the text as above (at most `limit`).
Result<QList<SaleCustomer>> searchCustomers(const Tdata &data, const QString &text, int limit = 50);
// The customer of exactly this 编码; NotFound ("没有此客户资料!") when none.
Result<SaleCustomer> customerByCode(const Tdata &data, const QString &code);
// The 客户 row a sale is saved for must have exactly this 编码 and 公司名: refused with "请正确输入客户名称!"
// otherwise, so no price or debt lands on another customer.
Result<void> checkSaleCustomer(const Tdata &data, const QString &code, const QString &name);
// The customer's total 欠款 over 销售应收款表 (0 without rows).
Result<Money> customerDebt(const Tdata &data, const QString &customerName);

} // namespace sales
