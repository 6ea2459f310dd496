#include "sales/windows/SalesWindows.h"

#include "sales/windows/locate_sell_frm.h"
#include "sales/windows/sell_frm.h"

#include "inventory/logic/DocumentEngine.h"

#include "foundation/windows/WindowRegistry.h"

void registerSalesWindows()
{
    // the main window has checked the entry's right (出货单开票)
    registerWindow(QStringLiteral("Tfrm_sell"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        Tfrm_sell window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_locate_sell"), [](QWidget *parent, Tdata &data, const QString &) {
        // browse and print only: there is no sales window to hand a document over to
        inventory::DocumentEngine engine(data);
        Tfrm_locate_sell lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.setWindowState(lookup.windowState() | Qt::WindowMaximized);
        lookup.BitBtn1Click();
        lookup.exec();
    });
}
