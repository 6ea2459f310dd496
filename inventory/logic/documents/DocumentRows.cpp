#include "inventory/logic/documents/DocumentRows.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QHash>
#include <QSqlQuery>

namespace inventory::rows {
namespace {

QString s(QStringView v)
{
    return v.toString();
}

QVariant valueOf(const QSqlRecord &row, const QString &column)
{
    const int i = row.indexOf(column);
    return i < 0 ? QVariant() : row.value(i);
}

} // namespace

Fields headFields(const DocumentKindInfo &kind, const DocumentHead &h)
{
    const DocumentColumns &c = kind.columns;
    return {{QStringLiteral("单号"), h.number},
            {QStringLiteral("发票号"), h.orderNumber},
            {QStringLiteral("货位"), h.location},
            {QStringLiteral("备注"), h.remark},
            {s(c.partyCode), h.partyCode, true},
            {s(c.partyName), h.partyName, true},
            {QStringLiteral("摘要"), h.summary},
            {s(c.account), h.account, true},
            {s(c.rounding), h.rounding.toDouble(), true},
            {QStringLiteral("发票号码"), h.invoiceNumber},
            {QStringLiteral("附加说明"), h.note},
            {s(c.quantityTotal), h.quantityTotal, true},
            {s(c.amountTotal), h.amountTotal.toDouble(), true},
            {QStringLiteral("审核标志"), h.approved ? 1 : 0},
            {s(c.date), h.date, true},
            {s(c.time), h.time, true},
            {QStringLiteral("操作员"), h.operatorName},
            {QStringLiteral("预发生款"), h.advance.toDouble()},
            {QStringLiteral("业务员"), h.salesman},
            // a kind whose approval has its own date column carries the document's date there until approved
            {c.approvalDate == c.date ? QString() : s(c.approvalDate), h.date, true},
            {c.approvalDate == c.date ? QString() : QStringLiteral("审核时间"), h.time}};
}

Fields lineFields(const DocumentKindInfo &kind, const QString &number, const DocumentLine &l)
{
    const DocumentColumns &c = kind.columns;
    const QString unit = !kind.storesEnteredUnit                 ? l.unit
                         : l.enteredUnit == QStringLiteral("件") ? QStringLiteral("个")
                                                                 : l.enteredUnit;
    return {{QStringLiteral("序号"), l.sequence},
            {QStringLiteral("单号"), number},
            {QStringLiteral("编码"), l.productCode},
            {QStringLiteral("条码"), l.barcode},
            {QStringLiteral("品名"), l.name},
            {QStringLiteral("单位"), unit},
            {s(c.price), kind.storesLinePrice ? l.price : 0.0, true},
            {s(kind.lineLocationColumn), l.location, true},
            {QStringLiteral("数量"), l.quantity},
            {QStringLiteral("金额"), l.amount.toDouble()},
            {QStringLiteral("新进"), l.isNew},
            {QStringLiteral("大单位"), l.enteredUnit},
            {QStringLiteral("件数量"), l.enteredQuantity},
            {QStringLiteral("进率"), l.discount},
            {s(c.enteredPrice), l.enteredPrice, true},
            {s(c.previousPrice), kind.storesPreviousPrice ? l.previousPrice : 0.0, true},
            {QStringLiteral("颜色"), l.colour},
            {s(c.lineRemark), l.remark, true},
            {QStringLiteral("条形码"), l.barcodeText},
            {s(c.productionDate), l.productionDate, true},
            {s(kind.outLocationColumn), l.outLocation, true}};
}

QStringList tableColumns(const Tdata &data, QStringView table)
{
    const QSqlRecord record = data.database().record(table.toString());
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

namespace {
template <typename Columns>
Result<SqlStatement> insertWith(QStringView table, const Columns &present, const Fields &fields)
{
    QStringList columns, marks;
    QVariantList values;
    for (const Field &f : fields) {
        if (f.column.isEmpty()) continue;
        if (!present.contains(f.column)) {
            if (!f.named) continue;
            return makeError(QStringLiteral("表[%1]没有列[%2],单据不能保存").arg(table.toString(), f.column));
        }
        columns << f.column;
        marks << QStringLiteral("?");
        values << f.value;
    }
    return SqlStatement{QStringLiteral("insert into %1(%2)values(%3)")
                            .arg(table.toString(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                        values};
}
} // namespace

Result<SqlStatement> insertOf(QStringView table, const QStringList &present, const Fields &fields)
{
    return insertWith(table, present, fields);
}

Result<SqlStatement> insertOf(QStringView table, const QSet<QString> &present, const Fields &fields)
{
    return insertWith(table, present, fields);
}

namespace {
// A head from any row source: `value(column)` is the row's value of that column (invalid when absent).
template <typename Value> DocumentHead headOf(const DocumentKindInfo &kind, Value value)
{
    const DocumentColumns &c = kind.columns;
    DocumentHead h;
    h.number = value(QStringLiteral("单号")).toString();
    h.orderNumber = value(QStringLiteral("发票号")).toString();
    h.location = value(QStringLiteral("货位")).toString();
    h.remark = value(QStringLiteral("备注")).toString();
    h.partyCode = value(s(c.partyCode)).toString();
    h.partyName = value(s(c.partyName)).toString();
    h.summary = value(QStringLiteral("摘要")).toString();
    h.account = value(s(c.account)).toString();
    h.rounding = Money::fromDouble(value(s(c.rounding)).toDouble());
    h.invoiceNumber = value(QStringLiteral("发票号码")).toString();
    h.note = value(QStringLiteral("附加说明")).toString();
    h.quantityTotal = value(s(c.quantityTotal)).toDouble();
    h.amountTotal = Money::fromDouble(value(s(c.amountTotal)).toDouble());
    h.approved = value(QStringLiteral("审核标志")).toInt() != 0;
    h.date = value(s(c.date)).toString();
    h.time = value(s(c.time)).toString();
    h.operatorName = value(QStringLiteral("操作员")).toString();
    h.advance = Money::fromDouble(value(QStringLiteral("预发生款")).toDouble());
    h.salesman = value(QStringLiteral("业务员")).toString();
    // an order's own columns (none for other kinds)
    if (!kind.deliveryDateColumn.isEmpty()) h.deliveryDate = value(s(kind.deliveryDateColumn)).toString().trimmed();
    if (!kind.completionColumn.isEmpty())
        h.finished = value(s(kind.completionColumn)).toString().trimmed() == QStringLiteral("已完成");
    return h;
}

} // namespace

DocumentHead headFrom(const DocumentKindInfo &kind, const QSqlRecord &r)
{
    return headOf(kind, [&r](const QString &column) { return valueOf(r, column); });
}

DocumentHead headFrom(const DocumentKindInfo &kind, const ReadRows &row)
{
    return headOf(kind, [&row](const QString &column) { return row.value(column); });
}

namespace {
// A line from any row source: `value(column)` is the row's value of that column (invalid when absent).
template <typename Value> DocumentLine lineOf(const DocumentKindInfo &kind, Value value)
{
    const DocumentColumns &c = kind.columns;
    DocumentLine l;
    l.sequence = value(QStringLiteral("序号")).toInt();
    l.productCode = value(QStringLiteral("编码")).toString();
    l.barcode = value(QStringLiteral("条码")).toString();
    l.name = value(QStringLiteral("品名")).toString();
    l.unit = value(QStringLiteral("单位")).toString();
    l.price = value(s(c.price)).toDouble();
    l.location = value(s(kind.lineLocationColumn)).toString();
    l.quantity = value(QStringLiteral("数量")).toDouble();
    l.amount = Money::fromDouble(value(QStringLiteral("金额")).toDouble());
    l.isNew = value(QStringLiteral("新进")).toDouble();
    l.enteredUnit = value(QStringLiteral("大单位")).toString();
    l.enteredQuantity = value(QStringLiteral("件数量")).toDouble();
    l.discount = value(QStringLiteral("进率")).toDouble();
    l.enteredPrice = value(s(c.enteredPrice)).toDouble();
    l.previousPrice = value(s(c.previousPrice)).toDouble();
    l.colour = value(QStringLiteral("颜色")).toString();
    l.remark = value(s(c.lineRemark)).toString();
    l.barcodeText = value(QStringLiteral("条形码")).toString();
    l.productionDate = value(s(c.productionDate)).toString();
    l.outLocation = value(s(kind.outLocationColumn)).toString();
    return l;
}
} // namespace

DocumentLine lineFrom(const DocumentKindInfo &kind, const QSqlRecord &r)
{
    return lineOf(kind, [&r](const QString &column) { return valueOf(r, column); });
}

QList<DocumentLine> linesFrom(const DocumentKindInfo &kind, QSqlQuery &rows)
{
    // the column positions once; each row's values read by position (no record copied per row)
    const QSqlRecord layout = rows.record();
    QHash<QString, int> positions;
    for (int i = 0; i < layout.count(); ++i)
        positions.insert(layout.fieldName(i), i);
    QList<DocumentLine> lines;
    while (rows.next())
        lines << lineOf(kind, [&rows, &positions](const QString &column) {
            const int at = positions.value(column, -1);
            return at < 0 ? QVariant() : rows.value(at);
        });
    return lines;
}

QList<DocumentLine> linesFrom(const DocumentKindInfo &kind, ReadRows &rows)
{
    QHash<QString, int> positions;
    QList<DocumentLine> lines;
    while (rows.next()) {
        if (positions.isEmpty())
            for (int i = 0; i < rows.columns(); ++i)
                positions.insert(rows.name(i), i);
        lines << lineOf(kind, [&rows, &positions](const QString &column) {
            const int at = positions.value(column, -1);
            return at < 0 ? QVariant() : rows.value(at);
        });
    }
    return lines;
}

QString logText(const QString &verb, const DocumentKindInfo &kind, const QString &number)
{
    return verb + kind.logNoun.toString() + QStringLiteral(",单据号为:") + number;
}

QString approvalLogText(const QString &verb, const DocumentKindInfo &kind, const QString &number)
{
    if (kind.approvalLogNoun.isEmpty()) return logText(verb, kind, number);
    return verb + kind.approvalLogNoun.toString() + QStringLiteral(",单据号为:") + number;
}

Result<void> requireRight(const Tdata &data, const OperatorContext &by, const QString &right)
{
    return ::requireRight(data, by, right);
}

Result<QString> lookupSortTerm(const DocumentKindInfo &kind, const QString &chosen)
{
    const QString sortName = chosen.trimmed().isEmpty() ? lookupDefaultSortOf(kind) : chosen.trimmed();
    Result<QString> sort = checkedColumnName(sortName, lookupSortColumnsOf(kind));
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    const bool number = sortName == kind.columns.amountTotal || sortName == QStringLiteral("审核标志");
    return number ? *sort : gbkOrderTerm(*sort);
}

Result<void> checkEngineKind(const DocumentKindInfo &kind)
{
    if (!kind.isEngineKind())
        return makeError(QStringLiteral("此类单据(%1)不能在这里保存或审核").arg(kind.prefix.toString()));
    return {};
}

} // namespace inventory::rows
