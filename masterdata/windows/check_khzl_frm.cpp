/*
 * Customer picker on the shared party picker form; opening a new window shows the customer master
 * window modally.
 */
#include "masterdata/windows/check_khzl_frm.h"

#include "masterdata/windows/khzl_frm.h"

Tfrm_check_khzl::Tfrm_check_khzl(Tdata &data, masterdata::PartyWants wants, QWidget *parent)
    : PartyPickerForm(data, masterdata::customerPicker(), wants, parent)
{}

void Tfrm_check_khzl::openNewWindow()
{
    Tfrm_khzl window(m_data, this);
    window.exec();
}
