#include "masterdata/windows/PartyWindows.h"

#include "masterdata/windows/hwxx_info_frm.h"
#include "masterdata/windows/khzl_frm.h"
#include "masterdata/windows/prvice_frm.h"
#include "masterdata/windows/ywy_info_frm.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {
template <typename Window> void registerModal(const QString &windowClass, bool maximised)
{
    registerWindow(windowClass, [maximised](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
} // namespace

void registerMasterdataPartyWindows()
{
    registerModal<Tfrm_khzl>(QStringLiteral("Tfrm_khzl"), true);
    registerModal<Tfrm_prvice>(QStringLiteral("Tfrm_prvice"), true);
    registerModal<Tfrm_hwxx_info>(QStringLiteral("Tfrm_hwxx_info"), true);
    registerModal<Tfrm_ywy_info>(QStringLiteral("Tfrm_ywy_info"), true);
}
