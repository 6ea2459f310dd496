#pragma once

#include "bench/support/BareSql.h"

#include <QHash>
#include <QString>

// The hand-written stock posting of a document's lines in one location, as a careful engineer writes it: the
// location's table checked in the catalogue once, every statement prepared once (on the bare connection, for the
// whole benchmark), per line the location row and 库存 read and moved with their combined text (a missing row
// added with the move), one 库存3 row. Amounts rounded to the cent as the program stores them.
class BareStockPosting {
  public:
    BareStockPosting(BareDb &db, const QString &location);
    // Checks the location's table in the catalogue (once per document).
    void checkTable();
    // Moves `quantity` smallest units worth `amount` (both signed) of the product into the location.
    void post(const QByteArray &code, double quantity, double amount, double packSize, const QString &ratios,
              const QString &units, const QByteArray &date);

  private:
    struct Table {
        BareStatement read, update, insert;
    };
    void move(Table &t, const QByteArray &location, const QByteArray &code, double quantity, double amount,
              double packSize, const QString &ratios, const QString &units, const QByteArray &date);

    QByteArray m_location;
    BareStatement m_catalogue;
    Table m_table, m_total;
    BareStatement m_move;
};
