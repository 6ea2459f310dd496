#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

// The sales lookup (销售单据查询): the shared lookup over 销售主 without the till's walk-in customer.
class Tfrm_locate_sell : public TDocumentLookupForm {
    Q_OBJECT
  public:
    Tfrm_locate_sell(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                     QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
    void printStatement(const LookupFilter &filter) override;
    void pickParty() override;
};
