#include "foundation/windows/main/FoundationWindows.h"

#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/UserAdd_Frm.h"
#include "foundation/windows/operators/modify_password_frm.h"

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
