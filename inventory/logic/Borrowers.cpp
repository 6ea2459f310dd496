/*
 * Saves and deletes rows of 借货人表 after checking that the operator holds 增加借货人信息. Each write
 * happens within one transaction that also writes the operator log row. A save first tries an
 * update by code and inserts only when no row changed, so one call covers both adding and
 * changing.
 */
#include "inventory/logic/Borrowers.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QSqlQuery>

namespace inventory {

Result<bool> SaveBorrower(Tdata &data, const OperatorContext &by, const Borrower &borrower)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("增加借货人信息")); !allowed)
        return allowed.error();
    const Borrower b{borrower.code.trimmed(), borrower.name.trimmed(), borrower.phone.trimmed(),
                     borrower.address.trimmed()};
    if (b.code.isEmpty() || b.name.isEmpty())
        return makeError(QStringLiteral("对不起,请您先正确输入<编码>和<借货人>资料才能保存!"), {}, ErrorKind::Invalid);
    TransactionScope tx(data);
    Result<int> changed = data.write(QStringLiteral("update 借货人表 set 联系人=?,电话=?,住址=? where 编码=?"),
                                     {b.name, b.phone, b.address, b.code});
    if (!changed) return changed.error();
    // Zero changed rows means no row has this code. For example, saving code A01 when only A02
    // exists updates nothing and inserts A01.
    const bool added = *changed == 0;
    if (added) {
        Result<int> inserted = data.write(QStringLiteral("insert into 借货人表(编码,联系人,电话,住址)values(?,?,?,?)"),
                                          {b.code, b.name, b.phone, b.address});
        if (!inserted) return inserted.error();
    }
    const QString log =
        (added ? QStringLiteral("新增加借货人资料,借货人名:") : QStringLiteral("修改借货人资料,借货人名:")) + b.name;
    if (Result<void> r = writeOperatorLog(data, by, log, QStringLiteral("一般")); !r) return r.error();
    // Every earlier error returns before this commit, so the borrower row is only committed
    // together with its log row.
    if (Result<void> c = tx.commit(); !c) return c.error();
    return added;
}

Result<void> DeleteBorrower(Tdata &data, const OperatorContext &by, const QString &code, const QString &name)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("增加借货人信息")); !allowed) return allowed;
    TransactionScope tx(data);
    Result<int> gone =
        data.write(QStringLiteral("delete from 借货人表 where 编码=? and 联系人=?"), {code.trimmed(), name.trimmed()});
    if (!gone) return gone.error();
    // Both the trimmed code and the trimmed name must match; the right code with another name
    // deletes nothing and reports NotFound.
    if (*gone == 0)
        return makeError(QStringLiteral("借货人[%1]不存在,可能已被删除!").arg(name.trimmed()), {}, ErrorKind::NotFound);
    if (Result<void> r = writeOperatorLog(data, by, QStringLiteral("删除借货人资料,借货人名:") + name.trimmed()); !r)
        return r;
    return tx.commit();
}

} // namespace inventory
