/*
 * Runs the shared Excel import wizard for the salesmen import kind.
 */
#include "masterdata/windows/SalesmanImportForm.h"

namespace masterdata {

SalesmanImportForm::SalesmanImportForm(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, ImportKind::Salesmen, parent)
{}

} // namespace masterdata
