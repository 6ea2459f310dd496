#include "masterdata/windows/check_khzl_frm.h"

#include "masterdata/windows/khzl_frm.h"

QPointer<QLineEdit> CustomerPickNameEdit;
QPointer<QLineEdit> CustomerPickCodeEdit;
PickKeyHandler CustomerPickKeyPress;

Tfrm_check_khzl::Tfrm_check_khzl(Tdata &data, QWidget *parent)
    : PartyPickerForm(data, masterdata::customerPicker(), CustomerPickNameEdit, CustomerPickCodeEdit,
                      CustomerPickKeyPress, parent)
{}

void Tfrm_check_khzl::openNewWindow()
{
    Tfrm_khzl window(m_data, this);
    window.exec();
}
