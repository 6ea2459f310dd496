#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Approved sales deliveries of 2026 (20 lines each, every customer in turn) with their receivables and the
// customers' last prices. Expects an open transaction; false with `error` set on failure.
bool fillSales(const Tdata &data, const LargeSetSize &size, QString *error);
