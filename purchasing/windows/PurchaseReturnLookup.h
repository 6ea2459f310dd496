#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace purchasing {

// The return lookup (采购退货单查询): returns of a date range, their lines, the detail and statement prints,
// and the hand-over to the return window for changing, approval or reversal.
// Form: Tfrm_locate_retrn_modi
class PurchaseReturnLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    PurchaseReturnLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                         QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
    void printStatement(const LookupFilter &filter) override;
    void pickParty() override;
};

} // namespace purchasing
