#pragma once

#include "foundation/logic/Result.h"
#include "till/logic/TillSale.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

namespace till {

// The sale on the screen, as SaveDocument writes it.
struct TillSaleDraft {
    QString number;        // "POS" + 14 digits
    bool reopened = false; // an unapproved sale reopened for editing (DocumentEditMode Reopened)
    QString date, time;    // of the sale, "yyyy-mm-dd" and "hh:mm:ss"
    QString salesman;
    QString cardNumber;     // the member card box
    QString priceClass;     // the member price-class box: 客户编码 of every line
    QString memberDiscount; // printed on the receipt; "0" when empty
    QString location;       // TillLocation: 出货仓库 of every line
    QList<TillLine> lines;
    QString memberName = {}; // the member the card was read as for this sale (持卡人姓名), empty when none was read
};

struct TillSaleSaved {
    QString number;              // the draft's, or the next free one when another till took it meanwhile
    bool kept = false;           // false when every line was void: no 销售主 row stays
    QList<TillLine> lines;       // the lines as saved: a void line (retired or unknown product, empty) holds "0" cells
    QList<TillLine> stored = {}; // the lines stored, in order: no void line
};

// Both writes are refused unless the cashier may use the till (requireCashier).
// One transaction: the 日志 row ("新增销售单据,单据号为:" / "修改销售单据,单据号为:"), for a reopened sale the
// delete of its old rows (only while 审核标志=0), the 销售主 row and one 销售子 row per valid line, and
// `folder`/output.txt, written before the commit. A reopened sale that is no longer unapproved is refused
// (ErrorKind::Refused) and nothing is written; so is a kept line whose cells are not numbers or whose unit its
// product does not have (or converts by 0), or a line or total beyond the line bounds, named by its line
// (ErrorKind::Invalid). A card number names the sale's member only when it was read for this sale: the card of a
// member whose 持卡人姓名 is `memberName`, or a reopened sale's own stored card; any other is refused
// (ErrorKind::Invalid) and nothing is written. A new sale whose earlier save failed as a lost connection but was
// stored is saved over that sale as a reopened one, under its number (TakeDocumentNumber); one a void of which was
// done, though the void's answer was lost, is refused (ErrorKind::NotFound) and not stored again.
Result<TillSaleSaved> SaveDocument(Tdata &data, const OperatorContext &by, const TillSaleDraft &draft,
                                   const QString &folder);
// Deletes an unapproved till sale with its lines in one transaction (a void: its lost answer is said as one); a
// number that is not saved is nothing to do; a sale already paid is refused (ErrorKind::Refused).
Result<void> voidTillSale(Tdata &data, const OperatorContext &by, const QString &number);
// Voids the sale on the screen (废单) as voidTillSale does: a reopened sale by its number; a new sale only where an
// earlier save of it, whose answer was lost with the connection, stored it (LostSaveOf), under the number it was
// stored as; otherwise nothing, since a new sale's number may be another till's sale. Refused (ErrorKind::Busy)
// while the server cannot tell yet whether that save was stored.
Result<void> voidShownSale(Tdata &data, const OperatorContext &by, const QString &number, bool reopened);

struct LoadedTillSale {
    QString number, operatorName, salesman, cardNumber, date, time;
    bool approved = false;
    QList<TillLine> lines;
};
// An unapproved till sale with its lines in 序号 order; NotFound when it is not (any more) an unapproved till sale.
Result<LoadedTillSale> loadTillSale(const Tdata &data, const QString &number);
// Every unapproved till sale's number, in number order (the unapproved-sales list).
Result<QStringList> unapprovedTillSales(const Tdata &data);

struct HeldBill {
    QString number;
    double total = 0;
    QString date, time, operatorName;
};
// The cashier's held bills (unapproved till sales of that 操作员), oldest first by 日期 and 时间.
Result<QList<HeldBill>> heldBills(const Tdata &data, const QString &cashierName);

// Adds the walk-in customer "商场POS直接客户" (编码 "SCPOS01") unless a customer of that name exists.
Result<void> ensureWalkInCustomer(Tdata &data);
// Every salesman's name in name order.
Result<QStringList> salesmanNames(const Tdata &data);

} // namespace till
