/*
 * Checks and stores the gifts of 积分兑换表 that points can be redeemed for. checkGiftEntry validates
 * an entry and returns its parsed points. writeGift runs a duplicate-name query and then the write
 * inside one transaction. Adding and changing differ only in their SQL: the change's duplicate
 * query leaves out the gift's own autoid, so a gift may keep its name. Deleting runs a single
 * statement, and the two read functions query the table directly.
 */
#include "masterdata/logic/PointsGifts.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "masterdata/logic/MemberInput.h"

#include <QSqlQuery>

namespace masterdata {

namespace {

// Checks run in order: the name first, then whether the points text is empty, then whether it
// parses. An entry with both boxes empty is reported as missing its name. Zero and negative points
// are refused.
Result<double> checkGiftEntry(const PointsGiftEntry &entry)
{
    if (entry.name.trimmed().isEmpty()) return makeError(QStringLiteral("请输入兑现商品!"));
    if (entry.pointsText.trimmed().isEmpty()) return makeError(QStringLiteral("请输入消耗积分!"));
    const std::optional<double> points = parseTypedNumber(entry.pointsText, 2);
    if (!points || *points <= 0) return makeError(QStringLiteral("消耗积分必须是大于0的数字!"));
    return *points;
}

// The NotFound kind separates a vanished gift from validation failures, which carry no kind.
AppError missingGift()
{
    return makeError(QStringLiteral("没有此兑现商品!"), {}, ErrorKind::NotFound);
}

// Runs one statement as its own transaction after the duplicate test `duplicateSql`.
Result<void> writeGift(Tdata &data, const QString &duplicateSql, const QVariantList &duplicateValues,
                       const QString &sql, const QVariantList &values)
{
    // Every early return leaves before tx.commit(), so the commit is reached only after the
    // duplicate test and the write have both succeeded.
    TransactionScope tx(data);
    Result<QVariant> duplicate = data.scalar(duplicateSql, duplicateValues);
    if (!duplicate) return withWords(QStringLiteral("保存失败!"), duplicate.error());
    // Any row returned by the duplicate query gives a valid QVariant and refuses the save.
    if (duplicate->isValid()) return makeError(duplicateGiftMessage(), {}, ErrorKind::Refused);
    Result<int> written = data.write(sql, values);
    if (!written) return withWords(QStringLiteral("保存失败!"), written.error());
    // Only the update can hit zero rows: its autoid no longer matches any gift.
    if (*written == 0) return missingGift(); // another user deleted it meanwhile
    Result<void> done = tx.commit();
    if (!done) return withWords(QStringLiteral("保存失败!"), done.error());
    return {};
}

} // namespace

QString duplicateGiftMessage()
{
    return QStringLiteral("已经有此兑现商品名称 ,请重新输入!");
}

Result<QStringList> pointsGiftNames(const Tdata &data)
{
    // The GBK collation sorts the names by their GBK encoding rather than by Unicode code point.
    return data.column(QStringLiteral("select spname from 积分兑换表 order by spname collate GBK"));
}

Result<TPointsGift> findPointsGift(const Tdata &data, const QString &name)
{
    Result<QSqlQuery> q = data.read(
        QStringLiteral("select autoid,spname,jf_cou,\"C_memo\" from 积分兑换表 where spname=?"), {name.trimmed()});
    if (!q) return q.error();
    QSqlQuery &row = q.value();
    // No matching row gives the same words as missingGift, but without the NotFound kind.
    if (!row.next()) return makeError(QStringLiteral("没有此兑现商品!"));
    return TPointsGift{row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toDouble(),
                       row.value(3).toString()};
}

Result<void> addPointsGift(Tdata &data, const OperatorContext &by, const PointsGiftEntry &entry)
{
    // The right is checked before the entry is validated, so a refused operator never sees input
    // errors.
    if (Result<void> allowed = requireRight(data, by, QString()); !allowed) return allowed;
    Result<double> points = checkGiftEntry(entry);
    if (!points) return points.error();
    const QString name = entry.name.trimmed();
    return writeGift(data, QStringLiteral("select 1 from 积分兑换表 where spname=?"), {name},
                     QStringLiteral("insert into 积分兑换表(spname,jf_cou,\"C_memo\") values(?,?,?)"),
                     {name, *points, entry.memo.trimmed()});
}

Result<void> changePointsGift(Tdata &data, const OperatorContext &by, qint64 autoid, const PointsGiftEntry &entry)
{
    if (Result<void> allowed = requireRight(data, by, QString()); !allowed) return allowed;
    Result<double> points = checkGiftEntry(entry);
    if (!points) return points.error();
    const QString name = entry.name.trimmed();
    // For example, saving gift 5 under its own name passes, but renaming it to the name of gift 7
    // is refused.
    return writeGift(data, QStringLiteral("select 1 from 积分兑换表 where spname=? and autoid<>?"), {name, autoid},
                     QStringLiteral("update 积分兑换表 set spname=?,jf_cou=?,\"C_memo\"=? where autoid=?"),
                     {name, *points, entry.memo.trimmed(), autoid});
}

Result<void> deletePointsGift(Tdata &data, const OperatorContext &by, qint64 autoid)
{
    if (Result<void> allowed = requireRight(data, by, QString()); !allowed) return allowed;
    // This is a single statement with no transaction. Zero rows removed means the autoid is
    // already gone.
    Result<int> removed = data.write(QStringLiteral("delete from 积分兑换表 where autoid=?"), {autoid});
    if (!removed) return withWords(QStringLiteral("删除失败!"), removed.error());
    if (*removed == 0) return missingGift();
    return {};
}

} // namespace masterdata
