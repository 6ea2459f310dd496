#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Writes size.settlementRows rows each of receivables, payables, receipts and payments inside the caller's
// transaction, over 2025 and 2026, spread over the set's customers and suppliers: every fourth receivable and
// payable still open ("未付清"), the others settled by one receipt or payment of their document; the receipts of
// December 2026 ("SKOPEN000001"…) unapproved, every other one approved.
bool fillSettlements(const Tdata &data, const LargeSetSize &size, QString *error);
