/*
 * Reads and writes the 站点 rows for the sales-site window. Each write first requires 连锁站点增设 and
 * runs in a TransactionScope committed only on success. The name is the key: adding checks its GBK
 * length and that it is unused, while changing and deleting match on it and use oneRow to report a
 * site that is gone.
 */
#include "foundation/logic/operators/SalesSites.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/GbkCodec.h"

namespace {
const QString kRight = QStringLiteral("连锁站点增设");

// Success only when the statement ran and affected at least one row. Zero rows gives
// "站点[name]已不存在!".
Result<void> oneRow(Result<QSqlQuery> done, const QString &name)
{
    if (!done) return done.error();
    if (done->numRowsAffected() < 1) return makeError(QStringLiteral("站点[%1]已不存在!").arg(name));
    return {};
}
} // namespace

QString salesSiteStatement()
{
    return QStringLiteral("select * from 站点 order by 站点名称 collate GBK");
}

Result<QStringList> salesSiteLocations(const Tdata &data)
{
    return data.column(QStringLiteral("select 货位名称 from 货位"));
}

Result<void> addSalesSite(Tdata &data, const OperatorContext &by, const TSalesSite &site)
{
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    const QString name = site.name.trimmed();
    if (name.isEmpty()) return makeError(QStringLiteral("站点名称不能为空!"));
    // Counted in GBK bytes: a Chinese character takes two and an ASCII letter one. Four characters
    // (8 bytes) pass, and five (10 bytes) are refused.
    if (gbk::byteLength(name) > kSiteNameBytes) return makeError(QStringLiteral("站点名称最多只能是4个汉字!"));
    TransactionScope tx(data);
    // The duplicate check runs inside the same transaction as the insert.
    Result<QVariant> found = data.scalar(QStringLiteral("select 站点名称 from 站点 where 站点名称=?"), {name});
    if (!found) return found.error();
    if (found->isValid()) return makeError(QStringLiteral("已经有此站点了，请用其它的站点名!"));
    Result<int> done = data.write(QStringLiteral("insert into 站点(站点名称,站点性质,管理人员,备注)values(?,?,?,?)"),
                                  {name, site.kind.trimmed(), site.location.trimmed(), site.remark.trimmed()});
    if (!done) return done.error();
    return tx.commit();
}

Result<void> changeSalesSite(Tdata &data, const OperatorContext &by, const TSalesSite &site)
{
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    // The name is only trimmed here; a name that matches no row is reported by oneRow.
    const QString name = site.name.trimmed();
    TransactionScope tx(data);
    Result<void> done = oneRow(data.run(QStringLiteral("update 站点 set 站点性质=?,管理人员=?,备注=? where 站点名称=?"),
                                        {site.kind.trimmed(), site.location.trimmed(), site.remark.trimmed(), name}),
                               name);
    if (!done) return done;
    return tx.commit();
}

Result<void> deleteSalesSite(Tdata &data, const OperatorContext &by, const QString &name)
{
    if (Result<void> allowed = requireRight(data, by, kRight); !allowed) return allowed;
    // Commits only when oneRow found the site.
    TransactionScope tx(data);
    Result<void> done =
        oneRow(data.run(QStringLiteral("delete from 站点 where 站点名称=?"), {name.trimmed()}), name.trimmed());
    if (!done) return done;
    return tx.commit();
}
