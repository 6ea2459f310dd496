#pragma once

#include "sales/windows/CustomerDocumentForm.h"

class QCheckBox;

namespace sales {

// The customer return window (客户退货管理): the return kind "XT", lines priced like a sale without writing
// customer prices, amounts recomputed whenever shown, goods back into stock at 进价 and a negative receivable on
// approval (no question). 整单退货 makes a whole return of an approved sale through the sales lookup; such a
// copy, abandoned unsaved, is offered for deletion.
// Form: Tfrm_xsthgl_modi
class CustomerReturnForm : public CustomerDocumentForm {
    Q_OBJECT
  public:
    CustomerReturnForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // 整单退货 (ToolButton1, N7): the sales lookup's approved sales, one made into a new return here.
    void wholeReturn();

  protected:
    bool usesPriceHistory() const override;
    void readHeadExtras(DocumentHead &head) const override;
    void openLookup() override;
    void openCopyLookup() override { wholeReturn(); }
    void exportDocument() override;

  private:
    CustomerReturnForm(Tdata &data, DocumentActions &actions, std::shared_ptr<SaleLineContext> context,
                       QWidget *parent);
    void buildMenu();

    QCheckBox *m_useHistory; // CheckBox4 使用客户历史售价
};

} // namespace sales
