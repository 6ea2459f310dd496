/*
 * Supplier picker on the shared party picker form; opening a new window shows the supplier master
 * window Tfrm_prvice modally.
 */
#include "masterdata/windows/gyshz_check_frm.h"

#include "masterdata/windows/prvice_frm.h"

Tfrm_gyshz_check::Tfrm_gyshz_check(Tdata &data, masterdata::PartyWants wants, QWidget *parent)
    : PartyPickerForm(data, masterdata::supplierPicker(), wants, parent)
{}

void Tfrm_gyshz_check::openNewWindow()
{
    Tfrm_prvice window(m_data, this);
    window.exec();
}
