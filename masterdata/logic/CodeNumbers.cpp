/*
 * Hands out numbers for new row codes within one transaction. The first call takes the table's
 * number lock and reads the highest number ever given. Later calls count on from the cached value,
 * passing over any number whose prefixed code the `taken` query finds.
 */
#include "masterdata/logic/CodeNumbers.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"

namespace masterdata {

CodeNumbers::CodeNumbers(Tdata &data, QString table, QString taken)
    : m_data(data), m_table(std::move(table)), m_taken(std::move(taken))
{}

Result<qint64> CodeNumbers::next(const QString &prefix)
{
    if (m_next == 0) {
        if (Result<void> held = holdNumberLock(m_data, m_table); !held) return held.error();
        // kept across deletes
        Result<QVariant> top = m_data.scalar(m_data.dialect().highestNumberEver(m_table));
        if (!top) return top.error();
        m_first = m_next = top->toLongLong() + 1;
    }
    for (;; ++m_next) {
        Result<QVariant> used = m_data.scalar(m_taken, {prefix + QString::number(m_next)});
        if (!used) return used.error();
        // Returns, then advances. For example, with a highest of 10 and P11 taken, the call
        // returns 12 and leaves m_next at 13; m_first stays 11 for rewind.
        if (!used->isValid()) return m_next++;
    }
}

} // namespace masterdata
