#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/TransactionScope.h"

#include <optional>

class Tdata;

namespace masterdata {

// Writes an import's rows in transactions of a fixed number of rows each, so a long import neither holds
// the database for its whole run nor commits row by row. Rows written before a cancel or a failure stay.
class ImportBatch {
  public:
    static constexpr int kRowsPerBatch = 200;

    explicit ImportBatch(Tdata &data, int rowsPerBatch = kRowsPerBatch);

    // Opens a transaction when none is open; fails when the database is busy.
    Result<void> begin();
    // Counts a row done; commits when the batch is full.
    Result<void> rowDone();
    // Commits the open transaction, if any.
    Result<void> finish();
    // Rolls the open transaction back, if any.
    void rollback();
    // Whether a transaction is open.
    bool isOpen() const { return m_transaction.has_value(); }

  private:
    Tdata &m_data;
    int m_rowsPerBatch;
    int m_rows = 0;
    std::optional<TransactionScope> m_transaction;
};

} // namespace masterdata
