/*
 * Registers two window names with the registry. Each factory builds its dialog on the stack with
 * the given parent and data and runs it modal, ignoring the string argument; the product list
 * opens maximized.
 */
#include "masterdata/windows/ProductWindows.h"

#include "masterdata/windows/CategoryEditorForm.h"
#include "masterdata/windows/ProductListForm.h"

#include "foundation/windows/main/WindowRegistry.h"

void registerMasterdataProductWindows()
{
    registerWindow(QStringLiteral("Tfrm_spzl"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::ProductListForm list(data, parent);
        list.setWindowState(list.windowState() | Qt::WindowMaximized);
        list.exec();
    });
    registerWindow(QStringLiteral("Tfrm_splebei_new"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::CategoryEditorForm editor(data, parent);
        editor.exec();
    });
}
