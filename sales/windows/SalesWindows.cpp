/*
 * Registers the openers of the sales windows by form name. Modal windows get an engine on the
 * stack that lives only while `exec` runs. Lookups open in browse mode with no entry window and
 * run their query before showing. The customer-order menu is modeless, so its engine and actions
 * are created on the heap and freed when the window is destroyed.
 */
#include "sales/windows/SalesWindows.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/CustomerReturnLookup.h"
#include "sales/windows/LendingForm.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/SingleModelessWindow.h"
#include "foundation/windows/main/WindowRegistry.h"

void registerSalesWindows()
{
    // the main window has checked the entry's right (出货单开票)
    registerWindow(QStringLiteral("Tfrm_sell"), [](QWidget *parent, Tdata &data, const QString &) {
        // The engine is declared before the window, so it outlives it; the window holds a
        // reference to it.
        inventory::DocumentEngine engine(data);
        sales::SaleForm window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_locate_sell"), [](QWidget *parent, Tdata &data, const QString &) {
        // browse and print only: there is no sales window to hand a document over to
        inventory::DocumentEngine engine(data);
        sales::SaleLookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        // The query runs before `exec`, so the list is already filled when it appears.
        lookup.queryClicked();
        lookup.exec();
    });
    registerWindow(QStringLiteral("Tfrm_xsdjgl_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        // The flag and name are passed along with a factory that builds the window.
        showSingleModelessWindow(QStringLiteral("Tfrm_xsdjgl_modi"), mainWindowFlags().CustomerOrderFormOpen,
                                 [parent, &data]() -> QWidget * {
                                     // the modeless window outlives this opener: its actions live as long as it
                                     auto *engine = new inventory::DocumentEngine(data);
                                     auto *orders = new inventory::OrderDocumentActions(data, *engine);
                                     auto *window = new sales::CustomerOrderMenuForm(data, *orders, parent);
                                     // The actions are deleted before the engine because they were
                                     // built on a reference to it.
                                     QObject::connect(window, &QObject::destroyed, [engine, orders] {
                                         delete orders;
                                         delete engine;
                                     });
                                     return window;
                                 });
    });
    registerWindow(QStringLiteral("Tfrm_spjcgh_new"), [](QWidget *parent, Tdata &data, const QString &) {
        // modal, unlike the order window it derives from; the main window has checked 借还货管理
        inventory::DocumentEngine engine(data);
        sales::LendingForm window(data, engine, parent);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_xsdd"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        // Declared after the engine, the actions are destroyed before it.
        inventory::OrderDocumentActions orders(data, engine);
        sales::CustomerOrderForm window(data, orders, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_xsthgl_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        sales::CustomerReturnForm window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_xsthgl_modi_loc"), [](QWidget *parent, Tdata &data, const QString &) {
        // browse and print only: there is no return window to hand a document over to
        inventory::DocumentEngine engine(data);
        // No entry window is passed, matching browse mode.
        sales::CustomerReturnLookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.queryClicked();
        lookup.exec();
    });
}
