/*
 * Starts the backup program: after the Chinese Qt texts, file-dialog and screen-fit settings and
 * the title, it shows the backup main window over the program folder's account-set registry and
 * runs until the event loop ends.
 */
#include "backup/windows/MainWindow.h"
#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/main/ApplicationStart.h"
#include "foundation/windows/main/ScreenFit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installChineseQtTexts();
    keepFileDialogsOffFileContents();
    keepWindowsOnScreen(); // no window opens larger than the screen or past its edge
    setProgramTitle(QStringLiteral("Qorvel进销存数据备份"));
    AccountSetRegistry registry(ProgramFolder());
    backup::MainWindow window(registry);
    window.show();
    return app.exec();
}
