/*
 * Converts document heads and lines between DocumentHead and DocumentLine values and database
 * rows, mapping each kind's renamed columns through its DocumentColumns. headFields and lineFields
 * give column-value lists that insertOf turns into an insert with one mark per column the table
 * has; with a KeptInsert, the statement made for one line is reused for the next when the same
 * field names come again. readHead and readLines step query rows through Tdata::rows and fill the
 * records with headOf and readLine, templates that read by name or by position through small row
 * adapters. The rest are checks run before saving (date and time, rounding, engine kind), the
 * lookup sort term and the operator log text.
 */
#include "inventory/logic/documents/DocumentRows.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <array>
#include <optional>

namespace inventory::rows {
namespace {

QString s(QStringView v)
{
    return v.toString();
}

// A column the record lacks gives an invalid QVariant, which later reads as empty text or 0.
QVariant valueOf(const QSqlRecord &row, const QString &column)
{
    const int i = row.indexOf(column);
    return i < 0 ? QVariant() : row.value(i);
}

} // namespace

// A field marked true names a column chosen by the kind: insertOf refuses the save when the table
// lacks it, while an unmarked fixed name such as 发票号码 is dropped quietly from a table without it,
// and a field with an empty name is always skipped.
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
    // For a kind that stores the entered unit, 件 is saved as 个 and any other entered unit as it
    // is; other kinds keep the line's own unit.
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
    // A table the database does not know gives an empty record, so the list is empty.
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
    // given holds every field's name, empty ones included, so the comparison is by position over
    // the whole field list.
    if (kept.given.size() != fields.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (kept.given.at(i) != fields.at(i).column) return false;
    return true;
}

template <typename Columns>
Result<SqlStatement> insertWith(QStringView table, const Columns &present, const Fields &fields, KeptInsert *kept)
{
    QVariantList values;
    // Reuse needs a kept statement and the same names in the same order; only the values change,
    // picked by the indices kept in taken.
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
        // Recording the name before any skip keeps given aligned with the field indices that
        // sameFields and taken rely on.
        given << f.column;
        if (f.column.isEmpty()) continue;
        if (!present.contains(f.column)) {
            // One absent kind-named column stops the whole insert with an error; an absent fixed
            // name only shrinks the column list.
            if (!f.named) continue;
            return makeError(QStringLiteral("表[%1]没有列[%2],单据不能保存").arg(table.toString(), f.column));
        }
        columns << f.column;
        values << f.value;
        taken << i;
    }
    QStringList marks;
    // One ? per kept column, in the order the values were gathered.
    marks.fill(QStringLiteral("?"), columns.size());
    QString sql = QStringLiteral("insert into %1(%2)values(%3)")
                      .arg(table.toString(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The kept statement remembers the inserted columns, the SQL, every given name and which
    // fields fed the values.
    if (kept) *kept = {columns, sql, given, taken};
    return SqlStatement{std::move(sql), values};
}
} // namespace

// Builds a one-off insert against a column list, keeping nothing between calls.
Result<SqlStatement> insertOf(QStringView table, const QStringList &present, const Fields &fields)
{
    return insertWith(table, present, fields, nullptr);
}

// The set form allows a KeptInsert, so consecutive lines of one save share one statement text.
Result<SqlStatement> insertOf(QStringView table, const QSet<QString> &present, const Fields &fields, KeptInsert *kept)
{
    return insertWith(table, present, fields, kept);
}

namespace {
// A head from any row source: `row` reads a column's value by name as text(), real() or integer() (a missing
// column: empty, 0).
template <typename Row> DocumentHead headOf(const DocumentKindInfo &kind, const Row &row)
{
    const DocumentColumns &c = kind.columns;
    DocumentHead h;
    h.number = row.text(u"单号");
    h.orderNumber = row.text(u"发票号");
    h.location = row.text(u"货位");
    h.remark = row.text(u"备注");
    h.partyCode = row.text(c.partyCode);
    h.partyName = row.text(c.partyName);
    h.summary = row.text(u"摘要");
    h.account = row.text(c.account);
    h.rounding = Money::fromDouble(row.real(c.rounding));
    h.invoiceNumber = row.text(u"发票号码");
    h.note = row.text(u"附加说明");
    h.quantityTotal = row.real(c.quantityTotal);
    h.amountTotal = Money::fromDouble(row.real(c.amountTotal));
    // Any nonzero 审核标志 counts as approved; a missing column reads as 0, not approved.
    h.approved = row.integer(u"审核标志") != 0;
    h.date = row.text(c.date);
    h.time = row.text(c.time);
    h.operatorName = row.text(u"操作员");
    h.advance = Money::fromDouble(row.real(u"预发生款"));
    h.salesman = row.text(u"业务员");
    // an order's own columns (none for other kinds)
    if (!kind.deliveryDateColumn.isEmpty()) h.deliveryDate = row.text(kind.deliveryDateColumn).trimmed();
    if (!kind.completionColumn.isEmpty())
        h.finished = row.text(kind.completionColumn).trimmed() == QStringLiteral("已完成");
    return h;
}

// A row's values through QVariant: `value(key)` gives the value of a column (invalid when absent).
template <typename Value> struct VariantRow {
    Value value;
    // An absent column's invalid QVariant converts to empty text, 0.0 or 0.
    template <typename Key> QString text(const Key &k) const { return value(k).toString(); }
    template <typename Key> double real(const Key &k) const { return value(k).toDouble(); }
    template <typename Key> int integer(const Key &k) const { return value(k).toInt(); }
};
template <typename Value> VariantRow<Value> variantRow(Value value)
{
    return {std::move(value)};
}

// A row read as it is stepped, its values straight into their types; `at(key)` is the key's column (-1: absent).
template <typename At> struct ViewRow {
    const RowView &row;
    At at;
    template <typename Key> QString text(const Key &k) const
    {
        // A negative position from `at` means the column is absent, read as empty text or 0.
        const int i = at(k);
        return i < 0 ? QString() : row.text(i);
    }
    template <typename Key> double real(const Key &k) const
    {
        const int i = at(k);
        return i < 0 ? 0.0 : row.real(i);
    }
    template <typename Key> int integer(const Key &k) const
    {
        const int i = at(k);
        // Integers go through the generic value, unlike text and real, which use RowView's typed
        // readers.
        return i < 0 ? 0 : row.value(i).toInt();
    }
};
template <typename At> ViewRow<At> viewRow(const RowView &row, At at)
{
    return {row, std::move(at)};
}

} // namespace

DocumentHead headFrom(const DocumentKindInfo &kind, const QSqlRecord &r)
{
    // Each name is looked up in the record by indexOf, one search per column read.
    return headOf(kind, variantRow([&r](QStringView column) { return valueOf(r, column.toString()); }));
}

Result<std::optional<DocumentHead>> readHead(const Tdata &data, const DocumentKindInfo &kind, const QString &sql,
                                             const QVariantList &values)
{
    std::optional<DocumentHead> head;
    // The callback returns false, so reading stops after the first row; a query with no row leaves
    // head empty, which load reports as not found.
    Result<void> read = data.rows(sql, values, [&](const RowView &row) {
        const QStringList names = row.names();
        // Positions are found by a linear search over the row's names, once for each column the
        // head reads.
        head = headOf(kind, viewRow(row, [&names](QStringView column) {
                          for (int i = 0; i < names.size(); ++i)
                              if (names.at(i) == column) return i;
                          return -1;
                      }));
        return false;
    });
    if (!read) return read.error();
    return head;
}

namespace {
// The line columns readLine reads, in the order of lineColumnNames.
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
    // The entries must stay in the order of LineColumn, since positions are looked up by enum
    // value; a kind with an empty renamed column gives an empty name here, which matches no real
    // column.
    return {QStringLiteral("序号"),     QStringLiteral("编码"),   QStringLiteral("条码"),
            QStringLiteral("品名"),     QStringLiteral("单位"),   s(c.price),
            s(kind.lineLocationColumn), QStringLiteral("数量"),   QStringLiteral("金额"),
            QStringLiteral("新进"),     QStringLiteral("大单位"), QStringLiteral("件数量"),
            QStringLiteral("进率"),     s(c.enteredPrice),        s(c.previousPrice),
            QStringLiteral("颜色"),     s(c.lineRemark),          QStringLiteral("条形码"),
            s(c.productionDate),        s(kind.outLocationColumn)};
}

// A line from any row source: `row` reads the value of a LineColumn as text(), real() or integer() (absent: empty, 0),
// into `l` (a new line, made where it is kept).
template <typename Row> void readLine(const Row &row, DocumentLine &l)
{
    l.sequence = row.integer(Sequence);
    l.productCode = row.text(ProductCode);
    l.barcode = row.text(Barcode);
    l.name = row.text(Name);
    l.unit = row.text(Unit);
    l.price = row.real(Price);
    l.location = row.text(Location);
    l.quantity = row.real(Quantity);
    l.amount = Money::fromDouble(row.real(Amount));
    l.isNew = row.real(IsNew);
    l.enteredUnit = row.text(EnteredUnit);
    l.enteredQuantity = row.real(EnteredQuantity);
    l.discount = row.real(Discount);
    l.enteredPrice = row.real(EnteredPrice);
    l.previousPrice = row.real(PreviousPrice);
    l.colour = row.text(Colour);
    l.remark = row.text(Remark);
    l.barcodeText = row.text(BarcodeText);
    l.productionDate = row.text(ProductionDate);
    l.outLocation = row.text(OutLocation);
}
// A line read as it is stepped, by LineColumn. On the server a text that the row before had in the same column (a
// line's unit or location, which repeat from line to line) is shared with that row's instead of made again.
template <typename At> struct LineRow : ViewRow<At> {
    std::array<QString, LineColumnCount> &before;
    QString text(int column) const
    {
        const int i = this->at(column);
        // Columns that do not repeat, or that are absent, are read as in ViewRow.
        if (i < 0 || !repeats(column)) return ViewRow<At>::text(column);
        const std::optional<QByteArrayView> bytes = this->row.serverText(i);
        // Without the server's raw bytes the text is decoded as usual and nothing is shared.
        if (!bytes) return this->row.text(i);
        QString &kept = before[size_t(column)];
        // When the bytes equal the text kept from the row before, that same QString is returned,
        // so repeated units and locations share one string; otherwise the bytes are decoded and
        // become the new kept text. The null check forces a decode on the first row.
        if (kept.isNull() || !QAnyStringView::equal(kept, QUtf8StringView(*bytes))) kept = QString::fromUtf8(*bytes);
        return kept;
    }
    static bool repeats(int column)
    {
        return column == Unit || column == Location || column == EnteredUnit || column == Colour || column == Remark ||
               column == ProductionDate || column == OutLocation;
    }
};

// Where each line column stands among a row's columns, named by `nameAt` (-1: absent), found once per read.
template <typename NameAt>
std::array<int, LineColumnCount> linePositions(const DocumentKindInfo &kind, int columns, NameAt nameAt)
{
    QHash<QString, int> positions;
    // If two columns share a name, the later position wins, as insert replaces the earlier one.
    for (int i = 0; i < columns; ++i)
        positions.insert(nameAt(i), i);
    const LineColumnNames names = lineColumnNames(kind);
    std::array<int, LineColumnCount> at{};
    for (int i = 0; i < LineColumnCount; ++i)
        at[size_t(i)] = positions.value(names[size_t(i)], -1);
    return at;
}

} // namespace

Result<QList<DocumentLine>> readLines(const Tdata &data, const DocumentKindInfo &kind, const QString &sql,
                                      const QVariantList &values)
{
    QList<DocumentLine> lines;
    // Positions are worked out from the first row only and kept for the rest, as every row of one
    // query has the same columns.
    std::array<int, LineColumnCount> at{};
    // Holds the previous row's repeating texts across callbacks, so LineRow can share them.
    std::array<QString, LineColumnCount> before;
    Result<void> read = data.rows(sql, values, [&](const RowView &row) {
        if (lines.isEmpty()) {
            const QStringList names = row.names();
            at = linePositions(kind, int(names.size()), [&names](int i) { return names.at(i); });
        }
        const auto position = [&at](int column) { return at[size_t(column)]; };
        // emplaceBack makes a default line in the list, and readLine fills it in place.
        readLine(LineRow<decltype(position)>{{row, position}, before}, lines.emplaceBack());
        // Returning true keeps stepping, so every row becomes a line, in the query's own order.
        return true;
    });
    if (!read) return read.error();
    return lines;
}

QString logText(const QString &verb, const DocumentKindInfo &kind, const QString &number)
{
    // Joins the verb, the kind's log noun, the fixed label ",单据号为:" and the number, in that order.
    return verb + kind.logNoun.toString() + QStringLiteral(",单据号为:") + number;
}

QString approvalLogText(const QString &verb, const DocumentKindInfo &kind, const QString &number)
{
    // A kind with no approval noun logs its approvals with its ordinary noun.
    if (kind.approvalLogNoun.isEmpty()) return logText(verb, kind, number);
    return verb + kind.approvalLogNoun.toString() + QStringLiteral(",单据号为:") + number;
}

Result<void> requireRight(const Tdata &data, const OperatorContext &by, const QString &right)
{
    return ::requireRight(data, by, right);
}

Result<QString> lookupSortTerm(const DocumentKindInfo &kind, const QString &chosen)
{
    // An empty or blank choice falls back to the kind's default sort column.
    const QString sortName = chosen.trimmed().isEmpty() ? lookupDefaultSortOf(kind) : chosen.trimmed();
    // the default need not be offered in the box (an other issue sorts by its empty 客户名称 until one is chosen)
    Result<QString> sort = checkedColumnName(sortName, lookupSortColumnsOf(kind) << lookupDefaultSortOf(kind));
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    // Totals and 审核标志 are used as they are; any other column is wrapped by gbkOrderTerm before it
    // is used in the order clause.
    const bool number = sortName == kind.columns.amountTotal || sortName == kind.columns.quantityTotal ||
                        sortName == QStringLiteral("审核标志");
    return number ? *sort : gbkOrderTerm(*sort);
}

Result<void> checkHeadDateTime(const DocumentHead &head)
{
    // The date must match yyyy-MM-dd after trimming, so a month or day written with one digit
    // fails.
    if (!QDate::fromString(head.date.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid())
        return makeError(QStringLiteral("单据日期[%1]不是有效的日期!").arg(head.date), {}, ErrorKind::Invalid);
    const QString time = head.time.trimmed();
    // An empty time is accepted; any other time must match hh:mm:ss.
    if (!time.isEmpty() && !QTime::fromString(time, QStringLiteral("hh:mm:ss")).isValid())
        return makeError(QStringLiteral("单据时间[%1]不是有效的时间!").arg(head.time), {}, ErrorKind::Invalid);
    return {};
}

Result<void> checkRounding(const DocumentKindInfo &kind, const Money &rounding, const Money &total)
{
    // 去零头 takes off at most the total, never adds to it
    if (kind.columns.rounding.isEmpty() || (rounding >= Money() && rounding <= total)) return {};
    return makeError(
        QStringLiteral("去零头[%1]必须在0到单据合计金额[%2]之间!").arg(rounding.toFixedText(), total.toFixedText()), {},
        ErrorKind::Invalid);
}

Result<void> checkEngineKind(const DocumentKindInfo &kind)
{
    // Only kinds the engine handles pass; the message names the kind by its prefix.
    if (!kind.isEngineKind())
        return makeError(QStringLiteral("此类单据(%1)不能在这里保存或审核").arg(kind.prefix.toString()));
    return {};
}

} // namespace inventory::rows
