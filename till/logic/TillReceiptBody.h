#pragma once

#include "till/logic/TillSale.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace till {

// What the receipt body of a saved sale shows besides its lines.
struct ReceiptBodyHeader {
    QString footer2, title1, title2; // posset.ini 销售单脚注2, 销售单标题1, 销售单标题2
    QString cashierNo;
    QString number; // "POS" + 14 digits
    QDateTime printedAt;
    QString total;    // the total to the cent
    QString discount; // the member discount box, "0" when empty
};

// One line's record: the name cut at a character boundary to 12 bytes and padded with blanks to 12 bytes, the
// unit (one blank when empty), then quantity "0.0", price "0.00" and amount "0.00" right-aligned in 5.
QString receiptLineRecord(const TillLine &line);
// output.txt in GBK, CR LF after every line: centred footer, titles, cashier, number, date, the line records
// between rules, the total line.
QByteArray receiptBodyBytes(const ReceiptBodyHeader &header, const QList<TillLine> &lines);

} // namespace till
