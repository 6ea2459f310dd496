/*
 * Sets up the supplier master window on the party master form with nine party buttons and the
 * supplier print layout.
 */
#include "masterdata/windows/prvice_frm.h"

#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyTables.h"

#include <QAbstractButton>

using A = ListAction;

Tfrm_prvice::Tfrm_prvice(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, masterdata::supplierTable(),
                      masterdata::partyButtons(
                          {A::Close, A::New, A::Save, A::Sort, A::Delete, A::Print, A::Search, A::Import, A::Export}),
                      parent)
{
    // Sort is built with the other buttons but hidden right away.
    button(A::Sort)->hide();
    setPrint(&masterdata::supplierPrint(), QStringLiteral("Tfrm_gyspum"));
}
