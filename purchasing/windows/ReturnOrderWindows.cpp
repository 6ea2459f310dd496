/*
 * Registers the return window, the return lookup and the two purchase order windows under their
 * class names. The first three run modally with their engine on the opener's stack, so the engine
 * lives exactly as long as the window. The menu order window is modeless and keeps heap-allocated
 * actions until it is destroyed.
 */
#include "purchasing/windows/ReturnOrderWindows.h"

#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseOrderMenuForm.h"
#include "purchasing/windows/PurchaseReturnForm.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/SingleModelessWindow.h"
#include "foundation/windows/main/WindowRegistry.h"

void registerReturnAndOrderWindows()
{
    // the main window has checked each entry's right (采购退货开票, 进货订单开票)
    registerWindow(QStringLiteral("Tfrm_return_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        purchasing::PurchaseReturnForm window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_locate_retrn_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        // from the main window the lookup only browses and prints
        inventory::DocumentEngine engine(data);
        // No entry window is given, so the lookup has nowhere to hand a return over to.
        purchasing::PurchaseReturnLookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.queryClicked();
        lookup.exec();
    });
    registerWindow(QStringLiteral("Tcgdd_frm"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        // The order actions take the engine by reference, so the engine is declared first and is
        // destroyed after them.
        inventory::OrderDocumentActions orders(data, engine);
        purchasing::PurchaseOrderForm window(data, orders, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_cggl_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        showSingleModelessWindow(QStringLiteral("Tfrm_cggl_modi"), mainWindowFlags().PurchaseOrderFormOpen,
                                 [parent, &data]() -> QWidget * {
                                     // the modeless window outlives this opener: its actions live as long as it
                                     auto *engine = new inventory::DocumentEngine(data);
                                     auto *orders = new inventory::OrderDocumentActions(data, *engine);
                                     auto *window = new purchasing::PurchaseOrderMenuForm(data, *orders, parent);
                                     QObject::connect(window, &QObject::destroyed, [engine, orders] {
                                         // The actions are deleted before the engine they refer
                                         // to.
                                         delete orders;
                                         delete engine;
                                     });
                                     return window;
                                 });
    });
}
