/*
 * Runs the shared Excel import wizard for the suppliers import kind.
 */
#include "masterdata/windows/SupplierImportForm.h"

namespace masterdata {

SupplierImportForm::SupplierImportForm(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, ImportKind::Suppliers, parent)
{}

} // namespace masterdata
