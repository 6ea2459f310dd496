/*
 * Reads and edits the product category tree stored in 类别. Tree levels and a name-ordered list are
 * read into CategoryNode values. Add, rename and delete each check the operator's right, then do
 * their work inside one TransactionScope, returning before commit on any failure. 未级标志 is kept as
 * '是' for a leaf and '否' for a category with children: adding marks the parent '否', and deleting
 * the last child marks it '是' again. New codes are "B" plus a number chosen under the 类别 number
 * lock.
 */
#include "masterdata/logic/CategoryStore.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperatorContext.h"

namespace {

// Expects four columns in the order code, name, parent code and expandable flag.
Result<QList<CategoryNode>> readNodes(const Tdata &data, const QString &sql, const QVariantList &values)
{
    // the tree reads a level at every opening and expansion: the statement stays prepared on the connection
    Result<ReadRows> read = data.rows(sql, values);
    if (!read) return read.error();
    ReadRows rows = std::move(read).value();
    QList<CategoryNode> nodes;
    nodes.reserve(rows.size());
    while (rows.next())
        nodes.append(
            {rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toBool()});
    return nodes;
}

Result<void> checkName(const QString &name)
{
    // Callers pass the trimmed name, so a name of only spaces is refused as empty.
    if (name == categoryRootCaption()) return makeError(QStringLiteral("类别名称不能为[商品类别]!"));
    if (name.isEmpty()) return makeError(QStringLiteral("请输入类别名称!"));
    return {};
}

// The number after the highest ever given, whose code is still free; chosen under the number lock.
Result<QString> nextCategoryCode(const Tdata &data)
{
    // The lock is taken before the highest number is read.
    if (Result<void> held = holdNumberLock(data, QStringLiteral("类别")); !held) return held.error();
    Result<QVariant> highest = data.scalar(data.dialect().highestNumberEver(QStringLiteral("类别")));
    if (!highest) return highest.error();
    // For example, a highest number of 41 tries B42. If a row already holds B42, it tries B43, and
    // so on until a code is free.
    for (qint64 n = highest->toLongLong() + 1;; ++n) {
        const QString code = QStringLiteral("B") + QString::number(n);
        Result<QVariant> taken = data.scalar(QStringLiteral("select 1 from 类别 where 编码=?"), {code});
        if (!taken) return taken.error();
        if (!taken->isValid()) return code;
    }
}

} // namespace

// Pass "0" for the top level. Children are ordered by code.
Result<QList<CategoryNode>> categoryChildren(Tdata &data, const QString &parentCode)
{
    // A category is expandable when a row names it as parent (its 未级标志 may be stale).
    return readNodes(
        data,
        QStringLiteral("select c.编码,c.类名,c.父项编码,exists(select 1 from 类别 s where s.父项编码=c.编码) "
                       "from 类别 c where c.父项编码=? order by c.编码"),
        {parentCode});
}

Result<QList<CategoryNode>> categoryItems(Tdata &data)
{
    // Here the expandable flag comes from 未级标志='否' and not from an existence check. Names are
    // ordered under GBK collation.
    return readNodes(data,
                     QStringLiteral("select 编码,类名,父项编码,未级标志='否' from 类别 order by 类名 collate GBK"), {});
}

Result<QString> addCategory(Tdata &data, const OperatorContext &by, const QString &parentCode, const QString &name)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("增加管理商品")); !allowed) return allowed.error();
    const QString trimmed = name.trimmed();
    if (Result<void> ok = checkName(trimmed); !ok) return ok.error();
    // An empty or blank parent means the root, "0".
    const QString parent = parentCode.trimmed().isEmpty() ? categoryRootCode() : parentCode.trimmed();
    TransactionScope tx(data);
    QString depth = QStringLiteral("0");
    // Top-level categories get 层次码 "0". A child gets its parent's 层次码 plus one, so a parent at "2"
    // gives "3". A parent row missing at this point is refused.
    if (parent != categoryRootCode()) {
        Result<QVariant> parentDepth = data.scalar(QStringLiteral("select 层次码 from 类别 where 编码=?"), {parent});
        if (!parentDepth) return parentDepth.error();
        if (!parentDepth->isValid()) return makeError(QStringLiteral("上级类别已不存在,请重新选择!"));
        depth = QString::number(parentDepth->toString().toInt() + 1);
    }
    Result<QString> code = nextCategoryCode(data);
    if (!code) return code;
    // Drops the leading "B", so "B42" stores autoid 42.
    const QString number = code->mid(1);
    if (Result<QSqlQuery> done = data.run(
            QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values(?,?,?,'是',?,?)"),
            {number.toLongLong(), *code, trimmed, parent, depth});
        !done)
        return done.error();
    // The parent now has a child, so it is marked '否'. The root has no row to mark.
    if (parent != categoryRootCode())
        if (Result<QSqlQuery> done = data.run(QStringLiteral("update 类别 set 未级标志='否' where 编码=?"), {parent});
            !done)
            return done.error();
    if (Result<void> done = tx.commit(); !done) return done.error();
    return code;
}

Result<void> renameCategory(Tdata &data, const OperatorContext &by, const QString &code, const QString &name)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("增加管理商品")); !allowed) return allowed;
    if (code.trimmed().isEmpty() || code.trimmed() == categoryRootCode())
        return makeError(QStringLiteral("父结点为[商品类别]不能修改"));
    const QString trimmed = name.trimmed();
    if (Result<void> ok = checkName(trimmed); !ok) return ok;
    TransactionScope tx(data);
    // The affected-row count must be exactly 1; 0 means the code no longer exists.
    Result<int> done = data.write(QStringLiteral("update 类别 set 类名=? where 编码=?"), {trimmed, code.trimmed()});
    if (!done) return done.error();
    if (*done != 1) return makeError(QStringLiteral("该类别已不存在!"));
    return tx.commit();
}

Result<void> deleteCategory(Tdata &data, const OperatorContext &by, const QString &code)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("增加管理商品")); !allowed) return allowed;
    if (code.isEmpty() || code == categoryRootCode()) return makeError(QStringLiteral("根目录[商品类别]不能删除!"));
    TransactionScope tx(data);
    // Products are checked first, then sub-categories, then the row itself. The parent code is
    // read before the row is deleted.
    Result<QVariant> used = data.scalar(QStringLiteral("select 1 from 商品 where 类别=? limit 1"), {code});
    if (!used) return used.error();
    if (used->isValid())
        return makeError(QStringLiteral("该类别下面有商品信息，不能删除!您可以将商品信息移到其它类别后再删除!"));
    Result<QVariant> child = data.scalar(QStringLiteral("select 1 from 类别 where 父项编码=? limit 1"), {code});
    if (!child) return child.error();
    if (child->isValid()) return makeError(QStringLiteral("此大类下面还有子类,您必须先将子类删除!"));
    Result<QSqlQuery> row = data.read(QStringLiteral("select 父项编码 from 类别 where 编码=?"), {code});
    if (!row) return row.error();
    if (!row.value().next()) return makeError(QStringLiteral("该类别已不存在!"));
    const QString parent = row->value(0).toString();
    if (Result<QSqlQuery> done = data.run(QStringLiteral("delete from 类别 where 编码=?"), {code}); !done)
        return done.error();
    // The parent becomes a leaf only when no child is left. For example, deleting A from a parent
    // with children A and B keeps it '否'; deleting B afterwards sets it to '是'.
    if (Result<int> done = data.write(QStringLiteral("update 类别 set 未级标志='是' where 编码=? and "
                                                     "not exists(select 1 from 类别 where 父项编码=?)"),
                                      {parent, parent});
        !done)
        return done.error();
    return tx.commit();
}
