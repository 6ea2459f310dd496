#include "inventory/logic/documents/DocumentRows.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QHash>
#include <QSqlQuery>

#include <array>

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
// Whether `fields` name the columns the kept statement was made for, in the same order.
bool sameFields(const KeptInsert &kept, const Fields &fields)
{
    if (kept.given.size() != fields.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (kept.given.at(i) != fields.at(i).column) return false;
    return true;
}

template <typename Columns>
Result<SqlStatement> insertWith(QStringView table, const Columns &present, const Fields &fields, KeptInsert *kept)
{
    QVariantList values;
    if (kept && !kept->sql.isEmpty() && sameFields(*kept, fields)) {
        // the same fields again (the next line): the columns are known
        values.reserve(kept->taken.size());
        for (const qsizetype i : kept->taken)
            values << fields.at(i).value;
        return SqlStatement{kept->sql, values};
    }
    QStringList columns, given;
    QList<qsizetype> taken;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &f = fields.at(i);
        given << f.column;
        if (f.column.isEmpty()) continue;
        if (!present.contains(f.column)) {
            if (!f.named) continue;
            return makeError(QStringLiteral("表[%1]没有列[%2],单据不能保存").arg(table.toString(), f.column));
        }
        columns << f.column;
        values << f.value;
        taken << i;
    }
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    QString sql = QStringLiteral("insert into %1(%2)values(%3)")
                      .arg(table.toString(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (kept) *kept = {columns, sql, given, taken};
    return SqlStatement{std::move(sql), values};
}
} // namespace

Result<SqlStatement> insertOf(QStringView table, const QStringList &present, const Fields &fields)
{
    return insertWith(table, present, fields, nullptr);
}

Result<SqlStatement> insertOf(QStringView table, const QSet<QString> &present, const Fields &fields, KeptInsert *kept)
{
    return insertWith(table, present, fields, kept);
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
// The line columns lineOf reads, in the order of lineColumnNames.
enum LineColumn {
    Sequence,
    ProductCode,
    Barcode,
    Name,
    Unit,
    Price,
    Location,
    Quantity,
    Amount,
    IsNew,
    EnteredUnit,
    EnteredQuantity,
    Discount,
    EnteredPrice,
    PreviousPrice,
    Colour,
    Remark,
    BarcodeText,
    ProductionDate,
    OutLocation,
    LineColumnCount
};
using LineColumnNames = std::array<QString, LineColumnCount>;

LineColumnNames lineColumnNames(const DocumentKindInfo &kind)
{
    const DocumentColumns &c = kind.columns;
    return {QStringLiteral("序号"),     QStringLiteral("编码"),   QStringLiteral("条码"),
            QStringLiteral("品名"),     QStringLiteral("单位"),   s(c.price),
            s(kind.lineLocationColumn), QStringLiteral("数量"),   QStringLiteral("金额"),
            QStringLiteral("新进"),     QStringLiteral("大单位"), QStringLiteral("件数量"),
            QStringLiteral("进率"),     s(c.enteredPrice),        s(c.previousPrice),
            QStringLiteral("颜色"),     s(c.lineRemark),          QStringLiteral("条形码"),
            s(c.productionDate),        s(kind.outLocationColumn)};
}

// A line from any row source: `value(column)` is the row's value of that LineColumn (invalid when absent).
template <typename Value> DocumentLine lineOf(Value value)
{
    DocumentLine l;
    l.sequence = value(Sequence).toInt();
    l.productCode = value(ProductCode).toString();
    l.barcode = value(Barcode).toString();
    l.name = value(Name).toString();
    l.unit = value(Unit).toString();
    l.price = value(Price).toDouble();
    l.location = value(Location).toString();
    l.quantity = value(Quantity).toDouble();
    l.amount = Money::fromDouble(value(Amount).toDouble());
    l.isNew = value(IsNew).toDouble();
    l.enteredUnit = value(EnteredUnit).toString();
    l.enteredQuantity = value(EnteredQuantity).toDouble();
    l.discount = value(Discount).toDouble();
    l.enteredPrice = value(EnteredPrice).toDouble();
    l.previousPrice = value(PreviousPrice).toDouble();
    l.colour = value(Colour).toString();
    l.remark = value(Remark).toString();
    l.barcodeText = value(BarcodeText).toString();
    l.productionDate = value(ProductionDate).toString();
    l.outLocation = value(OutLocation).toString();
    return l;
}

// Where each line column stands among a row's columns, named by `nameAt` (-1: absent), found once per read.
template <typename NameAt>
std::array<int, LineColumnCount> linePositions(const DocumentKindInfo &kind, int columns, NameAt nameAt)
{
    QHash<QString, int> positions;
    for (int i = 0; i < columns; ++i)
        positions.insert(nameAt(i), i);
    const LineColumnNames names = lineColumnNames(kind);
    std::array<int, LineColumnCount> at{};
    for (int i = 0; i < LineColumnCount; ++i)
        at[size_t(i)] = positions.value(names[size_t(i)], -1);
    return at;
}

// Every remaining row of `rows` (a query or rows read whole, `expected` of them when known), each value read by
// its position.
template <typename Rows>
QList<DocumentLine> linesOf(const std::array<int, LineColumnCount> &at, Rows &rows, qsizetype expected = 0)
{
    QList<DocumentLine> lines;
    lines.reserve(expected);
    while (rows.next())
        lines << lineOf([&rows, &at](int column) {
            const int i = at[size_t(column)];
            return i < 0 ? QVariant() : rows.value(i);
        });
    return lines;
}
} // namespace

DocumentLine lineFrom(const DocumentKindInfo &kind, const QSqlRecord &r)
{
    const LineColumnNames names = lineColumnNames(kind);
    return lineOf([&r, &names](int column) { return valueOf(r, names[size_t(column)]); });
}

QList<DocumentLine> linesFrom(const DocumentKindInfo &kind, QSqlQuery &rows)
{
    const QSqlRecord layout = rows.record();
    return linesOf(linePositions(kind, layout.count(), [&layout](int i) { return layout.fieldName(i); }), rows);
}

QList<DocumentLine> linesFrom(const DocumentKindInfo &kind, ReadRows &rows)
{
    if (rows.isEmpty()) return {};
    return linesOf(linePositions(kind, rows.columns(), [&rows](int i) { return rows.name(i); }), rows, rows.size());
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
