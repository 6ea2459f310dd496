/*
 * Runs the shared Excel import wizard for the salesmen kind.
 */
#include "masterdata/windows/ywypup.h"

Tfrm_ywypup::Tfrm_ywypup(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, masterdata::ImportKind::Salesmen, parent)
{}
