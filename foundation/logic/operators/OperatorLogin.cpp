/*
 * Reads operator identities from 权限密码 and checks logins. A login looks up the trimmed number,
 * compares the stored hash through verifyPassword, and finally asks the program's LoginRule. Each
 * refusal carries an ErrorKind (Invalid, NotFound or Refused) so a window can tell them apart.
 */
#include "foundation/logic/operators/OperatorLogin.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/PasswordHash.h"

// Its admits function is empty, and checkOperatorLogin skips an empty rule.
LoginRule backOfficeLoginRule()
{
    return {};
}

Result<QStringList> operatorNumbers(const Tdata &data)
{
    return data.column(QStringLiteral("select 工号 from 权限密码 order by 工号"));
}

Result<QString> operatorName(const Tdata &data, const QString &number)
{
    Result<QSqlQuery> found = data.read(QStringLiteral("select 姓名 from 权限密码 where 工号=?"), {number.trimmed()});
    if (!found) return found.error();
    QSqlQuery &query = found.value();
    if (!query.next()) return makeError(unknownOperatorText());
    return query.value(0).toString();
}

// Ordered by the dialect's insertion-order expression, so this is the earliest stored row. With no
// row the QVariant is invalid and its text is empty.
Result<QString> firstLocationName(const Tdata &data)
{
    Result<QVariant> first = data.scalar(
        QStringLiteral("select 货位名称 from 货位 order by %1 limit 1").arg(data.dialect().insertionOrder()));
    if (!first) return first.error();
    return first->toString().trimmed();
}

Result<OperatorIdentity> checkOperatorLogin(const Tdata &data, const QString &number, const QString &password,
                                            const LoginRule &rule)
{
    const QString trimmedNumber = number.trimmed();
    if (trimmedNumber.isEmpty()) return makeError(noOperatorChosenText(), {}, ErrorKind::Invalid);
    // The number on screen when 登 入 is pressed is the one checked, never an earlier lookup.
    Result<QSqlQuery> found =
        data.read(QStringLiteral("select 工号,姓名,密码 from 权限密码 where 工号=?"), {trimmedNumber});
    if (!found) return found.error();
    QSqlQuery &query = found.value();
    if (!query.next()) return makeError(unknownOperatorText(), {}, ErrorKind::NotFound);
    const OperatorIdentity who{query.value(0).toString(), query.value(1).toString()};
    // The entry is trimmed. An empty stored hash accepts only an empty entry.
    if (!verifyPassword(query.value(2).toString(), password.trimmed()))
        return makeError(wrongPasswordText(), {}, ErrorKind::Refused);
    if (rule.admits)
        if (Result<void> admitted = rule.admits(data, who); !admitted) return admitted.error();
    return who;
}
