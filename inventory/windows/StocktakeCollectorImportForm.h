#pragma once

#include "inventory/windows/CollectorImportForm.h"

namespace inventory {

class StocktakeForm;

// 盘点机数据导入 of the stocktaking sheet: pdj_tab, 30 rows a press, closing after each batch.
// Form: Tfrm_pdj
class StocktakeCollectorImportForm : public CollectorImportForm {
    Q_OBJECT
  public:
    StocktakeCollectorImportForm(Tdata &data, StocktakeForm &sheet, QWidget *parent = nullptr);
};

} // namespace inventory
