#pragma once

#include "purchasing/windows/PurchaseDocumentForm.h"

class QDateEdit;

namespace purchasing {

// The menu's purchase order window (采购订单开票): modeless and single (PurchaseOrderFormOpen), on the order
// kind "G" with a delivery date and lines of eight columns. A change saved over an order approved or finished
// meanwhile is refused with words; a reversal closes the window.
// Form: Tfrm_cggl_modi
class PurchaseOrderMenuForm : public PurchaseDocumentForm {
    Q_OBJECT
  public:
    // `actions`: order actions (the opener keeps them alive as long as the window).
    PurchaseOrderMenuForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // ▲ 设计打印报表: the report designer on the order template and the shown order.
    void designReport();
    QDateEdit *deliveryDateBox() const { return m_delivery; }

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void openLookup() override;
    void printDocument() override;
    void toolbarStateChanged(ToolbarState state) override;

  private:
    QDateEdit *m_delivery; // dt1 交货日期
};

} // namespace purchasing
