/*
 * Registers four window entries with the main window's registry: the stocktake sheet, the transfer
 * sheet, and a browse-only look-up for each. Each callback builds a DocumentEngine on the given
 * Tdata and wraps it as its window needs: StocktakeActions for stocktakes, the engine itself for
 * transfers. It then runs the window modally. The engine and actions live on the callback's stack,
 * so they last exactly as long as that window's exec.
 */
#include "inventory/windows/StockDocumentWindows.h"

#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/windows/StockTransferForm.h"
#include "inventory/windows/StockTransferLookup.h"
#include "inventory/windows/StocktakeForm.h"
#include "inventory/windows/StocktakeLookup.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {
// Adds the maximized flag to the current state instead of replacing it, then blocks in exec until
// the window closes.
template <typename Window> void showMaximized(Window &window)
{
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}
} // namespace

void registerStockDocumentWindows()
{
    // the main window has checked each entry's right (库存盘点调整, 库存调拨)
    registerWindow(QStringLiteral("Tfrm_kcpd_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        inventory::StocktakeActions sheets(data, engine);
        inventory::StocktakeForm window(data, sheets, parent);
        showMaximized(window);
    });
    registerWindow(QStringLiteral("Tfrm_kcpd_modi_loc"), [](QWidget *parent, Tdata &data, const QString &) {
        // browse and print only: there is no sheet window to hand over to
        inventory::DocumentEngine engine(data);
        inventory::StocktakeActions sheets(data, engine);
        inventory::StocktakeLookup lookup(data, sheets, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        // Queried once before exec so the look-up opens with its list already filled.
        lookup.queryClicked();
        lookup.exec();
    });
    registerWindow(QStringLiteral("Tfrm_kcdb"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        inventory::StockTransferForm window(data, engine, parent);
        showMaximized(window);
    });
    registerWindow(QStringLiteral("Tfrm_kcdb_loc"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        inventory::StockTransferLookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.queryClicked();
        lookup.exec();
    });
}
