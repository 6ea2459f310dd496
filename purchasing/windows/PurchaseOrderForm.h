#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

// The purchase order window (采购订单管理): the shared entry window on the order kind "GJ", with 摘要 and
// 附加说明, its lookup and print. Approval only marks the order; a finished order is not reversed.
// Form: Tcgdd_frm
class PurchaseOrderForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    PurchaseOrderForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void printDocument() override;

  private:
    void fillLists();

    QComboBox *m_summaryBox; // ComboBox4
    QLineEdit *m_noteBox;    // Edit14
    QString m_deliveryDate;  // the shown order's 交货日期, saved back unchanged
};

} // namespace purchasing
