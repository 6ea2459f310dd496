#pragma once

#include "inventory/windows/CollectorImportForm.h"

class Tfrm_sell;

// The sale's collector import on sell_pdj_tab: a quantity not above 0 stays in the table with its note.
class Tfrm_sell_pdj : public inventory::CollectorImportForm {
    Q_OBJECT
  public:
    Tfrm_sell_pdj(Tdata &data, Tfrm_sell &sale, QWidget *parent = nullptr);
};
