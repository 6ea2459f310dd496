#pragma once

#include "foundation/logic/database/SqlListModel.h"

namespace finance {

// The colours of the receivable and payable lists. Register: outstanding 0 on yellow with purple text, "正待审核"
// on aqua with purple text, a negative outstanding amount in red. Entry window: a row with nothing settled yet on
// yellow with purple text.
class DebtListModel : public SqlListModel {
    Q_OBJECT
  public:
    enum class Colours { Register, Entry };
    explicit DebtListModel(Colours colours, QObject *parent = nullptr);
    void setColumns(const QString &owed, const QString &settled) { m_owed = owed, m_settled = settled; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    Colours m_colours;
    QString m_owed, m_settled;
};

} // namespace finance
