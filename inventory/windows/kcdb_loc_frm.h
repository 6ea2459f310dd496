#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

// 调拨单据查询: the transfers of a date range, their lines, the print and the hand-over to the transfer window.
class Tfrm_kcdb_loc : public TDocumentLookupForm {
    Q_OBJECT
  public:
    Tfrm_kcdb_loc(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                  QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
};
