#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tdata;
struct OperatorContext;

namespace till {

struct ShiftSale {
    QString moment; // 日期 + " " + 时间
    QString number;
    double total = 0;
};

// What the handover window shows when it opens.
struct ShiftTakings {
    QString start = QStringLiteral("1899-01-01 00:00:00"); // the newest handover's jb_datetime
    Money startFloat;                                      // its jb_byje: the float this shift started with
    QList<ShiftSale> sales;                                // the cashier's paid till sales since the start
    Money takings;                                         // the sum of their lines' 金额
};
// The cashier's paid till sales at or after the newest handover, by 日期 and 时间 together.
Result<ShiftTakings> loadShiftTakings(const Tdata &data, const QString &cashierName);
// 姓名 of every operator, for the receiver list.
Result<QStringList> handoverReceivers(const Tdata &data);

struct HandoverInput {
    QString moment; // the handover time shown
    QString cashierName;
    QString receiver;
    QString handedText; // 交班金额 as typed
    QString floatText;  // 接班备用金 as typed
    QString memo;
};
// 交班金额 − 收款金额 − 备用金额.
Money handoverDifference(Money handed, const ShiftTakings &shift);
// Checks the input (another person; amounts that are numbers from 0 up to the top-up's bound, an empty box
// counting 0) and inserts one jiaoban_tab row with the difference computed here. Refused unless the cashier may
// use the till.
Result<void> saveHandover(Tdata &data, const OperatorContext &by, const HandoverInput &input,
                          const ShiftTakings &shift);

} // namespace till
