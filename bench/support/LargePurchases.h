#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Writes a year (2026) of purchase receipts inside the caller's transaction: size.receiptLines lines, 20 to a
// receipt, each receipt on one of the set's locations in turn, dated through the year in number order. Every
// receipt is approved (its rows as an approval leaves them, with its payable) except the last
// size.openReceipts, which stay unapproved for paging. Stock rows are not moved: the history is a load for the
// lists and the lookup, not a stock ledger.
bool fillPurchaseReceipts(const Tdata &data, const LargeSetSize &size, QString *error);
