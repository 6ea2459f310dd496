#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace inventory {

// 调拨单据查询: the transfers of a date range, their lines, the print and the hand-over to the transfer window.
// Form: Tfrm_kcdb_loc
class StockTransferLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    StockTransferLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                        QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
};

} // namespace inventory
