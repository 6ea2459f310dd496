#pragma once

#include "foundation/logic/Result.h"

class Tdata;

namespace inventory {
// Approves the demo shop's documents dated before its first December week through the engine, receipts first,
// each on its own date, so their stock, movements, payables and receivables are what an approval writes. The
// approval of every demo set (demoset::build), whichever way it is made.
Result<void> approveDemoDocuments(Tdata &data);
} // namespace inventory
