#pragma once

#include "purchasing/windows/PurchaseDocumentForm.h"

namespace purchasing {

// The purchase order window (采购订单管理): the purchase entry window on the order kind "GJ", with its lookup
// and print. Approval only marks the order; a finished order is not reversed.
// Form: Tcgdd_frm
class PurchaseOrderForm : public PurchaseDocumentForm {
    Q_OBJECT
  public:
    PurchaseOrderForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void printDocument() override;

  private:
    QString m_deliveryDate; // the shown order's 交货日期, saved back unchanged
};

} // namespace purchasing
