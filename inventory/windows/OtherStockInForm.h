#pragma once

#include "inventory/windows/OtherDocumentForm.h"

class QLineEdit;

namespace inventory {

// The other receipt (其它入库(报溢)管理): lines priced at the product's 进价, 摘要 and 附加说明; approval brings
// the goods in at the lines' own amounts and the product's 进价 stays as it is.
// Form: Tfrm_other_input
class OtherStockInForm : public OtherDocumentForm {
    Q_OBJECT
  public:
    OtherStockInForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;

  private:
    QLineEdit *m_noteBox; // Edit14 附加说明
};

} // namespace inventory
