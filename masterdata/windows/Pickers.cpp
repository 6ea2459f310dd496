/*
 * Runs each picker as a modal dialog on the stack and returns its choice once exec() ends, so the
 * result is read before the dialog is destroyed. The customer and supplier pickers also get an
 * opening search before they show. The product picker returns a list instead of an optional.
 */
#include "masterdata/windows/Pickers.h"

#include "masterdata/windows/CategoryPicker.h"
#include "masterdata/windows/CustomerPicker.h"
#include "masterdata/windows/NamePickerForm.h"
#include "masterdata/windows/ProductListForm.h"
#include "masterdata/windows/SupplierPicker.h"

#include <QLineEdit>

namespace masterdata {

namespace {
// Forwards the constructor arguments and returns whatever the picker's choice() gives after
// exec().
template <class Picker, class... Args> auto runPicker(Args &&...args)
{
    Picker picker(std::forward<Args>(args)...);
    picker.exec();
    return picker.choice();
}
} // namespace

namespace {
template <class Picker>
std::optional<PartyChoice> runPartyPicker(Tdata &data, PartyWants wants, QWidget *parent, const QString &search)
{
    Picker picker(data, wants, parent);
    // startSearch runs before exec(), so the picker opens already on the typed text.
    picker.startSearch(search);
    picker.exec();
    return picker.choice();
}
} // namespace

std::optional<PartyChoice> pickCustomer(Tdata &data, PartyWants wants, QWidget *parent, const QString &search)
{
    return runPartyPicker<CustomerPicker>(data, wants, parent, search);
}

std::optional<PartyChoice> pickSupplier(Tdata &data, PartyWants wants, QWidget *parent, const QString &search)
{
    return runPartyPicker<SupplierPicker>(data, wants, parent, search);
}

QList<ProductChoice> pickProducts(Tdata &data, const QString &location, QWidget *parent)
{
    ProductListForm picker(data, parent);
    // Picking mode and the location are set before the window opens maximised.
    picker.setPicking(location);
    picker.setWindowState(picker.windowState() | Qt::WindowMaximized);
    picker.exec();
    return picker.choices();
}

std::optional<CategoryChoice> pickCategory(Tdata &data, QWidget *parent)
{
    return runPicker<CategoryPicker>(data, parent);
}

std::optional<NameChoice> pickLocation(Tdata &data, QWidget *parent)
{
    return runPicker<NamePickerForm>(data, locationPicker(), parent);
}

std::optional<NameChoice> pickSalesman(Tdata &data, QWidget *parent)
{
    return runPicker<NamePickerForm>(data, salesmanPicker(), parent);
}

void writePartyChoice(const PartyChoice &choice, QLineEdit *nameBox, QLineEdit *codeBox,
                      const std::function<void(QChar)> &onKey)
{
    // The code goes in before the name, then the key runs, so the key handler sees both boxes
    // already filled. Null boxes and an empty handler are skipped.
    if (codeBox) codeBox->setText(choice.code);
    if (nameBox) nameBox->setText(choice.name);
    if (onKey) onKey(pickKey());
}

} // namespace masterdata
