#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace sales {

// The customer return lookup (退货单据查询): the shared lookup over 销售退货主, walk-in customers included,
// handing a return to the return window for change, approval or reversal; detail print and statement.
// Form: Tfrm_xsthgl_modi_loc
class CustomerReturnLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    CustomerReturnLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                         QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
    void printStatement(const LookupFilter &filter) override;
    void pickParty() override;
};

} // namespace sales
