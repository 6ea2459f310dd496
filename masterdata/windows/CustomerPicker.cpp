/*
 * Customer picker: PartyPickerForm with the customer setup; its new-entry action opens the
 * customer window modally.
 */
#include "masterdata/windows/CustomerPicker.h"

#include "masterdata/windows/CustomerForm.h"

namespace masterdata {

CustomerPicker::CustomerPicker(Tdata &data, PartyWants wants, QWidget *parent)
    : PartyPickerForm(data, customerPicker(), wants, parent)
{}

void CustomerPicker::openNewWindow()
{
    CustomerForm window(m_data, this);
    window.exec();
}

} // namespace masterdata
