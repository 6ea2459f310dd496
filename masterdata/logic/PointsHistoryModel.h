#pragma once

#include "masterdata/logic/MemberTitledListModel.h"

#include <QDate>

class Tdata;

namespace masterdata {

// The points history (积分兑换明细) in the order it was written, titled as the history window shows it.
class PointsHistoryModel : public MemberTitledListModel {
    Q_OBJECT
  public:
    explicit PointsHistoryModel(QObject *parent = nullptr);

    Result<void> loadAll(const Tdata &data);
    // Rows dated from..to whose member name or card number contains `filter` (literally; empty matches all).
    Result<void> search(const Tdata &data, const QDate &from, const QDate &to, const QString &filter);
};

} // namespace masterdata
