/*
 * Runs the product variant of the Excel import wizard, handing each batch of rows to
 * importProductRows with the signed-in operator. The main window's ProductImportOpen flag is set
 * to "1" when the form is built and back to "0" when it is destroyed, so the flag follows the
 * form's lifetime.
 */
#include "masterdata/windows/ProductImportForm.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/ProductImport.h"

#include "foundation/logic/operators/MainSession.h"
#include "foundation/windows/main/MainWindowFlags.h"

namespace masterdata {

ProductImportForm::ProductImportForm(Tdata &data, QWidget *parent)
    : ExcelImportWizard(data, ImportKind::Products, parent)
{
    mainWindowFlags().ProductImportOpen = QStringLiteral("1");
}

ProductImportForm::~ProductImportForm()
{
    mainWindowFlags().ProductImportOpen = QStringLiteral("0");
}

ImportSummary ProductImportForm::importRows(const ImportRows &rows, const ImportProgress &progress)
{
    return importProductRows(m_data, signedInOperator(), rows, progress);
}

} // namespace masterdata
