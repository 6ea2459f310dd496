/*
 * Saves a document draft through checks, then one transaction, and removes unapproved documents.
 * `save` first checks the kind, the entry right, the party and the date and time, and validates
 * the draft number outside the transaction. Inside the transaction it takes the number to save
 * under, checks the party against its table, and reads every line's product once. It then turns
 * each entered line into its stored form, checks the totals, removes the earlier stored rows when
 * the number is already stored, and writes the log, the head row and each line row, updating the
 * product after each line. `remove` deletes an unapproved document and logs it in one transaction.
 */
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/LineBounds.h"
#include "inventory/logic/LineFill.h"
#include "inventory/logic/TransferPosting.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace inventory {
namespace {

// The 商品 columns a line needs; `active` is true only when 淘汰否 reads "否", so a retired product's
// lines are dropped.
struct StoredProduct {
    ProductUnits units;
    QStringList unitNames;
    double purchasePrice = 0;
    bool active = false;
};

using StoredProducts = QHash<QString, StoredProduct>;

// The stored products of the lines' codes, read once for the document in slices; a code with no row is absent.
Result<StoredProducts> storedProducts(const Tdata &data, const QList<DocumentLine> &lines)
{
    // Codes are trimmed, empty codes skipped and duplicates kept once, in order of first
    // appearance, so each product is read once however many lines name it.
    QStringList codes;
    QSet<QString> seen;
    for (const DocumentLine &line : lines) {
        const QString code = line.productCode.trimmed();
        if (code.isEmpty() || seen.contains(code)) continue;
        seen.insert(code);
        codes << code;
    }
    StoredProducts products;
    // One query per slice of kInListSlice codes keeps each "in" list bounded: for a slice of k
    // codes, 2k+1 codes take three queries.
    for (qsizetype from = 0; from < codes.size(); from += kInListSlice) {
        const QStringList slice = codes.mid(from, kInListSlice);
        Result<ReadRows> q =
            data.rows(QStringLiteral("select 编码,单位,大包装,小包装,进价,换算数,淘汰否 from 商品 where 编码 in (%1)")
                          .arg(placeholderList(slice.size())),
                      QVariantList(slice.begin(), slice.end()));
        if (!q) return q.error();
        ReadRows query = std::move(q).value();
        while (query.next()) {
            const QString code = query.value(0).toString();
            // Should a code return more than one row, the first one read is kept.
            if (products.contains(code)) continue;
            StoredProduct p;
            // Indexes follow the select list: 1 单位, 2 大包装, 3 小包装, 4 进价, 5 换算数, 6 淘汰否.
            p.units = {query.value(1).toString(), query.value(2).toString().trimmed(), query.value(3).toDouble()};
            p.unitNames = productUnitNames(query.value(5).toString());
            p.purchasePrice = query.value(4).toDouble();
            p.active = query.value(6).toString() == QStringLiteral("否");
            products.insert(code, p);
        }
    }
    return products;
}

// Refuses NaN, infinities and any magnitude above 1e15, before the bounds check sees the value.
bool finite(double v)
{
    return std::isfinite(v) && std::fabs(v) <= 1e15;
}

// The line as stored: smallest-unit quantity and price, its amount, the product's price before the save.
Result<std::optional<DocumentLine>> preparedLine(const StoredProducts &products, DocumentLine line, int sequence)
{
    line.productCode = line.productCode.trimmed();
    // A blank or "0" code, an unknown code or a retired product drops the line silently rather
    // than refusing the save; only a draft left with no line at all is refused.
    if (line.productCode.isEmpty() || line.productCode == QStringLiteral("0")) return std::optional<DocumentLine>();
    const auto product = products.constFind(line.productCode);
    if (product == products.constEnd() || !product->active) return std::optional<DocumentLine>();
    const StoredProduct &p = *product;
    // `sequence` counts only the kept lines, so a dropped line does not leave a gap in the 第N行
    // numbering or in the stored 序号.
    const QString where = QStringLiteral("第%1行[%2]: ").arg(sequence).arg(line.productCode);
    if (!finite(line.enteredQuantity) || !finite(line.enteredPrice) || !finite(line.discount))
        return makeError(where + QStringLiteral("数量、进价或折扣不是有效的数字!"), {}, ErrorKind::Invalid);
    // refused in words, never rounded into range: a bar code scanned into the quantity must not become an amount
    if (Result<void> bounded = checkLineBounds(line.enteredQuantity, line.enteredPrice, line.discount); !bounded)
        return withKind(makeError(where + bounded.error().message), ErrorKind::Invalid);
    // The unit is normalised against the product's units first, and the factor is looked up for
    // that normalised unit; an unknown unit is refused with the line's position.
    line.enteredUnit = storedLineUnit(p.units, line.enteredUnit);
    Result<double> factor = storedLineFactor(p.units, p.unitNames, line.enteredUnit);
    if (!factor) return withKind(makeError(where + factor.error().message), ErrorKind::Invalid);
    line.location = line.location.trimmed();
    line.sequence = sequence;
    // Stored in the smallest unit: 2 entered at 24 with a factor of 12 stores quantity 24 and
    // price 2, while the amount still comes from the entered values and the discount.
    line.quantity = line.enteredQuantity * *factor;
    line.price = line.enteredPrice / *factor;
    line.amount = lineAmount(line.enteredQuantity, line.enteredPrice, line.discount);
    // The product's 进价 as read before this save, since updateProduct overwrites it later in the
    // same transaction.
    line.previousPrice = p.purchasePrice;
    line.outLocation = line.outLocation.trimmed();
    // An empty barcode is stored as a single space.
    if (line.barcode.isEmpty()) line.barcode = QStringLiteral(" ");
    return std::optional<DocumentLine>(line);
}

// A production date that does not parse as yyyy-MM-dd is written as "1899-12-30".
QString productionDateOf(const DocumentLine &line)
{
    const QDate d = QDate::fromString(line.productionDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? line.productionDate.trimmed() : QStringLiteral("1899-12-30");
}

Result<void> updateProduct(StatementCache &statements, const DocumentKindInfo &kind, const DocumentLine &line)
{
    // The price is written only for kinds that set it and only when a positive price was entered;
    // it is the smallest-unit price the line computed.
    const bool price = kind.setsPurchasePrice && line.enteredPrice > 0;
    if (price && kind.setsProductionDate) { // both in one statement
        Result<int> done = statements.write(QStringLiteral("update 商品 set 进价=?,生产日期=? where 编码=?"),
                                            {line.price, productionDateOf(line), line.productCode});
        if (!done) return done.error();
        return {};
    }
    if (price) {
        Result<int> done =
            statements.write(QStringLiteral("update 商品 set 进价=? where 编码=?"), {line.price, line.productCode});
        if (!done) return done.error();
    }
    if (kind.setsProductionDate) {
        Result<int> done = statements.write(QStringLiteral("update 商品 set 生产日期=? where 编码=?"),
                                            {productionDateOf(line), line.productCode});
        if (!done) return done.error();
    }
    return {};
}

// Removes the stored unapproved head and lines of a document being changed; an approved one stays.
Result<void> removeStored(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &what)
{
    // Only an unapproved head is deleted; when no row goes, a second read tells a missing document
    // (NotFound) from an approved one (Refused, naming `what`).
    Result<int> gone = data.write(
        QStringLiteral("delete from %1 where 单号=? and 审核标志=0").arg(kind.numberTable.toString()), {number});
    if (!gone) return gone.error();
    if (*gone == 0) {
        Result<QVariant> exists =
            data.scalar(QStringLiteral("select 1 from %1 where 单号=?").arg(kind.numberTable.toString()), {number});
        if (!exists) return exists.error();
        if (!exists->isValid())
            return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
        return makeError(QStringLiteral("审核单据，不能%1！").arg(what), {}, ErrorKind::Refused);
    }
    // The lines are deleted only once the head delete succeeded, so an approved document keeps its
    // lines.
    Result<int> lines =
        data.write(QStringLiteral("delete from %1 where 单号=?").arg(kind.lineTable.toString()), {number});
    if (!lines) return lines.error();
    return {};
}

// The document's supplier, customer or borrower is on file under the name the head gives it: a name typed over
// after the code was taken is refused, never stored with the other party's code.
Result<void> checkParty(const Tdata &data, const DocumentKindInfo &kind, const DocumentHead &head)
{
    // Kinds with no party table take no check.
    if (kind.partyTable.isEmpty()) return {};
    Result<QVariant> name = data.scalar(
        QStringLiteral("select %1 from %2 where 编码=?")
            .arg(quoteIdentifier(kind.partyNameColumn.toString()), quoteIdentifier(kind.partyTable.toString())),
        {head.partyCode});
    if (!name) return name.error();
    // The stored name is trimmed and must equal the head's name exactly; save trims the head's
    // name before calling this.
    if (name->isValid() && name->toString().trimmed() == head.partyName) return {};
    // The detail tells a name that belongs to another code from a code with no row; both carry the
    // kind's partyMissing message.
    const QString detail = name->isValid()
                               ? QStringLiteral("[%1]不是编号[%2]的名称").arg(head.partyName, head.partyCode)
                               : QStringLiteral("编号[%1]不存在").arg(head.partyCode);
    return makeError(kind.partyMissing.toString(), detail, ErrorKind::Invalid);
}

} // namespace

Result<QString> DocumentEngine::save(const DocumentKindInfo &kind, const DocumentRecord &draft, SaveMode mode,
                                     const OperatorContext &by)
{
    // Every check up to the transaction reads no stored rows of this document, so a refusal here
    // costs no lock.
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k.error();
    if (Result<void> r = rows::requireRight(m_data, by, kind.entryRight.toString()); !r) return r.error();
    DocumentHead head = draft.head;
    head.partyCode = head.partyCode.trimmed();
    head.partyName = head.partyName.trimmed();
    if (!kind.partyMissing.isEmpty() && (head.partyCode.isEmpty() || head.partyName.isEmpty()))
        return makeError(kind.partyMissing.toString(), {}, ErrorKind::Invalid);
    if (Result<void> when = rows::checkHeadDateTime(head); !when) return when.error();

    if (Result<void> n = CheckDraftNumber(kind, head.number, mode == SaveMode::New); !n) return n.error();

    TransactionScope tx(m_data);
    // a new draft whose earlier save's answer was lost is saved over what that save stored: never stored twice. Asked
    // first: while that save's COMMIT still runs, its rows are locked, and the retry says so before it waits on them
    Result<TakenNumber> taken = numberToSaveUnder(m_data, kind.kind, head.number, mode == SaveMode::Change);
    if (!taken) return taken.error();
    if (Result<void> p = checkParty(m_data, kind, head); !p) return p.error();
    // the lines run the same few statements: each prepared once, and let go before the commit
    std::optional<StatementCache> statements(std::in_place, m_data);
    Result<StoredProducts> products = storedProducts(m_data, draft.lines);
    if (!products) return products.error();
    QList<DocumentLine> lines;
    for (const DocumentLine &entered : draft.lines) {
        // The sequence passed is one past the lines kept so far.
        Result<std::optional<DocumentLine>> line = preparedLine(*products, entered, int(lines.size()) + 1);
        if (!line) return line.error();
        if (line->has_value()) lines << **line;
    }
    if (lines.isEmpty()) return makeError(QStringLiteral("单据中没有有效的商品,不能保存!"), {}, ErrorKind::Invalid);
    // The total is bounded first, and the rounding is then checked against that same total.
    if (Result<void> bounded =
            checkAmountBound(linesTotal(lines).toDouble(), kDocumentTotalLimit, QStringLiteral("单据合计金额"));
        !bounded)
        return bounded.error();
    if (Result<void> r = rows::checkRounding(kind, head.rounding, linesTotal(lines)); !r) return r.error();
    if (kind.stock == StockEffect::Transfer)
        if (Result<void> ok = checkTransferLines(m_data, lines); !ok) return ok.error();

    const QString number = taken->number;
    // Whether this is a change comes from numberToSaveUnder, not from `mode`: a New save whose
    // earlier save stored rows is treated as a change of them.
    const bool change = taken->stored;
    const QString verb = change ? QStringLiteral("修改") : QStringLiteral("新增");
    // On a change, the old unapproved head and lines go first, so the inserts below never meet a
    // row under the same number.
    if (change)
        if (Result<void> gone = removeStored(m_data, kind, number, verb); !gone) return gone.error();
    head.number = number;
    // Every saved head is unapproved with its total recomputed from the kept lines; a blank time
    // becomes now and a blank operator the saving operator.
    head.approved = false;
    head.amountTotal = linesTotal(lines);
    head.date = head.date.trimmed();
    if (head.time.trimmed().isEmpty()) head.time = nowTimeText();
    if (head.operatorName.trimmed().isEmpty()) head.operatorName = by.name;
    // The log row is written in the same transaction, before the head, so it is kept only if the
    // document is.
    if (Result<void> log = writeOperatorLog(m_data, by, rows::logText(verb, kind, number)); !log) return log.error();
    // The head insert covers only the columns the table has; a named field whose column is missing
    // refuses the save.
    const Result<SqlStatement> headRow =
        rows::insertOf(kind.numberTable, columnsOf(kind.numberTable), rows::headFields(kind, head));
    if (!headRow) return headRow.error();
    if (Result<int> inserted = m_data.write(headRow->sql, headRow->values); !inserted) return inserted.error();
    const QStringList &columns = columnsOf(kind.lineTable);
    const QSet<QString> lineColumns(columns.cbegin(), columns.cend());
    rows::KeptInsert lineInsert; // every line has the same columns: the text is made once
    for (const DocumentLine &line : lines) {
        rows::Fields fields = rows::lineFields(kind, number, line);
        // Every line carries the head's party code under the kind's line party column, marked as
        // named so the line table must have it.
        fields.append({kind.linePartyColumn.toString(), head.partyCode, true});
        const Result<SqlStatement> lineRow = rows::insertOf(kind.lineTable, lineColumns, fields, &lineInsert);
        if (!lineRow) return lineRow.error();
        // Each line's insert and product update go through the cache, so each statement text is
        // prepared once for the whole document.
        if (Result<int> done = statements->write(lineRow->sql, lineRow->values); !done) return done.error();
        if (Result<void> p = updateProduct(*statements, kind, line); !p) return p.error();
    }
    // The prepared statements are released before the commit.
    statements.reset();
    if (Result<void> c = tx.commit(); !c) return c.error();
    // The number returned is the one taken, which can differ from the draft's.
    return number;
}

Result<void> DocumentEngine::remove(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by)
{
    // Only an unapproved document is removed; the delete and its log row are committed together.
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k;
    if (Result<void> r = rows::requireRight(m_data, by, kind.entryRight.toString()); !r) return r;
    TransactionScope tx(m_data);
    if (Result<void> gone = removeStored(m_data, kind, number, QStringLiteral("删除")); !gone) return gone;
    if (Result<void> log = writeOperatorLog(m_data, by, rows::logText(QStringLiteral("删除"), kind, number)); !log)
        return log;
    return tx.commit();
}

} // namespace inventory
