#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace sales {

// The sales lookup (销售单据查询): the shared lookup over 销售主 without the till's walk-in customer.
// Form: Tfrm_locate_sell
class SaleLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    SaleLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry, QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
    void printStatement(const LookupFilter &filter) override;
    void pickParty() override;
};

} // namespace sales
