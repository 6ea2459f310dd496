/*
 * Registers the four party master windows under their window class names, each opening modally and
 * maximised.
 */
#include "masterdata/windows/PartyWindows.h"

#include "masterdata/windows/CustomerForm.h"
#include "masterdata/windows/LocationForm.h"
#include "masterdata/windows/SalesmanForm.h"
#include "masterdata/windows/SupplierForm.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {
template <typename Window> void registerModal(const QString &windowClass, bool maximised)
{
    // The window lives on the stack only for the exec() call. The third argument the registry
    // passes is ignored.
    registerWindow(windowClass, [maximised](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        // Maximising is added to the current window state instead of replacing it.
        if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
} // namespace

void registerMasterdataPartyWindows()
{
    registerModal<masterdata::CustomerForm>(QStringLiteral("Tfrm_khzl"), true);
    registerModal<masterdata::SupplierForm>(QStringLiteral("Tfrm_prvice"), true);
    registerModal<masterdata::LocationForm>(QStringLiteral("Tfrm_hwxx_info"), true);
    registerModal<masterdata::SalesmanForm>(QStringLiteral("Tfrm_ywy_info"), true);
}
