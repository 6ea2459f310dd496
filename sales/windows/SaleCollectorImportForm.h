#pragma once

#include "inventory/windows/CollectorImportForm.h"

namespace sales {

class SaleForm;

// The sale's collector import on sell_pdj_tab: a quantity not above 0 stays in the table with its note.
// Form: Tfrm_sell_pdj
class SaleCollectorImportForm : public inventory::CollectorImportForm {
    Q_OBJECT
  public:
    SaleCollectorImportForm(Tdata &data, SaleForm &sale, QWidget *parent = nullptr);
};

} // namespace sales
