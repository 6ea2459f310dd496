#pragma once

#include "inventory/windows/CollectorImportForm.h"

class Tfrm_kcpd_modi;

// 盘点机数据导入 of the stocktaking sheet: pdj_tab, 30 rows a press, closing after each batch.
class Tfrm_pdj : public inventory::CollectorImportForm {
    Q_OBJECT
  public:
    Tfrm_pdj(Tdata &data, Tfrm_kcpd_modi &sheet, QWidget *parent = nullptr);
};
