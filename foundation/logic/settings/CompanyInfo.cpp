/*
 * Reads and replaces the single company row of 报表参数 that reports print in their header. Saving
 * trims the fields, needs the 更改公司信息 right, and replaces the row and writes a log entry in one
 * transaction.
 */
#include "foundation/logic/settings/CompanyInfo.h"
#include "foundation/logic/operators/OperatorContext.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"

Result<std::optional<TCompanyInfo>> readCompanyInfo(const Tdata &data)
{
    Result<QSqlQuery> rows = data.read(QStringLiteral("select 公司名,销售电话,传真,地址 from 报表参数"));
    if (!rows) return rows.error();
    QSqlQuery query = std::move(rows).value();
    // An empty table yields an empty optional rather than an error. When several rows exist, only
    // the first one read is used.
    if (!query.next()) return std::optional<TCompanyInfo>();
    return std::optional<TCompanyInfo>(TCompanyInfo{query.value(0).toString(), query.value(1).toString(),
                                                    query.value(2).toString(), query.value(3).toString()});
}

Result<bool> saveCompanyInfo(Tdata &data, const OperatorContext &by, const TCompanyInfo &info)
{
    const TCompanyInfo t{info.companyName.trimmed(), info.salesPhone.trimmed(), info.fax.trimmed(),
                         info.address.trimmed()};
    // A missing company name or sales phone is answered with false, not an error, before any
    // rights check or write.
    if (t.companyName.isEmpty() || t.salesPhone.isEmpty()) return false;
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("更改公司信息")); !allowed) return allowed.error();
    TransactionScope tx(data);
    // Every row is deleted before the insert, so the table holds exactly the one saved row
    // afterwards.
    if (Result<QSqlQuery> done = data.run(QStringLiteral("delete from 报表参数")); !done) return done.error();
    if (Result<int> done = data.write(QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址)values(?,?,?,?)"),
                                      {t.companyName, t.salesPhone, t.fax, t.address});
        !done)
        return done.error();
    // The log row shares the transaction, so the change and its log entry are committed together.
    if (Result<void> logged = writeOperatorLog(data, by, QStringLiteral("修改了公司的基础资料信息")); !logged)
        return logged.error();
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    // True means the row was saved, logged and committed.
    return true;
}
