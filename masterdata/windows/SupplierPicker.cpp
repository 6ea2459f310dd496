/*
 * Builds the supplier picker on the shared party picker form; its new-window hook opens the
 * supplier master window modally.
 */
#include "masterdata/windows/SupplierPicker.h"

#include "masterdata/windows/SupplierForm.h"

namespace masterdata {

SupplierPicker::SupplierPicker(Tdata &data, PartyWants wants, QWidget *parent)
    : PartyPickerForm(data, supplierPicker(), wants, parent)
{}

void SupplierPicker::openNewWindow()
{
    SupplierForm window(m_data, this);
    window.exec();
}

} // namespace masterdata
