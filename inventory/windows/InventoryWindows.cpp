#include "inventory/windows/InventoryWindows.h"

#include "inventory/logic/DocumentEngine.h"
#include "inventory/windows/khth_loc_frm.h"
#include "inventory/windows/other_input_frm.h"
#include "inventory/windows/other_input_loca_frm.h"
#include "inventory/windows/other_out_sell_frm.h"

#include "foundation/windows/WindowRegistry.h"

namespace {
template <typename Window> void registerEntry(const QString &name)
{
    // the main window has checked the entry's right
    registerWindow(name, [](QWidget *parent, Tdata &data, const QString &) {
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
        Lookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.setWindowState(lookup.windowState() | Qt::WindowMaximized);
        lookup.BitBtn1Click();
        lookup.exec();
    });
}
} // namespace

void registerInventoryWindows()
{
    registerEntry<Tfrm_other_out_sell>(QStringLiteral("Tfrm_other_out_sell"));
    registerEntry<Tfrm_other_input>(QStringLiteral("Tfrm_other_input"));
    registerBrowseLookup<Tfrm_khth_loc>(QStringLiteral("Tfrm_khth_loc"));
    registerBrowseLookup<Tfrm_other_input_loca>(QStringLiteral("Tfrm_other_input_loca"));
}
