#pragma once

#include "purchasing/windows/PurchaseDocumentForm.h"

namespace purchasing {

// The return-to-supplier window (采购退货管理): the purchase entry window with 退货性质 in place of 摘要, its
// lookup, print and export, and the whole return of an approved purchase receipt.
// Form: Tfrm_return_modi
class PurchaseReturnForm : public PurchaseDocumentForm {
    Q_OBJECT
  public:
    PurchaseReturnForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // 整单退货: the approved receipts; the chosen one becomes a new return opened for changing.
    void wholeReturn() { openCopyLookup(); }
    // ▲ 设计打印报表: the report designer on the return's template and rows.
    void designReport();

  protected:
    void openLookup() override;
    void openCopyLookup() override;
    void printDocument() override;
    void exportDocument() override;

  private:
    void buildMenu();
};

} // namespace purchasing
