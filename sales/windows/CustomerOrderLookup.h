#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace sales {

// The customer order lookup (销售订单查询). Opened by the order window it hands an order over for change,
// approval or reversal; opened by the sale for import (Mode::Copy) it lists the approved orders not yet
// completed and 导入>> (RzButton1) chooses one to become a new sale.
// Form: Txsdd_loc_frm
class CustomerOrderLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    CustomerOrderLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                        QWidget *parent = nullptr);

    // The order chosen by 导入>> (the window then closes accepted).
    QString chosenOrder() const { return m_chosen; }

  protected:
    void printDetail(const QString &number) override;
    void pickParty() override;

  private:
    QString m_chosen;
};

} // namespace sales
