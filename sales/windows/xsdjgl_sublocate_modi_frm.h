#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

// The menu order window's lookup (客户订单查询): the orders of both customer-order windows, walk-in customers
// included, handed back into the open menu window for viewing, approval or reversal (its own 修改 starts a
// change). `kind` names the row a window of the same shape looks up.
class Tfrm_xsdjgl_sublocate_modi : public TDocumentLookupForm {
    Q_OBJECT
  public:
    Tfrm_xsdjgl_sublocate_modi(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                               QWidget *parent = nullptr, TDocumentKind kind = TDocumentKind::dkCustomerOrderMenu);

  protected:
    void printDetail(const QString &number) override;
};
