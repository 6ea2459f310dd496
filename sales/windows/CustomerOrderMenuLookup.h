#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace sales {

// The menu order window's lookup (客户订单查询): the orders of both customer-order windows, walk-in customers
// included, sorted by 客户名称 unless another column is chosen, handed back into the open menu window for
// viewing, approval or reversal (its own 修改 starts a change). A lookup of the same shape on another kind (the
// lending lookup) derives from it through the protected constructor.
// Form: Tfrm_xsdjgl_sublocate_modi
class CustomerOrderMenuLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    CustomerOrderMenuLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                            QWidget *parent = nullptr);

  protected:
    // `texts`: start from orderLookupTexts().
    CustomerOrderMenuLookup(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions, LookupTexts texts,
                            TDocumentEntryForm *entry, QWidget *parent);
    static LookupTexts orderLookupTexts();

    void printDetail(const QString &number) override;
};

} // namespace sales
