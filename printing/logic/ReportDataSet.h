#pragma once

#include "foundation/logic/Result.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSqlQuery;
class QSqlQueryModel;
class Tdata;

// Rows a report reads in place where another part of the program holds them (a report run's compact rows).
class ReportRowSource {
  public:
    virtual ~ReportRowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

// A named table of rows a report reads: the master set repeated by the MasterData band, or a one-row set such
// as the company header. Rows are read once, when the set is made.
class ReportDataSet {
  public:
    ReportDataSet() = default;
    ReportDataSet(const QString &name, const QStringList &columns, const QList<QVariantList> &rows = {});
    // Rows read from `source` as they are asked for (copies of the set share it).
    ReportDataSet(const QString &name, const QStringList &columns, std::shared_ptr<const ReportRowSource> source);

    // The rows left in an executed query.
    static ReportDataSet fromQuery(const QString &name, QSqlQuery &query);
    // Runs a statement with bound values; fails with the statement's error.
    static Result<ReportDataSet> fromStatement(const QString &name, const Tdata &data, const QString &sql,
                                               const QVariantList &values = {});
    // Every row of a list model (fetching the rest), raw values under the statement's column names; the money
    // columns of a SqlListModel print in its mask.
    static ReportDataSet fromModel(const QString &name, QSqlQueryModel &model);

    QString name() const { return m_name; }
    const QStringList &columns() const { return m_columns; }
    int rowCount() const { return m_source ? m_source->rowCount() : int(m_rows.size()); }
    // The column's index, matched without regard to case; -1 when there is none.
    int columnIndex(const QString &column) const;
    QVariant value(int row, int column) const;

    // The columns a sums row totals (quantities, amounts); until this is called, every numeric column.
    void setSummableColumns(const QStringList &columns);
    bool isSummable(int column) const;
    // Numbers of the named columns print in a decimal mask ("0.00"), as a list shows money.
    void setNumberMask(const QStringList &columns, const QString &mask);
    // A value of a column as printed: numbers of a masked column in their mask, anything else as it is.
    QString text(const QVariant &value, int column) const;

  private:
    QString m_name;
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
    std::shared_ptr<const ReportRowSource> m_source;
    std::optional<QSet<int>> m_summable;
    QHash<int, QString> m_masks; // by column
};

// The company header every printout carries: "select 公司名,销售电话,传真,地址 from 报表参数", named
// report_set_ado. A set without a row prints empty texts.
Result<ReportDataSet> companyHeaderDataSet(const Tdata &data);
