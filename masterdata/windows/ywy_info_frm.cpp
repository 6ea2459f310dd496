/*
 * Salesman master window on the party master form with eight party buttons; setPrint gets no print
 * layout, only the name Tfrm_ywypup.
 */
#include "masterdata/windows/ywy_info_frm.h"

#include "masterdata/logic/PartyTables.h"

using A = ListAction;

Tfrm_ywy_info::Tfrm_ywy_info(Tdata &data, QWidget *parent)
    : PartyMasterForm(
          data, masterdata::salesmanTable(),
          masterdata::partyButtons({A::Close, A::New, A::Save, A::Sort, A::Delete, A::Search, A::Import, A::Export}),
          parent)
{
    setPrint(nullptr, QStringLiteral("Tfrm_ywypup"));
}
