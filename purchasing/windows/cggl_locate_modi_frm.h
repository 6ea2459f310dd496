#pragma once

#include "purchasing/windows/frm_loc_cgdd.h"

// The menu order window's lookup (采购订单单据查询): the orders of both order windows with their delivery dates
// and completion, handed to the menu window for viewing, approval or reversal (not into its change state).
class Tfrm_cggl_locate_modi : public Tloc_cgdd_frm {
    Q_OBJECT
  public:
    Tfrm_cggl_locate_modi(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry, QWidget *parent = nullptr);
};
