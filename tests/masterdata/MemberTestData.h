/*
 * Shared helpers for the member tests: seeding member rows, building a TMember entry, reading a
 * member's balances, and logging an operator in for the length of a test. Points are kept in
 * column 邮编 and stored value in 购物目的, which addMember writes and pointsOf and storedValueOf read.
 */
#pragma once

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/MemberSave.h"
#include "tests/support/TestDatabase.h"

#include <ostream>

// A member row as the till and receipts leave it, balances included.
inline void addMember(TestDatabase &db, const QString &code, const QString &name, const QString &card,
                      double points = 0, double storedValue = 0)
{
    // The fixed ID, phone, 普通会员折扣 and sex fill the remaining columns, so tests choose only code,
    // name, card and the two balances.
    db.exec(QStringLiteral("insert into 会员(快捷码,持卡人姓名,身份证号,电话,卡号,邮编,购物目的,会员售价,性别) "
                           "values(?,?,'ID','138',?,?,?,'普通会员折扣','女')"),
            {code, name, card, points, storedValue});
}

// The values follow TMember's field order: the card is the sixth value and the discount type
// 黄金会员折扣 the ninth.
inline masterdata::TMember memberEntry(const QString &code, const QString &name, const QString &card)
{
    return {code,
            name,
            QStringLiteral("身份证1"),
            QStringLiteral("13900000000"),
            QStringLiteral("05-01"),
            card,
            QStringLiteral("地址"),
            QStringLiteral("普通"),
            QStringLiteral("黄金会员折扣"),
            QStringLiteral("男")};
}

inline double pointsOf(TestDatabase &db, const QString &card)
{
    return db.value(QStringLiteral("select 邮编 from 会员 where 卡号=?"), {card}).toDouble();
}

inline double storedValueOf(TestDatabase &db, const QString &card)
{
    return db.value(QStringLiteral("select 购物目的 from 会员 where 卡号=?"), {card}).toDouble();
}

// The logged-in operator for log and history rows.
struct LoggedInOperator {
    // By default the operator holds both 会员折扣设置 and 会员资料管理. Tests that need a refusal revoke a
    // right in the table afterwards. The constructor also sets the global login state to operator
    // 001.
    explicit LoggedInOperator(TestDatabase &db, const QStringList &rights = {QStringLiteral("会员折扣设置"),
                                                                             QStringLiteral("会员资料管理")})
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), rights);
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
    }
    // Resetting the global login state keeps the next test from inheriting this operator.
    ~LoggedInOperator() { loginState() = LoginState{}; }
    OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
};

// Readable QString values in failure output.
static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
