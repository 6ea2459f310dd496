#include "masterdata/logic/PartyNames.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/text/Money.h"

namespace masterdata {

namespace {
QString q(const QString &name)
{
    return quoteIdentifier(name);
}

void addOnce(QList<PartyNameColumn> &list, const PartyNameColumn &c)
{
    for (const PartyNameColumn &have : list)
        if (have.table == c.table && have.name == c.name) return;
    list << c;
}

// The document heads that carry the party's code (codeColumn) and name: every kind of the party's table, and the
// kinds that name no party table but keep its columns.
PartyNames withHeads(const QString &partyTable, const QString &codeColumn)
{
    PartyNames n;
    n.partyTable = partyTable;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        if (k.columns.partyCode != codeColumn) continue;
        if (!k.partyTable.isEmpty() && k.partyTable != partyTable) continue;
        const PartyNameColumn head{k.numberTable.toString(), k.columns.partyName.toString(),
                                   k.columns.partyCode.toString()};
        addOnce(n.columns, head);
        if (k.ledger != LedgerEffect::None) addOnce(n.ledgerHeads, head);
    }
    return n;
}

// The heads, then the open rows (debtTable) and the settlements (settlementTable) that name the party in their
// column `name`, each row belonging to the document in its document column.
PartyNames makeNames(const QString &partyTable, const QString &codeColumn, const QString &debtTable,
                     const QString &name, const QString &owedColumn, const QString &settlementTable,
                     const QString &settlementDocument)
{
    PartyNames n = withHeads(partyTable, codeColumn);
    n.debtTable = debtTable;
    n.debtName = name;
    n.debtDocument = QStringLiteral("处理单据");
    n.owedColumn = owedColumn;
    n.columns << PartyNameColumn{debtTable, name, {}, n.debtDocument}
              << PartyNameColumn{settlementTable, name, {}, settlementDocument};
    // vouchers name whoever paid or was paid, customer or supplier, by the name alone
    n.columns << PartyNameColumn{QStringLiteral("其它费用收入表"), QStringLiteral("付款客户")}
              << PartyNameColumn{QStringLiteral("其它费用支出表"), QStringLiteral("付款客户")};
    return n;
}

// Whether another party carries the name: in the party's own table, or (anywhere) as a customer or supplier.
struct Sharing {
    bool inTable = false, anywhere = false;
};

Result<Sharing> sharing(const Tdata &data, const PartyNames &n, const QString &code, const QString &name)
{
    Result<QVariant> own = data.scalar(
        QStringLiteral("select count(*) from %1 where 公司名=? and 编码<>?").arg(q(n.partyTable)), {name, code});
    if (!own) return own.error();
    const QString other = n.partyTable == QStringLiteral("客户") ? QStringLiteral("供应商") : QStringLiteral("客户");
    Result<QVariant> others =
        data.scalar(QStringLiteral("select count(*) from %1 where 公司名=?").arg(q(other)), {name});
    if (!others) return others.error();
    return Sharing{own->toInt() > 0, own->toInt() + others->toInt() > 0};
}

// The numbers of the party's documents (equal: this code's, else every other code's).
QString headNumbers(const PartyNames &n, bool equal, const QString &code, QVariantList &values)
{
    QStringList parts;
    for (const PartyNameColumn &h : n.ledgerHeads) {
        parts << QStringLiteral("select 单号 from %1 where %2%3?")
                     .arg(q(h.table), q(h.code), equal ? QStringLiteral("=") : QStringLiteral("<>"));
        values << code;
    }
    return parts.join(QStringLiteral(" union "));
}

// The where-condition of the rows of column c that name the party (code) as name; empty when none can be told.
QString rowsNaming(const PartyNames &n, const PartyNameColumn &c, const QString &code, const QString &name,
                   Sharing shared, QVariantList &values)
{
    values << name;
    QString sql = q(c.name) + QStringLiteral("=?");
    if (!c.code.isEmpty()) {
        values << code;
        return sql + QStringLiteral(" and %1=?").arg(q(c.code));
    }
    if (c.document.isEmpty()) return shared.anywhere ? QString() : sql;
    sql += QStringLiteral(" and %1 not in (%2)").arg(q(c.document), headNumbers(n, false, code, values));
    if (shared.inTable) sql += QStringLiteral(" and %1 in (%2)").arg(q(c.document), headNumbers(n, true, code, values));
    return sql;
}
} // namespace

const PartyNames &customerNames()
{
    static const PartyNames n = makeNames(
        QStringLiteral("客户"), QStringLiteral("客户编码"), QStringLiteral("销售应收款表"), QStringLiteral("客户名称"),
        QStringLiteral("欠款"), QStringLiteral("销售收款表"), QStringLiteral("处理单号"));
    return n;
}

const PartyNames &supplierNames()
{
    static const PartyNames n = [] {
        PartyNames s = makeNames(QStringLiteral("供应商"), QStringLiteral("供应商"), QStringLiteral("采购应付款表"),
                                 QStringLiteral("供应商"), QStringLiteral("还欠进货款"), QStringLiteral("采购付款表"),
                                 QStringLiteral("处理单据"));
        // a product names its supplier beside the code
        s.columns << PartyNameColumn{QStringLiteral("商品"), QStringLiteral("公司名"), QStringLiteral("供应商")};
        return s;
    }();
    return n;
}

Result<void> carryPartyName(Tdata &data, const PartyNames &names, const QString &code, const QString &from,
                            const QString &to)
{
    if (from == to) return {};
    Result<Sharing> shared = sharing(data, names, code, from);
    if (!shared) return shared.error();
    for (const PartyNameColumn &c : names.columns) {
        QVariantList values{to};
        const QString where = rowsNaming(names, c, code, from, *shared, values);
        if (where.isEmpty()) continue;
        Result<int> done =
            data.write(QStringLiteral("update %1 set %2=? where %3").arg(q(c.table), q(c.name), where), values);
        if (!done) return done.error();
    }
    return {};
}

Result<QString> takenNameRefusal(const Tdata &data, const PartyNames &names, const QString &code, const QString &name)
{
    // Every writer of the side's names checks here, under the side's lock held to the end of its transaction:
    // two programs cannot both find one name free (a key of its own, apart from the tables' number locks).
    if (Result<void> held = holdNumberLock(data, names.partyTable + QStringLiteral(".公司名")); !held)
        return held.error();
    Result<QVariant> other =
        data.scalar(QStringLiteral("select 编码 from %1 where trim(公司名)=? and 编码<>? order by 编码 limit 1")
                        .arg(q(names.partyTable)),
                    {name.trimmed(), code});
    if (!other) return other.error();
    if (!other->isValid()) return QString();
    return QStringLiteral("%1名称[%2]已被编码为 %3 的%1使用，不能重名!")
        .arg(names.partyTable, name.trimmed(), other->toString());
}

Result<QString> openDebtRefusal(const Tdata &data, const PartyNames &names, const QString &code, const QString &name)
{
    Result<Sharing> shared = sharing(data, names, code, name);
    if (!shared) return shared.error();
    QVariantList values;
    const PartyNameColumn debts{names.debtTable, names.debtName, {}, names.debtDocument};
    const QString where = rowsNaming(names, debts, code, name, *shared, values);
    const QString from =
        QStringLiteral(" from %1 where %2 and %3<>0").arg(q(names.debtTable), where, q(names.owedColumn));
    Result<QVariant> rows = data.scalar(QStringLiteral("select count(*)") + from, values);
    if (!rows) return rows.error();
    if (rows->toInt() == 0) return QString();
    Result<QVariant> owed = data.scalar(QStringLiteral("select sum(%1)").arg(q(names.owedColumn)) + from, values);
    if (!owed) return owed.error();
    return QStringLiteral("此%1还有 %2 笔未结清的欠款，合计 %3 元，不能删除!")
        .arg(names.partyTable, QString::number(rows->toInt()), Money::fromDouble(owed->toDouble()).toFixedText());
}

} // namespace masterdata
