/*
 * Runs the shared Excel import wizard for the suppliers kind.
 */
#include "masterdata/windows/gyspum.h"

Tfrm_gyspum::Tfrm_gyspum(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, masterdata::ImportKind::Suppliers, parent)
{}
