#pragma once

#include "foundation/logic/database/DataSource.h"

#include <QString>

// The size of a generated account set.
struct LargeSetSize {
    int products = 100000;
    int locations = 20;
    int categories = 200; // sub-categories, under 20 top-level ones
    int customers = 2000;
    int suppliers = 500;
    int journalRows = 0;         // cash-journal rows with their approved vouchers (see fillCashJournal)
    int openIncomeVouchers = 0;  // unapproved other-income vouchers left for approval
    int receiptLines = 0;        // purchase-receipt lines of 2026 (see fillPurchaseReceipts)
    int openReceipts = 0;        // of those receipts, the last ones stay unapproved
    int saleLines = 0;           // sales-delivery lines of 2026 with their customer prices (see fillSales)
    int customerOrderLines = 0;  // customer-order lines of both order windows (see fillCustomerOrdersAndReturns)
    int customerReturnLines = 0; // approved customer-return lines with their negative receivables
    int settlementRows = 0;      // receivables, payables, receipts and payments, this many each (fillSettlements)
    bool stockMoves = false;     // one 库存3 row per product and location (the rows a stocktake replaces)
    int orderLines = 0;          // customer- and purchase-order lines of 2026 with deliveries (see LargeOrders.h)
    int otherLines = 0;          // lines of each of the other four document kinds (see LargeOrders.h)

    // The smallest set, for a benchmark that brings its own table of rows.
    static LargeSetSize tiny() { return {10, 1, 1, 1, 1}; }
};

// The accounts the money part of a generated set posts to.
QStringList largeSetAccounts();

// Writes a fresh account database at `file` (replacing it): the fixed tables, categories, suppliers,
// customers, locations with their stock tables, products with their 库存 and location rows, operator
// "001" holding the product and approval rights, and the money part: accounts, approved transfers and other
// income and expenses over two years with their effective journal rows (balances agreeing to the cent), and
// unapproved income vouchers. False with `error` set on failure.
bool writeLargeAccountSet(const QString &file, const LargeSetSize &size, QString *error);
// The same set written into an empty database on a PostgreSQL server (made by the caller): the fixed tables,
// then every row in one transaction, all values bound.
bool writeLargeAccountSet(const DataSource &server, const LargeSetSize &size, QString *error);
