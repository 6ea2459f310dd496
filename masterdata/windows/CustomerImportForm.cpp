/*
 * Fixes ExcelImportWizard to the customer import kind and adds no behaviour.
 */
#include "masterdata/windows/CustomerImportForm.h"

namespace masterdata {

CustomerImportForm::CustomerImportForm(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, ImportKind::Customers, parent)
{}

} // namespace masterdata
