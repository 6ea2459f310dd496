#include "masterdata/windows/gyshz_check_frm.h"

#include "masterdata/windows/prvice_frm.h"

QPointer<QLineEdit> SupplierPickNameEdit;
QPointer<QLineEdit> SupplierPickCodeEdit;
PickKeyHandler SupplierPickKeyPress;

Tfrm_gyshz_check::Tfrm_gyshz_check(Tdata &data, QWidget *parent)
    : PartyPickerForm(data, masterdata::supplierPicker(), SupplierPickNameEdit, SupplierPickCodeEdit,
                      SupplierPickKeyPress, parent)
{}

void Tfrm_gyshz_check::openNewWindow()
{
    Tfrm_prvice window(m_data, this);
    window.exec();
}
