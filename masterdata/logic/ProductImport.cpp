/*
 * Imports product rows from a sheet into 商品, in transactions managed by ImportBatch.
 * ProductImporter turns each parsed row into a category code and a product, using ProductCreation.
 * Its category cache and number counters follow the open transaction through newTransaction() and
 * rewind(). When a product fails, writeAgain rolls back and writes the products of that
 * transaction again, and the import stops. At the end tidyProducts corrects the dates, shelf lives
 * and points in a final transaction.
 */
#include "masterdata/logic/ProductImport.h"

#include "masterdata/logic/CodeNumbers.h"
#include "masterdata/logic/ImportBatch.h"
#include "masterdata/logic/ProductCreation.h"
#include "masterdata/logic/ProductImportRow.h"
#include "masterdata/logic/ProductStore.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace masterdata {

namespace {

// Holds the statements and per-transaction state used by importRow. prepare() must succeed before
// the first importRow().
class ProductImporter {
  public:
    // The column list and the values built in importRow pair up by position, so adding a column
    // means adding a value at the same place.
    explicit ProductImporter(Tdata &data)
        : m_data(data),
          m_categoryNumbers(data, QStringLiteral("类别"), QStringLiteral("select 1 from 类别 where 编码=?")),
          m_addCategory(data, QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) "
                                             "values(?,?,?,'是','0','0')")),
          m_creation(data, {QStringLiteral("条码"), QStringLiteral("大包装"), QStringLiteral("换算数"),
                            QStringLiteral("柜组"), QStringLiteral("小包装"), QStringLiteral("淘汰否"),
                            QStringLiteral("供应商"), QStringLiteral("品名"), QStringLiteral("单位"),
                            QStringLiteral("公司名"), QStringLiteral("备注"), QStringLiteral("类别"),
                            QStringLiteral("进价"), QStringLiteral("批价"), QStringLiteral("售价"),
                            QStringLiteral("保质期"), QStringLiteral("生产日期"), QStringLiteral("积分")})
    {}

    Result<void> prepare();
    // A new transaction: categories and the next number are read again under it.
    void newTransaction()
    {
        // The cache maps names to codes found or added under one transaction, so it is dropped
        // when a new transaction starts.
        m_categories.clear();
        m_categoryNumbers.newTransaction();
        m_creation.newTransaction();
    }
    // The transaction was rolled back: its rows, written again in the same order, get the codes they had.
    void rewind()
    {
        // Categories added in the rolled-back transaction no longer exist. Clearing the cache
        // makes them be added again, with the rewound numbers.
        m_categories.clear();
        m_categoryNumbers.rewind();
        m_creation.rewind();
    }
    // Passed over (false) or written with its stock rows (true).
    Result<bool> importRow(const ProductImportRow &row);

  private:
    Result<QString> categoryCode(const QString &name);

    Tdata &m_data;
    CodeNumbers m_categoryNumbers;
    PreparedStatement m_addCategory;
    ProductCreation m_creation;
    QHash<QString, QString> m_categories; // name → code, found or added in this transaction
};

Result<void> ProductImporter::prepare()
{
    if (Result<void> ready = m_addCategory.prepare(); !ready) return ready;
    return m_creation.prepare(false);
}

Result<QString> ProductImporter::categoryCode(const QString &name)
{
    // An empty category name gives an empty code. The product's code then begins with "S".
    if (name.isEmpty()) return QString();
    if (const auto known = m_categories.constFind(name); known != m_categories.constEnd()) return *known;
    // When several categories share a name, the newest one (highest autoid) is used.
    Result<QVariant> found =
        m_data.scalar(QStringLiteral("select 编码 from 类别 where 类名=? order by autoid desc limit 1"), {name});
    if (!found) return found.error();
    QString code = found->toString();
    if (!found->isValid()) {
        // Category numbers use an empty prefix, so the code is the number's text alone.
        Result<qint64> number = m_categoryNumbers.next(QString());
        if (!number) return number.error();
        code = QString::number(*number);
        if (Result<int> added = m_addCategory.write({*number, code, name}); !added) return added.error();
    }
    // Both found codes and newly added codes are cached, so each name is looked up at most once
    // per transaction.
    m_categories.insert(name, code);
    return code;
}

Result<bool> ProductImporter::importRow(const ProductImportRow &row)
{
    // A product already stored with this shorthand in 条码 and this name is passed over, which
    // returns false rather than an error.
    Result<QVariant> found =
        m_data.scalar(QStringLiteral("select 1 from 商品 where 条码=? and 品名=? limit 1"), {row.shorthand, row.name});
    if (!found) return found.error();
    if (found->isValid()) return false;

    Result<QString> category = categoryCode(row.categoryName);
    if (!category) return category.error();
    // Values pair with the columns given to m_creation by position. For instance, the shorthand
    // fills 条码 and the barcode fills 备注.
    const QVariantList values = {row.shorthand,
                                 row.unit,
                                 joinUnitNames({row.unit}),
                                 writeUnitSpec({{QStringLiteral("1"), row.unit}}),
                                 1,
                                 QStringLiteral("否"),
                                 row.supplierCode,
                                 row.name,
                                 unitTextOf(row.unit, QStringLiteral("1")),
                                 row.supplierName,
                                 row.barcode,
                                 *category,
                                 row.purchasePrice,
                                 row.wholesalePrice,
                                 row.retailPrice,
                                 row.shelfLife,
                                 row.productionDate,
                                 row.points};
    if (Result<QString> created = m_creation.create(*category, values); !created) return created.error();
    return true;
}

// Whether QDate reads the text as "yyyy-MM-dd": four digits, two, two of a valid day read at once, the rest by QDate.
bool isDateText(const QString &text)
{
    // Returns -1 when any of the characters is not a digit, so the checks below treat it like a
    // zero.
    const auto digits = [&text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text.at(i) < u'0' || text.at(i) > u'9') return -1;
            n = n * 10 + (text.at(i).unicode() - u'0');
        }
        return n;
    };
    // This is the fast path. "2024-02-30" fails it because the day is not valid, then fails
    // QDate::fromString as well.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year > 0 && month > 0 && day > 0 && QDate(year, month, day).isValid()) return true;
    }
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Whether the text is a number: plain digits at once, the rest by IsNumberText.
bool isNumberText(const QString &text)
{
    // The fast path accepts one to fifteen plain digits. Anything else, such as "1.5" or an empty
    // text, is decided by IsNumberText.
    if (!text.isEmpty() && text.size() <= 15 &&
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    return IsNumberText(text);
}

// Every product ends with a date in 生产日期, a number in 保质期 and in 积分.
Result<void> tidyProducts(Tdata &data)
{
    QVariantList badDates, badShelfLives, badPoints;
    // The ids are collected during the read, and the updates run only after the read has finished.
    Result<void> read = data.each(QStringLiteral("select autoid,生产日期,保质期,%1 from 商品")
                                      .arg(data.dialect().valueKind(QStringLiteral("积分"))),
                                  {}, [&](const RowView &product) {
                                      if (!isDateText(product.value(1).toString())) badDates << product.value(0);
                                      if (!isNumberText(product.value(2).toString())) badShelfLives << product.value(0);
                                      const QString points = product.value(3).toString();
                                      // Any stored kind other than "integer" or "real" marks the
                                      // row's 积分 for reset.
                                      if (points != u"integer" && points != u"real") badPoints << product.value(0);
                                      return true;
                                  });
    if (!read) return read;
    const auto set = [&data](const QString &sql, const QVariantList &ids) -> Result<void> {
        for (const QVariant &id : ids)
            if (Result<int> done = data.write(sql, {id}); !done) return done.error();
        return {};
    };
    // The three fixes run in this order, and the first failure stops the rest.
    Result<void> done = set(QStringLiteral("update 商品 set 积分=0 where autoid=?"), badPoints);
    if (done) done = set(QStringLiteral("update 商品 set 生产日期='1899-12-30' where autoid=?"), badDates);
    if (done) done = set(QStringLiteral("update 商品 set 保质期='365' where autoid=?"), badShelfLives);
    return done;
}

// A product that fails leaves nothing (there is no savepoint per product): its transaction is rolled back and the
// products written before it in that transaction are written again in a new one. Gives how many of those are lost
// because that failed too.
int writeAgain(ImportBatch &batch, ProductImporter &importer, const QList<ProductImportRow> &written)
{
    // Rolling back drops the failing product and everything written before it in the same
    // transaction. rewind() lets those products be written again with the codes they had.
    batch.rollback();
    importer.rewind();
    Result<void> step = batch.begin();
    for (const ProductImportRow &row : written) {
        // The replay stops at the first product that fails again.
        if (!step) break;
        if (Result<bool> again = importer.importRow(row); !again) step = again.error();
    }
    if (step) return 0;
    batch.rollback();
    // After a second failure the new transaction is rolled back too, and every replayed product
    // counts as lost.
    return int(written.size());
}

} // namespace

ImportSummary importProductRows(Tdata &data, const OperatorContext &by, const ImportRows &rows,
                                const ImportProgress &progress)
{
    ImportSummary summary;
    // A refused right ends the import before anything is prepared or read.
    if (Result<void> allowed = requireRight(data, by, productRight()); !allowed) {
        summary.failure = allowed.error();
        return summary;
    }
    ProductImporter importer(data);
    if (Result<void> ready = importer.prepare(); !ready) {
        summary.failure = ready.error();
        return summary;
    }
    ImportBatch batch(data);
    // Only the products actually written are kept here, because passed-over rows have nothing to
    // replay.
    QList<ProductImportRow> written; // the products of the open transaction
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        Result<ProductImportRow> row = productImportRow(rows.rows.at(i));
        if (!row) {
            // A row that fails parsing is recorded with its sheet row number, and the import goes
            // on.
            summary.refused << QStringLiteral("第%1行: %2").arg(rows.sheetRows.value(i)).arg(row.error().message);
        } else if (row->name.isEmpty()) {
            // A row with neither a name nor a size is counted and skipped.
            ++summary.missingName;
        } else {
            // A closed batch means the next write opens a new transaction, so the importer's
            // cached state and the replay list are reset.
            if (!batch.isOpen()) {
                importer.newTransaction();
                written.clear();
            }
            Result<bool> added = false;
            Result<void> step = batch.begin();
            if (step) added = importer.importRow(*row);
            // The failing row takes the error, so the import stops below. The products lost in the
            // replay are taken back out of inserted.
            if (step && !added) {
                step = added.error();
                summary.inserted -= writeAgain(batch, importer, written);
            }
            if (step && *added) written << *row;
            if (step) step = batch.rowDone();
            if (!step) {
                summary.failure = step.error();
                summary.failure->message =
                    QStringLiteral("第%1行: %2").arg(rows.sheetRows.value(i)).arg(summary.failure->message);
                break;
            }
            // added is true for a written product and false for one that already existed.
            ++(*added ? summary.inserted : summary.existing);
        }
        // Cancelling only counts while rows remain. If progress returns false after the last row,
        // the import is not marked cancelled.
        if (progress && !progress(i + 1, total) && i + 1 < total) {
            summary.cancelled = true;
            break;
        }
    }
    // Tidying runs in its own transaction, even after a failure or a cancel. Its error is reported
    // only if nothing failed before it.
    Result<void> closed = batch.begin();
    if (closed) closed = tidyProducts(data);
    if (closed) closed = batch.finish();
    if (!closed && !summary.failure) summary.failure = closed.error();
    return summary;
}

} // namespace masterdata
