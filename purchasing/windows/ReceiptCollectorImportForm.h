#pragma once

#include "inventory/windows/CollectorImportForm.h"

namespace purchasing {

class PurchaseReceiptForm;

// The receipt's collector import on input_pdj_tab.
// Form: Tinput_pdj_frm
class ReceiptCollectorImportForm : public inventory::CollectorImportForm {
    Q_OBJECT
  public:
    ReceiptCollectorImportForm(Tdata &data, PurchaseReceiptForm &receipt, QWidget *parent = nullptr);
};

} // namespace purchasing
