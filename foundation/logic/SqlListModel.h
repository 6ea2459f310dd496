#pragma once

#include "foundation/logic/Result.h"

#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

class Tdata;

// A read-only list from one statement with bound values. Money columns are shown in the set's decimal mask,
// approval-flag columns as "未审核"/"已审核"; Qt::EditRole gives the raw value.
class SqlListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit SqlListModel(QObject *parent = nullptr);

    // Runs the statement; the previous rows stay when it fails.
    Result<void> load(const Tdata &data, const QString &sql, const QVariantList &values = {});
    // Reruns the last statement.
    Result<void> reload(const Tdata &data);
    // Fetches every row (lists that need totals or a full export).
    void fetchAll();

    int columnIndex(const QString &name) const;
    QVariant valueAt(int row, const QString &column) const;

    void setMoneyColumns(const QStringList &columns, const QString &mask = QStringLiteral("0.00"));
    void setFlagColumns(const QStringList &columns);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_sql;
    QVariantList m_values;
    QStringList m_moneyColumns;
    QString m_mask = QStringLiteral("0.00");
    QStringList m_flagColumns;
};
