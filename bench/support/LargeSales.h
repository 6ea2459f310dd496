#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Approved sales deliveries of 2026 (20 lines each, every customer in turn) with their receivables and the
// customers' last prices. Expects an open transaction; false with `error` set on failure.
bool fillSales(const Tdata &data, const LargeSetSize &size, QString *error);
// Customer orders of 2026 ("GX" and "DD" in turn, 20 lines each, approved; the older half completed) and
// approved customer returns (10 lines each) with their negative receivables. Expects an open transaction.
bool fillCustomerOrdersAndReturns(const Tdata &data, const LargeSetSize &size, QString *error);
