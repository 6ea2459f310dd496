#include "masterdata/windows/ImportWindows.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "masterdata/logic/ProductStore.h"
#include "masterdata/windows/gyspum.h"
#include "masterdata/windows/khpump.h"
#include "masterdata/windows/spzlpump.h"
#include "masterdata/windows/ywypup.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/WindowRegistry.h"

namespace {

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
    registerWizard<Tfrm_khpump>(QStringLiteral("Tfrm_khpump"));
    registerWizard<Tfrm_gyspum>(QStringLiteral("Tfrm_gyspum"));
    registerWizard<Tfrm_ywypup>(QStringLiteral("Tfrm_ywypup"));
    registerWindow(QStringLiteral("Tfrm_spzlpump"), [](QWidget *parent, Tdata &data, const QString &) {
        // Importing writes products, so it needs the product right.
        if (Result<void> allowed = requireRight(data, signedInOperator(), productRight()); !allowed)
            return showError(allowed.error());
        Tfrm_spzlpump wizard(data, parent);
        wizard.exec();
    });
}
