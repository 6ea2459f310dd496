#include "masterdata/logic/ProductImport.h"

#include "masterdata/logic/ImportBatch.h"
#include "masterdata/logic/ProductCreation.h"
#include "masterdata/logic/ProductImportRow.h"
#include "masterdata/logic/ProductStore.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace masterdata {

namespace {

using Statement = PreparedStatement;

class ProductImporter {
  public:
    explicit ProductImporter(Tdata &data)
        : m_data(data), m_exists(data, QStringLiteral("select 1 from 商品 where 条码=? and 品名=? limit 1")),
          m_category(data, QStringLiteral("select 编码 from 类别 where 类名=? order by autoid desc limit 1")),
          m_categoryNumber(data, data.dialect().highestNumberEver(QStringLiteral("类别"))),
          m_categoryTaken(data, QStringLiteral("select 1 from 类别 where 编码=?")),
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
    // A new transaction: categories are read again under it.
    void newTransaction() { m_categories.clear(); }
    // Passed over (false) or written with its stock rows (true).
    Result<bool> importRow(const ProductImportRow &row);

  private:
    Result<QString> categoryCode(const QString &name);
    Result<qint64> nextNumber(Statement &highest, Statement &taken, const QString &prefix);

    Tdata &m_data;
    Statement m_exists, m_category, m_categoryNumber, m_categoryTaken, m_addCategory;
    ProductCreation m_creation;
    QHash<QString, QString> m_categories; // name → code, found or added in this transaction
};

Result<void> ProductImporter::prepare()
{
    for (Statement *s : {&m_exists, &m_category, &m_categoryNumber, &m_categoryTaken, &m_addCategory})
        if (Result<void> ready = s->prepare(); !ready) return ready;
    return m_creation.prepare(false);
}

Result<qint64> ProductImporter::nextNumber(Statement &highest, Statement &taken, const QString &prefix)
{
    Result<QVariant> top = highest.value({});
    if (!top) return top.error();
    for (qint64 n = top->toLongLong() + 1;; ++n) {
        Result<QVariant> used = taken.value({prefix + QString::number(n)});
        if (!used) return used.error();
        if (!used->isValid()) return n;
    }
}

Result<QString> ProductImporter::categoryCode(const QString &name)
{
    if (name.isEmpty()) return QString();
    if (const auto known = m_categories.constFind(name); known != m_categories.constEnd()) return *known;
    Result<QVariant> found = m_category.value({name});
    if (!found) return found.error();
    QString code = found->toString();
    if (!found->isValid()) {
        Result<qint64> number = nextNumber(m_categoryNumber, m_categoryTaken, QString());
        if (!number) return number.error();
        code = QString::number(*number);
        if (Result<int> added = m_addCategory.write({*number, code, name}); !added) return added.error();
    }
    m_categories.insert(name, code);
    return code;
}

Result<bool> ProductImporter::importRow(const ProductImportRow &row)
{
    Result<QVariant> found = m_exists.value({row.shorthand, row.name});
    if (!found) return found.error();
    if (found->isValid()) return false;

    TransactionScope product(m_data); // a savepoint: the product, its category and stock rows, or nothing
    Result<QString> category = categoryCode(row.categoryName);
    if (!category) return category.error();
    const QVariantList values = {row.shorthand,
                                 row.unit,
                                 row.unit,
                                 QStringLiteral("1") + row.unit,
                                 1,
                                 QStringLiteral("否"),
                                 row.supplierCode,
                                 row.name,
                                 row.unit + QStringLiteral("*1"),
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
    if (Result<void> done = product.commit(); !done) return done.error();
    return true;
}

// Every product ends with a date in 生产日期, a number in 保质期 and in 积分.
Result<void> tidyProducts(Tdata &data)
{
    if (Result<QSqlQuery> done = data.run(QStringLiteral("update 商品 set 积分=0 where %1 not in ('integer','real')")
                                              .arg(data.dialect().valueKind(QStringLiteral("积分"))));
        !done)
        return done.error();
    Result<QSqlQuery> products = data.read(QStringLiteral("select autoid,生产日期,保质期 from 商品"));
    if (!products) return products.error();
    QVariantList badDates, badShelfLives;
    while (products.value().next()) {
        const QString date = products->value(1).toString();
        if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()) badDates << products->value(0);
        if (!IsNumberText(products->value(2).toString())) badShelfLives << products->value(0);
    }
    for (const QVariant &id : badDates)
        if (Result<QSqlQuery> done =
                data.run(QStringLiteral("update 商品 set 生产日期='1899-12-30' where autoid=?"), {id});
            !done)
            return done.error();
    for (const QVariant &id : badShelfLives)
        if (Result<int> done = data.write(QStringLiteral("update 商品 set 保质期='365' where autoid=?"), {id}); !done)
            return done.error();
    return {};
}

} // namespace

ImportSummary importProductRows(Tdata &data, const OperatorContext &by, const ImportRows &rows,
                                const ImportProgress &progress)
{
    ImportSummary summary;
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
    const int total = int(rows.rows.size());
    for (int i = 0; i < total; ++i) {
        Result<ProductImportRow> row = productImportRow(rows.rows.at(i));
        if (!row) {
            summary.refused << QStringLiteral("第%1行: %2").arg(rows.sheetRows.value(i)).arg(row.error().message);
        } else if (row->name.isEmpty()) {
            ++summary.missingName;
        } else {
            Result<bool> written = false;
            if (!batch.isOpen()) importer.newTransaction();
            Result<void> step = batch.begin();
            if (step) written = importer.importRow(*row);
            if (step && !written) step = written.error();
            if (step) step = batch.rowDone();
            if (!step) {
                summary.failure = step.error();
                summary.failure->message =
                    QStringLiteral("第%1行: %2").arg(rows.sheetRows.value(i)).arg(summary.failure->message);
                break;
            }
            ++(*written ? summary.inserted : summary.existing);
        }
        if (progress && !progress(i + 1, total) && i + 1 < total) {
            summary.cancelled = true;
            break;
        }
    }
    Result<void> closed = batch.begin();
    if (closed) closed = tidyProducts(data);
    if (closed) closed = batch.finish();
    if (!closed && !summary.failure) summary.failure = closed.error();
    return summary;
}

} // namespace masterdata
