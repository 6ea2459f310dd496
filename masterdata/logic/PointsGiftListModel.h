#pragma once

#include "masterdata/logic/MemberTitledListModel.h"

class Tdata;

namespace masterdata {

// The gifts of 积分兑换表 in the order they were added, titled as the gift list shows them.
class PointsGiftListModel : public MemberTitledListModel {
    Q_OBJECT
  public:
    explicit PointsGiftListModel(QObject *parent = nullptr);

    Result<void> loadAll(const Tdata &data);
};

} // namespace masterdata
