/*
 * Colours a money list's rows from two configured columns: approval wins over a negative balance
 * for both background and text colour. Every other role, and any row matching neither test, falls
 * through to SqlListModel.
 */
#include "finance/logic/FinanceListModel.h"

#include <QColor>

namespace finance {

FinanceListModel::FinanceListModel(QObject *parent) : SqlListModel(parent) {}

// With no approved column set, no row is approved; the flag counts only when it reads as exactly
// 1.
bool FinanceListModel::isApprovedRow(int row) const
{
    return !m_approvedColumn.isEmpty() && valueAt(row, m_approvedColumn).toInt() == 1;
}

bool FinanceListModel::isNegativeRow(int row) const
{
    return !m_negativeColumn.isEmpty() && valueAt(row, m_negativeColumn).toDouble() < 0;
}

QVariant FinanceListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::BackgroundRole) {
        if (isApprovedRow(index.row())) return QColor(Qt::yellow);
        if (isNegativeRow(index.row())) return QColor(0xFF, 0xFF, 0xE1); // the tooltip colour
    }
    if (role == Qt::ForegroundRole) {
        if (isApprovedRow(index.row())) return QColor(0x80, 0x00, 0x80);
        if (isNegativeRow(index.row())) return QColor(Qt::red);
    }
    return SqlListModel::data(index, role);
}

} // namespace finance
