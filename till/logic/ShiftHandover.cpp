/*
 * Works out what a cashier took since the last handover and records the next handover.
 * loadShiftTakings uses the newest jiaoban_tab row as the shift's start and its jb_byje as the
 * starting float. It then sums the line amounts of the cashier's approved POS sales from that
 * moment on. saveHandover checks the cashier's right, a receiver other than the cashier and both
 * typed amounts. It then writes one jiaoban_tab row inside a transaction. The float typed there is
 * stored in jb_byje, which the next loadShiftTakings reads back as its starting float.
 */
#include "till/logic/ShiftHandover.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/text/LineBounds.h"
#include "till/logic/TillAdmission.h"

#include <QSqlQuery>

namespace till {

Result<ShiftTakings> loadShiftTakings(const Tdata &data, const QString &cashierName)
{
    ShiftTakings shift;
    Result<QSqlQuery> last =
        data.read(QStringLiteral("select jb_datetime,jb_byje from jiaoban_tab order by jb_datetime desc limit 1"));
    if (!last) return last.error();
    QSqlQuery newest = std::move(last).value();
    // With no handover row yet, start keeps its 1899 default and startFloat stays zero, so every
    // matching sale counts.
    if (newest.next()) {
        shift.start = newest.value(0).toString();
        shift.startFloat = Money::fromDouble(newest.value(1).toDouble());
    }
    // Date and time are joined and compared as text against start. The join with 销售子 gives one row
    // per sale, while takings add up its lines' 金额.
    Result<QSqlQuery> q = data.read(
        QStringLiteral(
            "select h.日期||' '||h.时间,h.单号,h.金额合计,sum(l.金额) from 销售主 h join 销售子 l on l.单号=h.单号 "
            "where h.单号 like 'POS%' and h.审核标志=1 and h.操作员=? and h.日期||' '||h.时间>=? "
            "group by h.日期,h.时间,h.单号,h.金额合计 order by h.日期,h.时间,h.单号"),
        {cashierName, shift.start});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    while (query.next()) {
        shift.sales.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble()});
        // Takings come from the summed line amounts, while each ShiftSale keeps the head's 金额合计.
        shift.takings += Money::fromDouble(query.value(3).toDouble());
    }
    return shift;
}

Result<QStringList> handoverReceivers(const Tdata &data)
{
    return data.column(QStringLiteral("select 姓名 from 权限密码"));
}

Money handoverDifference(Money handed, const ShiftTakings &shift)
{
    // For 500 handed, 420 taken and a starting float of 100, the difference is 500 − 420 − 100 =
    // −20.
    return handed - shift.takings - shift.startFloat;
}

namespace {
// A typed amount of cash: an empty box counts 0; a number, not below 0 and within the bound the top-up and the
// payment keep to.
Result<Money> cashAmount(const QString &text, const QString &what)
{
    // A blank or all-space box counts as zero rather than as an error.
    if (text.trimmed().isEmpty()) return Money();
    const std::optional<Money> amount = Money::parse(text);
    if (!amount) return makeError(what + QStringLiteral("必须是数字!"), {}, ErrorKind::Invalid);
    if (*amount < Money()) return makeError(what + QStringLiteral("不能小于0!"), {}, ErrorKind::Invalid);
    // The bound check runs on the parsed amount after the sign check, so its message names the
    // same field as the others.
    if (Result<void> bounded = checkAmountBound(amount->toDouble(), kPriceLimit, what); !bounded)
        return bounded.error();
    return *amount;
}
} // namespace

Result<void> saveHandover(Tdata &data, const OperatorContext &by, const HandoverInput &in, const ShiftTakings &shift)
{
    // The cashier's right is checked before any input, so a refused operator sees no input errors.
    if (Result<void> allowed = requireCashier(data, by); !allowed) return allowed;
    // Names are compared trimmed, so "张三 " and "张三" count as the same person.
    if (in.receiver.trimmed() == in.cashierName.trimmed())
        return makeError(QStringLiteral("交接班不能为同一人!"), {}, ErrorKind::Refused);
    const Result<Money> handed = cashAmount(in.handedText, QStringLiteral("交班金额"));
    if (!handed) return handed.error();
    const Result<Money> left = cashAmount(in.floatText, QStringLiteral("接班备用金"));
    if (!left) return left.error();
    TransactionScope tx(data);
    // jb_shoukuan gets the takings, jb_xianjin the handed cash, jb_byje the new float, byje the
    // difference and jb_hbyje the float the shift started with.
    Result<int> q = data.write(
        QStringLiteral(
            "insert into jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_shoukuan,jb_xianjin,jb_memo,jb_byje,"
            "byje,jb_hbyje) values(?,?,?,?,?,?,?,?,?)"),
        {in.moment, in.cashierName, in.receiver, shift.takings.toDouble(), handed->toDouble(), in.memo,
         left->toDouble(), handoverDifference(*handed, shift).toDouble(), shift.startFloat.toDouble()});
    // On a failed insert, this returns before tx.commit is reached.
    if (!q) return q.error();
    return tx.commit();
}

} // namespace till
