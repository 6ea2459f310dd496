#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"

#include <functional>

class Tdata;
struct LineProduct;

// The product look-ups every kind's lines share: the active product by code or bar code (none, or a bar code
// two products share: nullopt, the picker decides), shown on the grid as `toGrid` makes it; the bar-code box's
// look-up by bar code alone; the product picker; the unit rule. No party look-ups.
DocumentLineServices productLineServices(Tdata &data, std::function<Result<GridProduct>(const LineProduct &)> toGrid);
// Product look-ups of the stock documents' lines: the product picker and the unit rule, each line priced at
// the product's 进价 (or its 售价 with salePrice). They name no party.
DocumentLineServices stockLineServices(Tdata &data, bool salePrice = false);
