#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Tdata;

// One row of 权限密码 as the operators window edits it; the password is never part of it.
struct TOperator {
    QString number;
    QString name;
    QString level;
    QString site;
    QSet<QString> rights; // the right columns holding "1"
};

// The levels an operator can be given, and the placeholder a new operator starts with.
const QStringList &operatorLevels();
inline QString placeholderLevel()
{
    return QStringLiteral("级别");
}
// The number a new operator stands under until it is saved.
inline QString newOperatorNumber()
{
    return QStringLiteral("0000");
}
inline QString noSiteText()
{
    return QStringLiteral("未设站点");
}

// The rights a new operator starts with on screen: all but the site rights, POS前台销售 and 可查看商品进价.
QSet<QString> newOperatorRights();
// A new operator as the window shows it before it is saved, under the placeholder number "0000" (nothing is
// written: a stored row with every right and no password could be logged into until it is saved).
TOperator newOperatorDraft();

// Every operator except the built-in one and the operator logged in (neither can be edited here), by number.
Result<QList<TOperator>> listOperators(const Tdata &data, const QString &loggedInNumber);
// The sites of 站点 by name, then "未设站点".
Result<QStringList> operatorSites(const Tdata &data);

// The checks of a save, before anything is asked or written (the same refusals as saveOperator).
Result<void> checkOperatorSave(const Tdata &data, const TOperator &op, const QString &oldNumber,
                               const QString &loggedInNumber);
// The actions below are refused unless the operator who acts exists and holds "增加操作员".

// Saves an operator with its log row in one transaction: a new one (empty oldNumber) is inserted whole with
// an empty password, an existing one is updated (number, name, level, site and every right column).
// Refuses, in this order, the placeholder number, a number that is empty or not all digits, the placeholder
// level, a number already used, an empty name, and the built-in or logged-in operator.
Result<void> saveOperator(Tdata &data, const TOperator &op, const QString &oldNumber, const OperatorContext &by);
// The log row of 放弃: the edit of an operator was dropped.
Result<void> logOperatorEditDropped(Tdata &data, const OperatorContext &by);
// Deletes one operator with its log row in one transaction; refuses the built-in and the logged-in operator.
Result<void> deleteOperator(Tdata &data, const QString &number, const QString &name, const OperatorContext &by);

inline QString operatorTitle()
{
    return QStringLiteral("增加操作员");
}
