#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

// The return-to-supplier window (采购退货管理): the shared entry window with the return's 退货性质 and
// 附加说明, its lookup, print and export, and the whole return of an approved purchase receipt.
// Form: Tfrm_return_modi
class PurchaseReturnForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    PurchaseReturnForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // 整单退货: the approved receipts; the chosen one becomes a new return opened for changing.
    void wholeReturn() { openCopyLookup(); }
    // ▲ 设计打印报表: the report designer on the return's template and rows.
    void designReport();

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void openCopyLookup() override;
    void printDocument() override;
    void exportDocument() override;

  private:
    void buildMenu();
    void fillLists();

    QComboBox *m_natureBox; // ComboBox4 退货性质
    QLineEdit *m_noteBox;   // Edit14
};

} // namespace purchasing
