/*
 * Registers two operator windows by class name, each with a factory that opens it as a modal
 * dialog on the given parent; both factories ignore the third argument.
 */
#include "foundation/windows/main/FoundationWindows.h"

#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorRightsForm.h"
#include "foundation/windows/operators/PasswordChangeDialog.h"

void registerFoundationWindows()
{
    registerWindow(QStringLiteral("TFrm_UserAdd"), [](QWidget *parent, Tdata &data, const QString &) {
        foundation::OperatorRightsForm window(data, parent);
        // exec blocks until the window closes, and the window is destroyed when the factory
        // returns.
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_modify_password"), [](QWidget *parent, Tdata &data, const QString &) {
        foundation::PasswordChangeDialog window(data, parent);
        window.exec();
    });
}
