/*
 * Decides whether a cashier may enter the till by looking at who received the newest handover in
 * jiaoban_tab. An empty receiver, or one equal to the cashier's trimmed name, lets the cashier in.
 * Any other receiver gives a message naming that receiver. tillShiftRule wraps this check as a
 * LoginRule keyed on the operator's name.
 */
#include "till/logic/ShiftRule.h"

#include "foundation/logic/database/Tdata.h"

namespace till {

Result<QString> lastShiftReceiver(const Tdata &data)
{
    // the storage order breaks a tie of jb_datetime in favour of the row written last
    Result<QVariant> newest =
        data.scalar(QStringLiteral("select jeb_option from jiaoban_tab order by jb_datetime desc, %1 desc limit 1")
                        .arg(data.dialect().insertionOrder()));
    if (!newest) return newest.error();
    return newest->toString().trimmed();
}

Result<void> checkShiftRule(const Tdata &data, const QString &cashierName)
{
    Result<QString> receiver = lastShiftReceiver(data);
    if (!receiver) return receiver.error();
    if (receiver->isEmpty() || *receiver == cashierName.trimmed()) return {};
    return makeError(QStringLiteral("上一个用户：") + *receiver +
                     QStringLiteral(" 还没有 [交班] ，你暂时不能进入POS销售,请用 ") + *receiver +
                     QStringLiteral(" 账户进入[交班]后再进入销售!"));
}

LoginRule tillShiftRule()
{
    return {[](const Tdata &data, const OperatorIdentity &who) { return checkShiftRule(data, who.name); }};
}

} // namespace till
