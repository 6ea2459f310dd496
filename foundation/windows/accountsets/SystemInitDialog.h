#pragma once

#include "foundation/logic/accountsets/SystemInitialisation.h"

#include <QDialog>

class QCheckBox;
class Tdata;

namespace foundation {

// 系统初始化: empties the account set, keeping what the ticked options name.
// Form: Tfrm_syscsh
class SystemInitDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SystemInitDialog(Tdata &data, QWidget *parent = nullptr);

    SystemInitOptions options() const;

  private:
    void linkOptions(QCheckBox *changed);
    void runClicked();

    Tdata &m_data;
    QCheckBox *m_customers, *m_customerPrices, *m_members, *m_salesmen, *m_suppliers, *m_operators, *m_categories,
        *m_products, *m_stock, *m_bank;
};

} // namespace foundation
