/*
 * Groups the rows of an import into transactions of m_rowsPerBatch rows each. m_rows counts the
 * rows of the open transaction. After every commit or rollback m_transaction is empty again, so
 * the next begin opens a fresh transaction.
 */
#include "masterdata/logic/ImportBatch.h"

namespace masterdata {

ImportBatch::ImportBatch(Tdata &data, int rowsPerBatch) : m_data(data), m_rowsPerBatch(rowsPerBatch) {}

Result<void> ImportBatch::begin()
{
    if (m_transaction) return {};
    m_transaction.emplace(m_data);
    if (m_transaction->started()) return {};
    // When BEGIN did not start, commit is called only to get the error that explains why.
    Result<void> busy = m_transaction->commit(); // reports why BEGIN failed
    m_transaction.reset();
    return busy;
}

Result<void> ImportBatch::rowDone()
{
    if (++m_rows < m_rowsPerBatch) return {};
    return finish();
}

Result<void> ImportBatch::finish()
{
    m_rows = 0;
    if (!m_transaction) return {};
    Result<void> done = m_transaction->commit();
    m_transaction.reset();
    return done;
}

void ImportBatch::rollback()
{
    m_rows = 0;
    m_transaction.reset();
}

} // namespace masterdata
