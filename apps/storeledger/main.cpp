#include "finance/windows/FinanceWindows.h"
#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/desktop/TerminationSignal.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/ApplicationStart.h"
#include "foundation/windows/main/FoundationWindows.h"
#include "foundation/windows/main/MainController.h"
#include "foundation/windows/main/ScreenFit.h"
#include "foundation/windows/main/SingleInstance.h"
#include "foundation/windows/settings/BaseSettingsWindows.h"
#include "inventory/logic/DemoDocuments.h"
#include "inventory/windows/InventoryWindows.h"
#include "inventory/windows/StockDocumentWindows.h"
#include "masterdata/windows/ImportWindows.h"
#include "masterdata/windows/MemberWindows.h"
#include "masterdata/windows/PartyWindows.h"
#include "masterdata/windows/ProductWindows.h"
#include "purchasing/windows/PurchasingWindows.h"
#include "reports/windows/PeriodReportWindows.h"
#include "reports/windows/ReportWindows.h"
#include "sales/windows/SalesWindows.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installChineseQtTexts();
    keepFileDialogsOffFileContents();
    setProgramTitle(QStringLiteral("Qorvel进销存"));
    keepWindowsOnScreen();        // no window opens larger than the screen or past its edge
    quitOnTerminationSignal(app); // the backup program asks a running back office to end with SIGTERM
    SingleInstance instance(QStringLiteral("Storeledger"));
    if (!instance.tryAcquire()) {
        prompts().warning(warningTitle(), QStringLiteral("警告！！！Windows系统检测到Qorvel已经运行!"));
        return 0;
    }
    registerFoundationWindows();
    registerBaseSettingsWindows();
    registerMasterdataProductWindows();
    registerMasterdataPartyWindows();
    registerMasterdataImportWindows();
    registerMasterdataMemberWindows();
    registerFinanceWindows();
    registerPurchasingWindows();
    registerSalesWindows();
    registerPeriodReportWindows();
    registerInventoryWindows();
    registerReportsWindows();
    registerStockDocumentWindows();

    Tdata data;
    AccountSetRegistry registry(ProgramFolder());
    registry.setDemoApproval(inventory::approveDemoDocuments); // a demo set made on a server
    foundation::AccountSetPicker chooser(registry, data);
    std::unique_ptr<MainController> controller; // made once a set is open: the login reads its operators
    QObject::connect(&instance, &SingleInstance::raiseRequested, &chooser, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });
    // From here on the controller decides when the program ends: a hidden login or main window is no
    // reason to quit, and every path ends with a visible window or finished().
    QObject::connect(&chooser, &foundation::AccountSetPicker::accountSetOpened, &app, [&app, &data, &controller] {
        app.setQuitOnLastWindowClosed(false);
        controller = std::make_unique<MainController>(data, foundation::LoginDialog::Options{});
        QObject::connect(controller.get(), &MainController::finished, &app, &QApplication::quit);
        controller->start();
    });
    chooser.show();
    const int code = app.exec();
    controller.reset();
    data.close();
    return code;
}
