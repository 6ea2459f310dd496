#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"

class Tdata;

// Product look-ups of the stock documents' lines: the product picker and the unit rule, each line priced at
// the product's 进价 (or its 售价 with salePrice). They name no party.
DocumentLineServices stockLineServices(Tdata &data, bool salePrice = false);
// The plain product list (商品资料管理), nothing read back.
void showProductList(QWidget *parent, Tdata &data);
