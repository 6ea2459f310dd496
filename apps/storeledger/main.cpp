#include "foundation/logic/AccountSetRegistry.h"
#include "foundation/logic/AccountSetState.h"
#include "foundation/logic/Tdata.h"
#include "foundation/windows/Prompts.h"
#include "foundation/windows/SingleInstance.h"
#include "foundation/windows/ztao_frm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SingleInstance instance(QStringLiteral("Storeledger"));
    if (!instance.tryAcquire()) {
        prompts().warning(warningTitle(), QStringLiteral("警告！！！Windows系统检测到Qorvel已经运行!"));
        return 0;
    }
    QApplication::setApplicationDisplayName(QStringLiteral("Qorvel进销存"));

    Tdata data;
    AccountSetRegistry registry(ProgramFolder());
    Tztao_frm chooser(registry, data);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &chooser, [&chooser] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });
    QObject::connect(&chooser, &Tztao_frm::accountSetOpened, &app, [] {
        prompts().information(promptTitle(), QStringLiteral("账套已打开: %1").arg(openAccountSet().AccountSetName));
        QApplication::quit();
    });
    chooser.show();
    return app.exec();
}
