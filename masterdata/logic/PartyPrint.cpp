/*
 * Describes the customer and supplier print jobs and builds the select each one prints.
 * startPartyPrint checks the job's right if it has one, then writes the log row in its own
 * transaction.
 */
#include "masterdata/logic/PartyPrint.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorRights.h"

namespace masterdata {

const PartyPrint &customerPrint()
{
    static const PartyPrint p{
        QStringLiteral("客户资料打印"), QStringLiteral("打印客户资料"),
        QStringLiteral(
            "公司名 as 客户名称,联系人,电话一 as 地址,电话二 as 传真,所处片区,性质 as 售价性质,邮件地址 as 邮件"),
        QStringLiteral("khzl_report.frf"), QStringLiteral("客户信息资料信息报表")};
    return p;
}

const PartyPrint &supplierPrint()
{
    // The empty right means supplier printing skips the right check in startPartyPrint.
    static const PartyPrint p{QString(),
                              QStringLiteral("打印供应商资料"),
                              QStringLiteral("公司名,联系人,电话一 as 地址,电话二 as 传真"),
                              QStringLiteral("gyszl_report.frf"),
                              QStringLiteral("供应商信息报表"),
                              /*previewPageSetup*/ false};
    return p;
}

SqlStatement partyPrintStatement(const PartyPrint &p, const PartyTable &t,
                                 const std::optional<SqlStatement> &lastSearch)
{
    // The head always ends with "where ", so lastSearch's SQL must begin with a condition. Its
    // values pass through unchanged.
    const QString head = QStringLiteral("select %1 from %2 where ").arg(p.columns, t.table);
    if (lastSearch) return {head + lastSearch->sql, lastSearch->values};
    // With no earlier search, the like '%' term keeps every row with a non-null name, ordered by
    // name in descending GBK order.
    return {head + t.nameColumn() + QStringLiteral(" like '%' order by ") + t.nameColumn() +
                QStringLiteral(" collate GBK desc"),
            {}};
}

Result<void> startPartyPrint(Tdata &data, const OperatorContext &by, const PartyPrint &p)
{
    if (!p.right.isEmpty()) {
        Result<bool> allowed = by.hasRight(data, p.right);
        if (!allowed) return allowed.error();
        if (!*allowed) return makeError(QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    }
    TransactionScope tx(data);
    // The log row is written under the "一般" kind. A failed write returns before commit, so no log
    // row is kept.
    Result<void> logged = writeOperatorLog(data, by, p.logText, QStringLiteral("一般"));
    if (!logged) return logged;
    return tx.commit();
}

} // namespace masterdata
