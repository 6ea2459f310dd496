/*
 * Sets up the supplier master window on the shared party master form, with nine party list buttons
 * and the supplier print layout.
 */
#include "masterdata/windows/SupplierForm.h"

#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyTables.h"

#include <QAbstractButton>

namespace masterdata {

using A = ListAction;

SupplierForm::SupplierForm(Tdata &data, QWidget *parent)
    : PartyMasterForm(
          data, supplierTable(),
          partyButtons({A::Close, A::New, A::Save, A::Sort, A::Delete, A::Print, A::Search, A::Import, A::Export}),
          parent)
{
    // Sort is built with the other buttons but hidden right away.
    button(A::Sort)->hide();
    setPrint(&supplierPrint(), QStringLiteral("Tfrm_gyspum"));
}

} // namespace masterdata
