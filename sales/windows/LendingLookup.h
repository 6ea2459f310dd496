#pragma once

#include "sales/windows/CustomerOrderMenuLookup.h"

namespace sales {

// 商品借出归还查询: the menu order lookup's shape on the lending documents, handed back into the lending window.
// "借货人名" (and the empty sort item) sorts by the borrower's name, "借货人编码" by the borrower's code; the
// detail print is the lending window's.
// Form: Tfrm_spjcgh_new_locate
class LendingLookup : public CustomerOrderMenuLookup {
    Q_OBJECT
  public:
    LendingLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry, QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
};

} // namespace sales
