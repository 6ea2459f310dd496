#pragma once

#include "foundation/logic/database/SqlListModel.h"

#include <QHash>

namespace masterdata {

// A SqlListModel of the member, points and gift lists whose column titles differ from the column names (the grid finds
// columns by title).
class MemberTitledListModel : public SqlListModel {
    Q_OBJECT
  public:
    explicit MemberTitledListModel(QObject *parent = nullptr);

    // Titles by column name; a column without one is titled with its name.
    void setTitles(const QHash<QString, QString> &titles) { m_titles = titles; }
    QString titleOf(const QString &column) const { return m_titles.value(column, column); }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QHash<QString, QString> m_titles;
};

} // namespace masterdata
