/*
 * Product import wizard that sets ProductImportOpen to "1" in the main window flags while it
 * exists and to "0" when destroyed, and hands the rows to importProductRows with the signed-in
 * operator.
 */
#include "masterdata/windows/spzlpump.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/ProductImport.h"

#include "foundation/logic/operators/MainSession.h"
#include "foundation/windows/main/MainWindowFlags.h"

Tfrm_spzlpump::Tfrm_spzlpump(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, masterdata::ImportKind::Products, parent)
{
    mainWindowFlags().ProductImportOpen = QStringLiteral("1");
}

Tfrm_spzlpump::~Tfrm_spzlpump()
{
    // Reset on every destruction, so the flag clears even when nothing was imported.
    mainWindowFlags().ProductImportOpen = QStringLiteral("0");
}

masterdata::ImportSummary Tfrm_spzlpump::importRows(const masterdata::ImportRows &rows,
                                                    const masterdata::ImportProgress &progress)
{
    return masterdata::importProductRows(m_data, signedInOperator(), rows, progress);
}
