#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/main/ApplicationStart.h"
#include "foundation/windows/main/ScreenFit.h"
#include "inventory/logic/DemoDocuments.h"
#include "till/windows/TillProgram.h"

#include <QApplication>

// The till: no single-instance guard; the account-set chooser, then the till screen, whose closing ends it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installChineseQtTexts();
    keepFileDialogsOffFileContents();
    keepWindowsOnScreen(); // no window opens larger than the screen or past its edge
    // The application's title; window captions and message titles stay as each window sets them.
    QApplication::setApplicationName(QStringLiteral("Qorvel.前台收银"));

    Tdata data;
    AccountSetRegistry registry(ProgramFolder());
    registry.setDemoApproval(inventory::approveDemoDocuments); // a demo set made on a server
    TillProgram till(data, registry);
    QObject::connect(&till, &TillProgram::finished, &app, &QApplication::quit);
    till.start();
    const int code = app.exec();
    data.close();
    return code;
}
