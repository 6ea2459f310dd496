/*
 * Maps the member window and the points gift list class names to factories that build each one on
 * the stack, run it as a modal dialog and drop it when exec returns.
 */
#include "masterdata/windows/MemberWindows.h"

#include "foundation/windows/main/WindowRegistry.h"
#include "masterdata/windows/MemberForm.h"
#include "masterdata/windows/PointsGiftListForm.h"

void registerMasterdataMemberWindows()
{
    registerWindow(QStringLiteral("Tfrm_hyxx"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::MemberForm window(data, parent);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_jf_set"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::PointsGiftListForm window(data, parent);
        window.exec();
    });
}
