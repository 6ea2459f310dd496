#pragma once

#include "foundation/logic/database/SqlListModel.h"

namespace finance {

// A money list: approved rows on yellow with purple text, rows whose balance is below 0 on the tooltip
// colour with red text; money columns in the set's mask, the approval flag as "未审核"/"已审核".
class FinanceListModel : public SqlListModel {
    Q_OBJECT
  public:
    explicit FinanceListModel(QObject *parent = nullptr);

    void setApprovedColumn(const QString &column) { m_approvedColumn = column; }
    void setNegativeColumn(const QString &column) { m_negativeColumn = column; }
    bool isApprovedRow(int row) const;
    bool isNegativeRow(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    QString m_approvedColumn;
    QString m_negativeColumn;
};

} // namespace finance
