#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

namespace masterdata {

// The numbers of a table's new rows inside one transaction: the first after the highest ever given (read once, under
// the table's number lock held to the end of the transaction), then counted on; a number whose code (prefix +
// number) is taken is passed over.
class CodeNumbers {
  public:
    // `taken` finds a row by its code (one bound value).
    CodeNumbers(Tdata &data, QString table, QString taken);
    // The next free number for codes that start with `prefix`, counted as given.
    Result<qint64> next(const QString &prefix);
    // The next number is read again (another transaction).
    void newTransaction() { m_first = m_next = 0; }
    // The transaction was rolled back and its rows are written again: they get the numbers they had.
    void rewind() { m_next = m_first; }

  private:
    Tdata &m_data;
    QString m_table, m_taken;
    qint64 m_first = 0, m_next = 0; // 0 until read
};

} // namespace masterdata
