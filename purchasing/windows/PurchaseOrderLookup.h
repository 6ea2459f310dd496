#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace purchasing {

// The purchase-order lookup (采购订单查询). Opened by the order window it hands an order over for changing,
// approval or reversal; opened for import (Mode::Copy) it lists the approved orders not yet finished and
// 导入>> (RzButton5) chooses one to become a new receipt.
// Form: Tloc_cgdd_frm
class PurchaseOrderLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    PurchaseOrderLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                        QWidget *parent = nullptr, TDocumentKind kind = TDocumentKind::dkPurchaseOrder);

    // The import query (RzButton4): approved orders not yet finished.
    void importQueryClicked() { queryApprovedClicked(); }
    // The order chosen by 导入>> (the window then closes accepted).
    QString chosenOrder() const { return m_chosen; }

  protected:
    void printDetail(const QString &number) override;
    void pickParty() override;

  private:
    QString m_chosen;
};

} // namespace purchasing
