#pragma once

#include "purchasing/windows/PurchaseOrderLookup.h"

namespace purchasing {

// The menu order window's lookup (采购订单单据查询): the orders of both order windows with their delivery dates
// and completion, handed to the menu window for viewing, approval or reversal (not into its change state).
// Form: Tfrm_cggl_locate_modi
class PurchaseOrderMenuLookup : public PurchaseOrderLookup {
    Q_OBJECT
  public:
    PurchaseOrderMenuLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                            QWidget *parent = nullptr);
};

} // namespace purchasing
