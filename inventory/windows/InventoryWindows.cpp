/*
 * Registers the inventory windows with the main window's registry under their class names. Each
 * builder runs its window modally on the given Tdata and ignores the third string argument. Entry
 * windows and lookups get a DocumentEngine that lives only for that run.
 */
#include "inventory/windows/InventoryWindows.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/windows/BorrowerListForm.h"
#include "inventory/windows/OtherDocumentLookup.h"
#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"
#include "inventory/windows/StockAdjustmentForm.h"
#include "inventory/windows/StockAlertForm.h"
#include "inventory/windows/StockQueryForm.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {
template <typename Window> void registerEntry(const QString &name)
{
    // the main window has checked the entry's right
    registerWindow(name, [](QWidget *parent, Tdata &data, const QString &) {
        // The engine lives on this stack frame and outlives the window, which keeps it as its
        // document actions until exec returns.
        inventory::DocumentEngine engine(data);
        Window window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
template <typename Lookup> void registerBrowseLookup(const QString &name)
{
    // from the main window a lookup only browses and prints
    registerWindow(name, [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        // A browse lookup has no entry window to fill (nullptr), and it runs its query before
        // showing, so the list opens already filled.
        Lookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.queryClicked();
        lookup.exec();
    });
}
// Plain dialogs take only data and parent; maximised is set per name at registration.
template <typename Window> void registerDialog(const QString &name, bool maximised)
{
    registerWindow(name, [maximised](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
} // namespace

void registerInventoryWindows()
{
    // Each string is the class name the main window asks for when opening that window.
    registerEntry<inventory::OtherStockOutForm>(QStringLiteral("Tfrm_other_out_sell"));
    registerEntry<inventory::OtherStockInForm>(QStringLiteral("Tfrm_other_input"));
    registerBrowseLookup<inventory::OtherStockOutLookup>(QStringLiteral("Tfrm_khth_loc"));
    registerBrowseLookup<inventory::OtherStockInLookup>(QStringLiteral("Tfrm_other_input_loca"));
    registerDialog<inventory::StockAlertForm>(QStringLiteral("Tfrm_kcbj"), false);
    registerDialog<inventory::ExpiryAlertForm>(QStringLiteral("Tfrm_bsqshow"), true);
    registerDialog<inventory::StockQueryScopeDialog>(QStringLiteral("Tfrm_kcloc_chose"), false);
    registerDialog<inventory::StockAdjustmentLocationDialog>(QStringLiteral("Tfrm_kctz_chick_chose"), false);
    // opened by the lending window's 增加借货人 after its right (增加借货人信息)
    registerDialog<inventory::BorrowerListForm>(QStringLiteral("Tfrm_jhrzlgl"), false);
}
