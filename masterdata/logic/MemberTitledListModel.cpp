/*
 * Horizontal display headers show the title set for the record's field name; every other header
 * comes from SqlListModel.
 */
#include "masterdata/logic/MemberTitledListModel.h"

#include <QSqlRecord>

namespace masterdata {

MemberTitledListModel::MemberTitledListModel(QObject *parent) : SqlListModel(parent) {}

QVariant MemberTitledListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return SqlListModel::headerData(section, orientation, role);
    // QSqlRecord gives an empty name for a section outside its fields, and that falls back to the
    // base header.
    const QString column = record().fieldName(section);
    if (column.isEmpty()) return SqlListModel::headerData(section, orientation, role);
    return titleOf(column);
}

} // namespace masterdata
