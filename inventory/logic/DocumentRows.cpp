/*
 * Maps document heads and lines to and from a kind's tables by position. headColumns, headValues
 * and headFrom share one order of 18 entries, and lineColumns, lineValues and lineFrom share one
 * of 19. A column added to one list must therefore go in at the same place in the other two. Names
 * that differ by kind come from the kind's descriptor. A line column the kind lacks becomes a
 * constant, which still works in a select and is dropped by lineInsert.
 */
#include "inventory/logic/DocumentRows.h"

#include "foundation/logic/database/Tdata.h"

#include <QVariant>

namespace inventory::rows {
namespace {
QString s(QStringView v)
{
    return v.toString();
}
// A column the kind's line table lacks reads as a constant and is not written.
QString optional(QStringView name, QLatin1StringView constant)
{
    // Example: a kind without lineBarcode gets the literal '' in the select list, so every later
    // index stays put and lineFrom reads an empty bar code at index 3.
    return name.isEmpty() ? QString(constant) : name.toString();
}
bool isConstant(const QString &column)
{
    // Matches the two literals optional() can produce, which is how lineInsert tells a missing
    // column from a real one.
    return column == QLatin1String("''") || column == QLatin1String("0");
}
} // namespace

QStringList headColumns(const DocumentKindInfo &kind)
{
    const DocumentColumns &c = kind.columns;
    // The head's 发票号 column holds orderNumber, while 发票号码 holds invoiceNumber; headValues and
    // headFrom follow the same positions.
    return {QStringLiteral("单号"),
            QStringLiteral("发票号"),
            QStringLiteral("货位"),
            QStringLiteral("备注"),
            s(c.partyCode),
            s(c.partyName),
            QStringLiteral("摘要"),
            s(c.account),
            s(c.rounding),
            QStringLiteral("发票号码"),
            QStringLiteral("附加说明"),
            QStringLiteral("数量合计"),
            QStringLiteral("金额合计"),
            QStringLiteral("审核标志"),
            QStringLiteral("日期"),
            QStringLiteral("时间"),
            QStringLiteral("操作员"),
            QStringLiteral("预发生款")};
}

QStringList lineColumns(const DocumentKindInfo &kind)
{
    const DocumentColumns &c = kind.columns;
    // The positions here fix the indices lineFrom reads, including the kind-specific price and
    // location columns at 6 and 7.
    return {QStringLiteral("序号"),
            QStringLiteral("单号"),
            QStringLiteral("编码"),
            optional(c.lineBarcode, QLatin1StringView("''")),
            QStringLiteral("品名"),
            QStringLiteral("单位"),
            s(c.price),
            s(kind.lineLocationColumn),
            QStringLiteral("数量"),
            QStringLiteral("金额"),
            optional(c.lineIsNew, QLatin1StringView("0")),
            QStringLiteral("大单位"),
            QStringLiteral("件数量"),
            QStringLiteral("进率"),
            s(c.enteredPrice),
            s(c.previousPrice),
            s(c.lineRemark),
            optional(c.lineBarcodeText, QLatin1StringView("''")),
            s(c.lineProductionDate)};
}

// rounding, amountTotal and advance go out as doubles and approved as 1 or 0. headFrom turns them
// back with Money::fromDouble and a non-zero test.
QVariantList headValues(const DocumentHead &h)
{
    return {h.number,
            h.orderNumber,
            h.location,
            h.remark,
            h.partyCode,
            h.partyName,
            h.summary,
            h.account,
            h.rounding.toDouble(),
            h.invoiceNumber,
            h.note,
            h.quantityTotal,
            h.amountTotal.toDouble(),
            h.approved ? 1 : 0,
            h.date,
            h.time,
            h.operatorName,
            h.advance.toDouble()};
}

QVariantList lineValues(const QString &number, const DocumentLine &l)
{
    // The column 进率 at index 13 carries the line's discount, and lineFrom reads it back into
    // discount.
    return {l.sequence,      number,        l.productCode,     l.barcode,       l.name,
            l.unit,          l.price,       l.location,        l.quantity,      l.amount.toDouble(),
            l.isNew,         l.enteredUnit, l.enteredQuantity, l.discount,      l.enteredPrice,
            l.previousPrice, l.remark,      l.barcodeText,     l.productionDate};
}

// Reads by position, so the query must select headColumns() in that order; a non-zero value at 13
// marks the head approved.
DocumentHead headFrom(const QSqlQuery &q)
{
    DocumentHead h;
    h.number = q.value(0).toString();
    h.orderNumber = q.value(1).toString();
    h.location = q.value(2).toString();
    h.remark = q.value(3).toString();
    h.partyCode = q.value(4).toString();
    h.partyName = q.value(5).toString();
    h.summary = q.value(6).toString();
    h.account = q.value(7).toString();
    h.rounding = Money::fromDouble(q.value(8).toDouble());
    h.invoiceNumber = q.value(9).toString();
    h.note = q.value(10).toString();
    h.quantityTotal = q.value(11).toDouble();
    h.amountTotal = Money::fromDouble(q.value(12).toDouble());
    h.approved = q.value(13).toInt() != 0;
    h.date = q.value(14).toString();
    h.time = q.value(15).toString();
    h.operatorName = q.value(16).toString();
    h.advance = Money::fromDouble(q.value(17).toDouble());
    return h;
}

// Index 1 (单号) is skipped, because the line holds no number of its own; lineValues takes the
// number as a separate argument.
DocumentLine lineFrom(const QSqlQuery &q)
{
    DocumentLine l;
    l.sequence = q.value(0).toInt();
    l.productCode = q.value(2).toString();
    l.barcode = q.value(3).toString();
    l.name = q.value(4).toString();
    l.unit = q.value(5).toString();
    l.price = q.value(6).toDouble();
    l.location = q.value(7).toString();
    l.quantity = q.value(8).toDouble();
    l.amount = Money::fromDouble(q.value(9).toDouble());
    l.isNew = q.value(10).toDouble();
    l.enteredUnit = q.value(11).toString();
    l.enteredQuantity = q.value(12).toDouble();
    l.discount = q.value(13).toDouble();
    l.enteredPrice = q.value(14).toDouble();
    l.previousPrice = q.value(15).toDouble();
    l.remark = q.value(16).toString();
    l.barcodeText = q.value(17).toString();
    l.productionDate = q.value(18).toString();
    return l;
}

SqlStatement lineInsert(const DocumentKindInfo &kind, const QString &number, const DocumentLine &line)
{
    const QStringList all = lineColumns(kind);
    const QVariantList values = lineValues(number, line);
    QStringList columns;
    QVariantList kept;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (isConstant(all.at(i))) continue;
        columns << all.at(i);
        kept << values.at(i);
    }
    return {insertStatement(kind.lineTable, columns), kept};
}

QString insertStatement(QStringView table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // One ? per column, bound later in the same order as the column list.
    return QStringLiteral("insert into %1(%2)values(%3)")
        .arg(table.toString(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString logText(const QString &verb, const DocumentKindInfo &kind, const QString &number)
{
    return verb + kind.logNoun.toString() + QStringLiteral(",单据号为:") + number;
}

Result<void> checkEngineKind(const DocumentKindInfo &kind)
{
    // The message names the kind's prefix, so the refused kind can be told apart.
    if (!kind.isEngineKind())
        return makeError(QStringLiteral("此类单据(%1)不能在这里保存或审核").arg(kind.prefix.toString()));
    return {};
}

} // namespace inventory::rows
