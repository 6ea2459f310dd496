/*
 * Registers two window names with factories that build the dialog on the stack and run it modally;
 * the string argument each factory receives is ignored.
 */
#include "foundation/windows/FoundationWindows.h"

#include "foundation/windows/UserAdd_Frm.h"
#include "foundation/windows/WindowRegistry.h"
#include "foundation/windows/modify_password_frm.h"

void registerFoundationWindows()
{
    registerWindow(QStringLiteral("TFrm_UserAdd"), [](QWidget *parent, Tdata &data, const QString &) {
        TFrm_UserAdd window(data, parent);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_modify_password"), [](QWidget *parent, Tdata &data, const QString &) {
        Tfrm_modify_password window(data, parent);
        window.exec();
    });
}
