/*
 * Sets up the salesman master window on the shared party master form, with the salesman table and
 * eight party list buttons.
 */
#include "masterdata/windows/SalesmanForm.h"

#include "masterdata/logic/PartyTables.h"

namespace masterdata {

using A = ListAction;

SalesmanForm::SalesmanForm(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, salesmanTable(),
                      partyButtons({A::Close, A::New, A::Save, A::Sort, A::Delete, A::Search, A::Import, A::Export}),
                      parent)
{
    setPrint(nullptr, QStringLiteral("Tfrm_ywypup"));
}

} // namespace masterdata
