#pragma once

#include "sales/windows/CustomerDocumentForm.h"

class QCheckBox;
class QComboBox;

namespace sales {

// The customer order window (销售订单管理): the order kind "GX", lines priced like a sale (the customer's last
// price while "使用客户历史售价" is ticked) but no stock test and no customer prices written; approval without a
// question, a completed order is not reversed. Its lookup hands orders back for change, approval or reversal.
// Form: Tfrm_xsdd
class CustomerOrderForm : public CustomerDocumentForm {
    Q_OBJECT
  public:
    CustomerOrderForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

  protected:
    bool usesPriceHistory() const override;
    void readHeadExtras(DocumentHead &head) const override;
    void openLookup() override;

  private:
    QCheckBox *m_useHistory; // CheckBox4 使用客户历史售价
};

} // namespace sales
