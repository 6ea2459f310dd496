#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"
#include "sales/logic/SalePricing.h"

#include <memory>

class Tdata;

// What the sales window's boxes say about new lines; the window keeps it up to date.
struct SaleLineContext {
    sales::SalePriceQuery pricing;
    bool showProductionDate = false; // "显示生产日期"
};

// The sales window's line and customer services: products priced by the sale's price rule for the customer
// the context holds at the moment.
DocumentLineServices saleLineServices(Tdata &data, std::shared_ptr<SaleLineContext> context);
