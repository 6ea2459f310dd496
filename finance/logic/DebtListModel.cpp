/*
 * Colours receivable and payable list rows from their own outstanding and settled columns, passing
 * other roles and uncoloured rows to SqlListModel.
 */
#include "finance/logic/DebtListModel.h"

#include <QColor>

namespace finance {

DebtListModel::DebtListModel(Colours colours, QObject *parent) : SqlListModel(parent), m_colours(colours) {}

QVariant DebtListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole) return SqlListModel::data(index, role);
    const QColor purple(0x80, 0x00, 0x80);
    const int row = index.row();
    if (m_colours == Colours::Entry) {
        // Compared in cents after rounding, so a stored 0.004 counts as 0.
        if (qRound64(valueAt(row, m_settled).toDouble() * 100) == 0)
            return role == Qt::BackgroundRole ? QColor(Qt::yellow) : purple;
        return SqlListModel::data(index, role);
    }
    const qint64 owed = qRound64(valueAt(row, m_owed).toDouble() * 100);
    if (owed == 0) return role == Qt::BackgroundRole ? QColor(Qt::yellow) : purple;
    // Checked only when something is still owed, so a closed row awaiting approval stays yellow.
    if (valueAt(row, QStringLiteral("付清状态")).toString() == QStringLiteral("正待审核"))
        return role == Qt::BackgroundRole ? QColor(Qt::cyan) : purple;
    if (owed < 0 && role == Qt::ForegroundRole) return QColor(Qt::red);
    return SqlListModel::data(index, role);
}

} // namespace finance
