#pragma once

#include "inventory/windows/OtherDocumentForm.h"

#include <memory>

class QCheckBox;

namespace inventory {

// The other issue (其它(报损)出库管理): lines priced at 售价 or 批价 (使用售价), the 出库类型 and 备注 kept for the
// next new document, no stock test; approval takes the goods out at 进价.
// Form: Tfrm_other_out_sell
class OtherStockOutForm : public OtherDocumentForm {
    Q_OBJECT
  public:
    OtherStockOutForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void openLookup() override;

  private:
    OtherStockOutForm(Tdata &data, DocumentActions &actions, std::shared_ptr<bool> useSalePrice, QWidget *parent);
    std::shared_ptr<bool> m_useSalePrice;
    QCheckBox *m_salePriceBox; // CheckBox4 使用售价
};

} // namespace inventory
