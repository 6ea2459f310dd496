#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Inside the caller's transaction: customers of every price kind (the set's customers take the kinds in turn,
// "价格6" … "价格10" among them), a year (2026) of approved customer and purchase orders (`orderLines` lines each,
// 10 to an order), and from every second order an approved delivery of half of it with the order's number in
// 发票号; then `otherLines` approved lines each of returns to suppliers, customer returns, other receipts and
// other issues. Products get unit ladders of one, two and three units in turn.
bool fillOrdersAndMovements(const Tdata &data, int orderLines, int otherLines, QString *error);
