#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlDialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Tdata;

// A read-only list from one statement with bound values. Money columns are shown in the set's decimal mask,
// approval-flag columns as "未审核"/"已审核"; Qt::EditRole gives the raw value. The rows are read as the view
// asks for them (256 at a time) and kept compact until a cell is shown: SQLite's stepped from the statement into
// numbers and UTF-8 bytes; on the server a page of rows per read (so a large list opens with its first rows only),
// each page's result kept as the server sent it.
class SqlListModel : public QSqlQueryModel {
    Q_OBJECT
  public:
    explicit SqlListModel(QObject *parent = nullptr);
    ~SqlListModel() override;
    // What reads the rows (used inside the model's own source only).
    class Reader;

    // Runs the statement; the previous rows stay when it fails. An order chosen with sortBy() stays while the
    // new statement has that column.
    Result<void> load(const Tdata &data, const QString &sql, const QVariantList &values = {});
    // Reruns the last statement, in the same order.
    Result<void> reload(const Tdata &data);
    // Re-reads the whole list ordered by one of its own columns (text in GBK order, numbers by value, empty
    // values first), in place of the statement's own order. An empty column: the statement's own order again.
    Result<void> sortBy(const QString &column, Qt::SortOrder order);
    // A text column whose GBK order sortBy() reads from a sort-key column of the statement's table (its index
    // serves the order; the key column need not be shown).
    void setSortKey(const QString &column, const QString &keyColumn);
    QString sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The statement the rows come from, with the order chosen by sortBy().
    QString statement() const;
    // Fetches every row (lists that need a full export); false when a page could not be read (readFailed).
    bool fetchAll();
    // Lists whose caller reads every row (registers with footers, journals): each load reads the whole list at
    // once, on the server with one statement, in place of a page first and the rest after it.
    void setReadsAll(bool all) { m_readsAll = all; }
    bool readsAll() const { return m_readsAll; }
    // The row count and the sum of each column over every row of the statement, fetched or not: counted
    // in memory once all rows are fetched, else by one aggregate over the same statement and values.
    struct Totals {
        qint64 count = 0;
        QList<double> sums; // in the order of the columns asked for
    };
    Result<Totals> totals(const QStringList &columns) const;

    int columnIndex(const QString &name) const;
    QVariant valueAt(int row, const QString &column) const;

    void setMoneyColumns(const QStringList &columns, const QString &mask = QStringLiteral("0.00"));
    void setFlagColumns(const QStringList &columns);
    QString moneyMask() const { return m_mask; }
    bool isMoneyColumn(const QString &column) const { return m_moneyColumns.contains(column); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void clear() override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

  signals:
    // The next rows could not be read (a fetch): the rows read stay, and the next fetch reads those rows again.
    void readFailed(const AppError &error);

  protected:
    void queryChange() override;

  private:
    // Reads up to `count` more rows (every row left when count < 0) into the list; false when they could not be read.
    bool readMore(int count);
    // The raw value of a cell (what Qt::EditRole gives).
    QVariant rawValue(int row, int column) const;
    std::unique_ptr<Reader> m_reader;
    const Tdata *m_data = nullptr;
    SqlDialect m_dialect;
    QString m_sql;
    QVariantList m_values;
    QString m_sortColumn;
    QHash<QString, QString> m_sortKeys;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_readsAll = false;
    Result<void> run(const Tdata &data, const QString &sql, const QVariantList &values, const QString &statement);
    QStringList m_moneyColumns;
    QString m_mask = QStringLiteral("0.00");
    int m_decimals = 2; // of m_mask
    QStringList m_flagColumns;
    enum class ColumnKind { Plain, Money, Flag };
    ColumnKind columnKind(int column) const;
    mutable QList<ColumnKind> m_kinds; // by column, made on first use
};
