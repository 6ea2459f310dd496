#pragma once

#include "inventory/windows/CollectorImportForm.h"

class Tfrm_input_modi;

// The receipt's collector import on input_pdj_tab.
class Tinput_pdj_frm : public inventory::CollectorImportForm {
    Q_OBJECT
  public:
    Tinput_pdj_frm(Tdata &data, Tfrm_input_modi &receipt, QWidget *parent = nullptr);
};
