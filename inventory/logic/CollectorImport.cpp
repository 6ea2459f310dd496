/*
 * Moves barcode counts from a data collector's text file into a document's lines in two steps.
 * readCollectorFile empties the holding table and refills it from the file, one row per usable
 * line. Bad counts are either kept in the table with a note or listed as refused lines.
 * importCollectorRows takes a batch of rows plus all noted ones and merges each found product into
 * a copy of the lines. It deletes each imported row, notes each refused one, and replaces the
 * caller's lines only after the commit.
 */
#include "inventory/logic/CollectorImport.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QSqlQuery>

namespace inventory {
namespace {

// This note is written when the barcode lookup fails with any error kind other than Driver, Busy
// or Refused.
const QString kUnknownBarcode = QStringLiteral("没有找到该商品条码,不能导入");

// Field n (1-based) of a line: before the first separator for n = 1 (nothing when there is none); for n ≥ 2
// the text up to and including a separator is dropped n − 1 times, then the text before the next one.
QString fieldOf(const QString &line, const QString &separator, int n)
{
    // With separator ",", the line "A,B,C" gives A for n = 1 and C for n = 3, while the line "A"
    // gives nothing for n = 1 and A for n = 2.
    if (n == 1) {
        const qsizetype at = line.indexOf(separator);
        return at < 0 ? QString() : line.left(at);
    }
    QString rest = line;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = rest.indexOf(separator);
        if (at >= 0) rest = rest.mid(at + separator.size());
    }
    const qsizetype at = rest.indexOf(separator);
    return at < 0 ? rest : rest.left(at);
}

} // namespace

Result<void> checkCollectorLayout(const CollectorFileLayout &layout)
{
    if (layout.barcodeColumn < 1 || layout.barcodeColumn > 5 || layout.quantityColumn < 1 || layout.quantityColumn > 5)
        return makeError(QStringLiteral("条码和数量的列只能是第1到第5列!"), {}, ErrorKind::Invalid);
    if (layout.barcodeColumn == layout.quantityColumn)
        return makeError(QStringLiteral("条码和数量不能在同一列!"), {}, ErrorKind::Invalid);
    if (layout.separator.isEmpty()) return makeError(QStringLiteral("请选择分隔符!"), {}, ErrorKind::Invalid);
    return {};
}

Result<CollectorReadOutcome> readCollectorFile(Tdata &data, const QString &path, const CollectorFileLayout &layout,
                                               const CollectorTable &table)
{
    if (Result<void> ok = checkCollectorLayout(layout); !ok) return ok.error();
    const QString unreadable = QStringLiteral("打开文件出错!请检查文件格式");
    if (path.trimmed().isEmpty()) return makeError(unreadable, QStringLiteral("没有选择文件"), ErrorKind::NotFound);
    QFile file(path);
    // why, in words: the file system's own text is English
    if (!file.exists()) return makeError(unreadable, QStringLiteral("文件[%1]不存在").arg(path), ErrorKind::NotFound);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(unreadable, QStringLiteral("文件[%1]不能读取(没有读取权限或不是文件)").arg(path),
                         ErrorKind::NotFound);
    // The whole file is read at once and must be valid GBK before it is decoded. Lines are split
    // on LF, and a trailing CR is removed below, so CRLF files give the same fields.
    const QByteArray bytes = file.readAll();
    if (!gbk::isCleanGbk(bytes)) return makeError(unreadable, QStringLiteral("文件不是GBK文本"), ErrorKind::Invalid);
    const QStringList lines = gbk::decode(bytes).split(QLatin1Char('\n'));

    CollectorReadOutcome outcome;
    TransactionScope tx(data);
    // The holding table is emptied first, within the same transaction, so a read replaces every
    // row of the previous read, noted rows included.
    if (Result<int> cleared = data.write(QStringLiteral("delete from %1").arg(table.name)); !cleared)
        return cleared.error();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The barcode is stored as split, surrounding spaces included; only the count is trimmed.
        // A line with a blank barcode or count, such as the empty last line after a final newline,
        // is skipped without a report.
        const QString barcode = fieldOf(line, layout.separator, layout.barcodeColumn);
        const QString quantityText = fieldOf(line, layout.separator, layout.quantityColumn).trimmed();
        if (barcode.trimmed().isEmpty() || quantityText.isEmpty()) continue;
        Result<double> quantity = parseNumberText(quantityText, QStringLiteral("数量"));
        // In a positive-only table, a count that is not a number, or is zero or below, is stored
        // with a zero count and a note. It then shows in the grid, but the import keeps refusing
        // it.
        if (table.positiveOnly && (!quantity || !(*quantity > 0))) {
            // kept with its note, never imported
            Result<int> row = data.write(QStringLiteral("insert into %1(txm,pdsl,drsm)values(?,0,?)").arg(table.name),
                                         {barcode, QStringLiteral("数量[%1]不是大于0的数字").arg(quantityText)});
            if (!row) return row.error();
            ++outcome.rowsStored;
            continue;
        }
        if (!quantity) {
            // Otherwise bad counts are only reported, by the file's 1-based line number; a count
            // of zero is accepted here.
            outcome.refusedLines << QStringLiteral("第%1行: %2").arg(i + 1).arg(quantity.error().message);
            continue;
        }
        // a count below zero is refused, as the grid refuses a typed "-"
        if (*quantity < 0) {
            outcome.refusedLines << QStringLiteral("第%1行: 数量[%2]不能小于0!").arg(i + 1).arg(quantityText);
            continue;
        }
        Result<int> row = data.write(QStringLiteral("insert into %1(txm,pdsl,drsm)values(?,?,'')").arg(table.name),
                                     {barcode, *quantity});
        if (!row) return row.error();
        ++outcome.rowsStored;
    }
    if (Result<void> c = tx.commit(); !c) return c.error();
    return outcome;
}

Result<CollectorImportOutcome> importCollectorRows(Tdata &data, QList<DocumentLine> &lines, ScanMode mode,
                                                   const QString &location, int batch, const CollectorTable &table,
                                                   const CollectorLineMaker &newLine)
{
    TransactionScope tx(data);
    // rows refused before are tried again (a product may have been added since); the batch limit counts only
    // rows not tried yet, so rows that stay refused never hold back the rows behind them
    Result<QSqlQuery> q = data.read(QStringLiteral("select autoid,txm,pdsl,drsm from %1 where drsm<>'' or autoid in "
                                                   "(select autoid from %1 where drsm='' order by autoid limit ?) "
                                                   "order by autoid")
                                        .arg(table.name),
                                    {batch});
    // For example, with batch 50, three noted rows and 80 fresh ones, the query returns 53 rows:
    // the three noted rows and the 50 fresh rows with the lowest autoid.
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    struct Row {
        qint64 id;
        QString barcode;
        double quantity;
        QString note;
    };
    QList<Row> batchRows;
    while (rows.next())
        batchRows << Row{rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toDouble(),
                         rows.value(3).toString()};
    if (batchRows.isEmpty()) return makeError(QStringLiteral("没有可用的数据导入"), {}, ErrorKind::NotFound);

    // Merging works on a copy, so an error part way through leaves the caller's lines as they
    // were.
    QList<DocumentLine> working = lines;
    CollectorImportOutcome outcome;
    // refuse stores the note on the row, which keeps the row for the next import, and adds it to
    // both the refused list and the per-row report.
    const auto refuse = [&](const Row &row, const QString &note) -> Result<void> {
        Result<int> noted =
            data.write(QStringLiteral("update %1 set drsm=? where autoid=?").arg(table.name), {note, row.id});
        if (!noted) return noted.error();
        outcome.refused << row.barcode.trimmed() + QStringLiteral(": ") + note;
        outcome.rowReport << outcome.refused.constLast();
        return {};
    };
    for (const Row &row : batchRows) {
        if (row.quantity < 0 || (table.positiveOnly && !(row.quantity > 0))) {
            // a count refused before stays refused: only a row stored before counts were checked gets its note
            if (!row.note.isEmpty()) continue;
            const QString note =
                table.positiveOnly ? QStringLiteral("数量[%1]不是大于0的数字") : QStringLiteral("数量[%1]不能小于0!");
            if (Result<void> r = refuse(row, note.arg(row.quantity)); !r) return r.error();
            continue;
        }
        Result<LineProduct> product = findProductByBarcode(data, row.barcode);
        if (!product) {
            // Driver and Busy errors end the whole import before the commit. A Refused error keeps
            // its own message as the note, and any other failure gets kUnknownBarcode.
            if (product.error().kind == ErrorKind::Driver || product.error().kind == ErrorKind::Busy)
                return product.error();
            if (Result<void> r =
                    refuse(row, product.error().kind == ErrorKind::Refused ? product.error().message : kUnknownBarcode);
                !r)
                return r.error();
            continue;
        }
        // mergeScan may fold the count into an existing line according to mode. When it does not,
        // a new line is made by newLine if one is given, otherwise by lineForProduct.
        if (!mergeScan(working, *product, row.quantity, mode)) {
            Result<DocumentLine> added =
                newLine ? newLine(*product, row.quantity, location) : lineForProduct(*product, location, row.quantity);
            if (!added) return added.error();
            working << *added;
        }
        // An imported row is deleted from the table; refused rows and rows past the batch remain.
        Result<int> gone = data.write(QStringLiteral("delete from %1 where autoid=?").arg(table.name), {row.id});
        if (!gone) return gone.error();
        outcome.imported << row.barcode.trimmed();
        outcome.rowReport << row.barcode.trimmed() + QStringLiteral(" 导入成功!");
    }
    if (Result<void> c = tx.commit(); !c) return c.error();
    lines = working;
    return outcome;
}

SqlStatement collectorRowsStatement(const CollectorTable &table)
{
    // The quantity column takes its heading from quantityTitle, and autoid is selected last.
    return {QStringLiteral("select txm as 条形码,pdsl as %2,drsm as 错误信息,autoid from %1 order by autoid")
                .arg(table.name, table.quantityTitle),
            {}};
}

Result<int> collectorRowCount(const Tdata &data, const CollectorTable &table)
{
    Result<QVariant> n = data.scalar(QStringLiteral("select count(*) from %1").arg(table.name));
    if (!n) return n.error();
    return n->toInt();
}

} // namespace inventory
