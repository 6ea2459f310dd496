#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"
#include "sales/logic/SaleCustomers.h"
#include "sales/logic/SalePricing.h"

#include <memory>

class Tdata;

// What the sales window's boxes say about new lines; the window keeps it up to date.
struct SaleLineContext {
    sales::SalePriceQuery pricing;
    bool showProductionDate = false; // "显示生产日期"
};

// New lines are priced for the customer of `code` ("" for none) from now on: the context takes the customer's
// 性质. Returns the customer (nullopt for ""); NotFound ("没有此客户资料!") for an unknown code.
Result<std::optional<sales::SaleCustomer>> priceLinesFor(Tdata &data, SaleLineContext &context, const QString &code,
                                                         bool useHistory);

// The columns of the customer list under 客户名称: the sale's (编码, 公司名, 联系人, 电话一 titled 电话) or every
// one the search reads, under its own name (电话二 and 应收款 too).
enum class CustomerListColumns { Sale, Every };

// The sales window's line and customer services: products priced by the sale's price rule for the customer
// the context holds at the moment.
DocumentLineServices saleLineServices(Tdata &data, std::shared_ptr<SaleLineContext> context,
                                      CustomerListColumns columns = CustomerListColumns::Sale);
