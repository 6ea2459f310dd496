#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

// 商品借出归还查询: lending documents of a date range, their lines, the print, and the hand-over to the lending
// window. "借货人名" and "借货人编码" sort by the borrower's name and code.
class Tfrm_spjcgh_new_locate : public TDocumentLookupForm {
    Q_OBJECT
  public:
    Tfrm_spjcgh_new_locate(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                           QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
};
