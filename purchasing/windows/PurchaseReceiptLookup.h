#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace purchasing {

// The purchase receipt lookup (进货单据查询).
// Form: Tfrm_locate_modi_input
class PurchaseReceiptLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    PurchaseReceiptLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                          QWidget *parent = nullptr);

    // The detail print of one receipt with the company header, as the receipt window prints it.
    static void printReceipt(Tdata &data, const QString &number, const QString &partyName, const QString &date,
                             QWidget *parent);

  protected:
    void printDetail(const QString &number) override;
    void printStatement(const LookupFilter &filter) override;
    void pickParty() override;
};

} // namespace purchasing
