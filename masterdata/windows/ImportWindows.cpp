/*
 * Binds window class names to the Excel import wizards so the window registry can open each one as
 * a modal dialog. The product wizard is opened only after a right check passes.
 */
#include "masterdata/windows/ImportWindows.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/ProductStore.h"
#include "masterdata/windows/CustomerImportForm.h"
#include "masterdata/windows/ProductImportForm.h"
#include "masterdata/windows/SalesmanImportForm.h"
#include "masterdata/windows/SupplierImportForm.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/WindowRegistry.h"

namespace {

// Each registered factory builds a fresh wizard on the stack with the data and parent, runs it
// modally and destroys it when exec returns. The third callback argument is ignored.
template <typename Wizard> void registerWizard(const QString &windowClass)
{
    registerWindow(windowClass, [](QWidget *parent, Tdata &data, const QString &) {
        Wizard wizard(data, parent);
        wizard.exec();
    });
}

} // namespace

void registerMasterdataImportWindows()
{
    registerWizard<masterdata::CustomerImportForm>(QStringLiteral("Tfrm_khpump"));
    registerWizard<masterdata::SupplierImportForm>(QStringLiteral("Tfrm_gyspum"));
    registerWizard<masterdata::SalesmanImportForm>(QStringLiteral("Tfrm_ywypup"));
    // Registered by hand rather than through registerWizard because the right check must run
    // before the wizard is built; on refusal the error is shown and no wizard opens.
    registerWindow(QStringLiteral("Tfrm_spzlpump"), [](QWidget *parent, Tdata &data, const QString &) {
        // Importing writes products, so it needs the product right.
        if (Result<void> allowed = requireRight(data, signedInOperator(), productRight()); !allowed)
            return showError(allowed.error());
        masterdata::ProductImportForm wizard(data, parent);
        wizard.exec();
    });
}
