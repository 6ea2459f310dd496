#pragma once

#include "masterdata/logic/MemberTitledListModel.h"

#include <QStringList>

class Tdata;

namespace masterdata {

// The member list of the member window: 快捷码 … 会员售价 and the hidden 性别, points and stored value
// shown with "0.00".
class MemberListModel : public MemberTitledListModel {
    Q_OBJECT
  public:
    explicit MemberListModel(QObject *parent = nullptr);

    // The list columns in order; the member window's eleven edit boxes pair with the first eleven.
    static const QStringList &columns();

    // Every member.
    Result<void> loadAll(const Tdata &data);
    // The members whose name is exactly `name` (the list after adding a member).
    Result<void> loadByName(const Tdata &data, const QString &name);
    // Members whose first eleven columns contain the texts of `terms` (one per column, in order; an empty
    // text matches every row). The texts are matched literally.
    Result<void> search(const Tdata &data, const QStringList &terms);
};

} // namespace masterdata
