#pragma once

#include "foundation/windows/lists/ListEditor.h"

class QDateEdit;
class QLineEdit;

namespace masterdata {

class PointsHistoryModel;

// The points history (caption "积分明细"): every redemption and adjustment, searchable by date and member.
// Form: Tfrm_jf_mx_loc
class PointsHistoryLookup : public ListEditor {
    Q_OBJECT
  public:
    explicit PointsHistoryLookup(Tdata &data, QWidget *parent = nullptr);

    PointsHistoryModel *history() const;

  protected:
    void refreshList() override; // 刷新

  private:
    void searchClicked(); // 查 询

    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_filter;
};

} // namespace masterdata
