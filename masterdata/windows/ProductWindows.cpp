#include "masterdata/windows/ProductWindows.h"

#include "masterdata/windows/splebei_new_frm.h"
#include "masterdata/windows/spzl_frm.h"

#include "foundation/windows/main/WindowRegistry.h"

void registerMasterdataProductWindows()
{
    registerWindow(QStringLiteral("Tfrm_spzl"), [](QWidget *parent, Tdata &data, const QString &) {
        Tfrm_spzl list(data, parent);
        list.setWindowState(list.windowState() | Qt::WindowMaximized);
        list.exec();
    });
    registerWindow(QStringLiteral("Tfrm_splebei_new"), [](QWidget *parent, Tdata &data, const QString &) {
        Tfrm_splebei_new editor(data, parent);
        editor.exec();
    });
}
