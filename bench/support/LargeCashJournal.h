#pragma once

#include "bench/support/LargeAccountSet.h"

class Tdata;

// Writes the money part of a generated set inside the caller's transaction: the accounts of largeSetAccounts(),
// handlers and items, size.journalRows effective journal rows made by approved other income (one row), other
// expenses (one row) and transfers (two rows), over two years from 2025-01-01 in date order, each row's 余额 the
// balance its posting reached and 期未额 the opening amount plus the rows; then size.openIncomeVouchers
// unapproved income vouchers "INOPEN000001"… into 现金 dated 2026-12-31.
bool fillCashJournal(const Tdata &data, const LargeSetSize &size, QString *error);
