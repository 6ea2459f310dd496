/*
 * Holds a named table of rows for reports, either copied into memory or read through a shared row
 * source, with a lower-case column index for lookups that ignore case. Rows come from a query that
 * has already run, from a statement run through Tdata, or from a query model that is fully fetched
 * first. Optional money masks per column change how numbers print. An optional set of summable
 * columns limits which columns totals cover; while it is unset, every column counts as summable.
 */
#include "printing/logic/ReportDataSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"
#include "foundation/logic/text/VariantNumbers.h"
#include "printing/logic/ReportEvaluator.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

ReportDataSet::ReportDataSet(const QString &name, const QStringList &columns, const QList<QVariantList> &rows)
    : m_name(name), m_columns(columns), m_rows(rows)
{
    // With duplicate column names, the later column's index wins because insert overwrites.
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns[i].toLower(), i);
}

ReportDataSet::ReportDataSet(const QString &name, const QStringList &columns,
                             std::shared_ptr<const ReportRowSource> source)
    : ReportDataSet(name, columns)
{
    // The delegated constructor builds the column index; the in-memory rows stay empty and values
    // come from the source.
    m_source = std::move(source);
}

ReportDataSet ReportDataSet::fromQuery(const QString &name, QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QList<QVariantList> rows;
    // Reads forward from the query's current position, so rows already stepped past are not
    // included.
    while (query.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    return ReportDataSet(name, columns, rows);
}

Result<ReportDataSet> ReportDataSet::fromStatement(const QString &name, const Tdata &data, const QString &sql,
                                                   const QVariantList &values)
{
    Result<QSqlQuery> query = data.read(sql, values);
    if (!query) return query.error();
    return fromQuery(name, query.value());
}

ReportDataSet ReportDataSet::fromModel(const QString &name, QSqlQueryModel &model)
{
    // a page that cannot be read ends the rows (the list says why)
    for (int before = -1; model.canFetchMore() && model.rowCount() != before;) {
        before = model.rowCount();
        model.fetchMore();
    }
    const QSqlRecord record = model.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << model.index(r, c).data(Qt::EditRole);
        rows << row;
    }
    ReportDataSet set(name, columns, rows);
    // Only a SqlListModel reports money columns; other models get no masks.
    if (const auto *list = qobject_cast<const SqlListModel *>(&model)) {
        QStringList money;
        for (const QString &column : columns)
            if (list->isMoneyColumn(column)) money << column;
        set.setNumberMask(money, list->moneyMask());
    }
    return set;
}

void ReportDataSet::setSummableColumns(const QStringList &columns)
{
    // Any call, even with an empty list, switches from all columns summable to only the named
    // ones; unknown names are skipped.
    m_summable = QSet<int>();
    for (const QString &column : columns)
        if (const int c = columnIndex(column); c >= 0) m_summable->insert(c);
}

bool ReportDataSet::isSummable(int column) const
{
    return !m_summable || m_summable->contains(column);
}

void ReportDataSet::setNumberMask(const QStringList &columns, const QString &mask)
{
    for (const QString &column : columns)
        if (const int c = columnIndex(column); c >= 0) m_masks.insert(c, mask);
}

QString ReportDataSet::text(const QVariant &value, int column) const
{
    const auto mask = m_masks.constFind(column);
    // Unmasked, null or non-numeric values print as the evaluator's plain text, e.g. "abc" in a
    // masked column still prints as text.
    if (mask == m_masks.cend() || value.isNull() || !isNumericVariant(value)) return ReportEvaluator::toText(value);
    return formatMoney(value.toDouble(), *mask);
}

int ReportDataSet::columnIndex(const QString &column) const
{
    return m_index.value(column.toLower(), -1);
}

QVariant ReportDataSet::value(int row, int column) const
{
    // Rows out of range and negative columns give an invalid QVariant; a column past the end also
    // gives one, through the check or QList::value.
    if (row < 0 || row >= rowCount() || column < 0) return {};
    if (m_source) return column < m_columns.size() ? m_source->value(row, column) : QVariant();
    return m_rows[row].value(column);
}

Result<ReportDataSet> companyHeaderDataSet(const Tdata &data)
{
    // Reads the four company header columns from 报表参数 into a set named report_set_ado; a read
    // failure is passed on.
    return ReportDataSet::fromStatement(QStringLiteral("report_set_ado"), data,
                                        QStringLiteral("select 公司名,销售电话,传真,地址 from 报表参数"));
}
