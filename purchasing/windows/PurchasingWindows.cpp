#include "purchasing/windows/PurchasingWindows.h"

#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/ReturnOrderWindows.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/windows/main/MainEntries.h"
#include "foundation/windows/main/WindowRegistry.h"

void registerPurchasingWindows()
{
    // the main window has checked the entry's right (采购进货开票)
    registerWindow(QStringLiteral("Tfrm_input_modi"), [](QWidget *parent, Tdata &data, const QString &) {
        inventory::DocumentEngine engine(data);
        purchasing::PurchaseReceiptForm window(data, engine, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_locate_modi_input"), [](QWidget *parent, Tdata &data, const QString &) {
        // from the main window the lookup only browses and prints: there is no entry window to hand over to
        inventory::DocumentEngine engine(data);
        purchasing::PurchaseReceiptLookup lookup(data, engine, TDocumentLookupForm::Mode::Browse, nullptr, parent);
        lookup.queryClicked();
        lookup.exec();
    });
    registerReturnAndOrderWindows();
}
