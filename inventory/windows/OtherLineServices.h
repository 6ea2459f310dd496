#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"

#include <functional>

class Tdata;
struct LineProduct;

// Product look-ups and the picker for the lines of other issues and receipts, priced per smallest unit by
// `price`; these documents name no party.
DocumentLineServices otherLineServices(Tdata &data, std::function<double(const LineProduct &)> price);
