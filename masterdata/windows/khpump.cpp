/*
 * Runs the shared Excel import wizard for the customers kind.
 */
#include "masterdata/windows/khpump.h"

Tfrm_khpump::Tfrm_khpump(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, masterdata::ImportKind::Customers, parent)
{}
