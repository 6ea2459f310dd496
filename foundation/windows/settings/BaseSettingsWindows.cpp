#include "foundation/windows/settings/BaseSettingsWindows.h"

#include "foundation/windows/accountsets/syscsh_frm.h"
#include "foundation/windows/main/About_frm.h"
#include "foundation/windows/main/KobaltHint.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/main/frm_login.h"
#include "foundation/windows/operators/jjb_frm.h"
#include "foundation/windows/operators/option_system_rz_frm.h"
#include "foundation/windows/settings/Default_frm.h"
#include "foundation/windows/settings/jczlsz_frm.h"
#include "foundation/windows/settings/reprot_frm.h"
#include "foundation/windows/settings/sell_node_frm.h"

namespace {
// Modal, freed on close.
template <typename Window, typename... Args> void showModal(Args &&...args)
{
    Window window(std::forward<Args>(args)...);
    window.exec();
}
} // namespace

void registerBaseSettingsWindows()
{
    // the argument is the page to show, "0" to "6"
    registerWindow(QStringLiteral("Tfrm_jczlsz"), [](QWidget *parent, Tdata &data, const QString &page) {
        showModal<Tfrm_jczlsz>(data, page.toInt(), parent);
    });
    registerWindow(QStringLiteral("Tfrm_Default"),
                   [](QWidget *parent, Tdata &data, const QString &) { showModal<Tfrm_Default>(data, parent); });
    registerWindow(QStringLiteral("Tfrm_reprot"),
                   [](QWidget *parent, Tdata &data, const QString &) { showModal<Tfrm_reprot>(data, parent); });
    registerWindow(QStringLiteral("Tfrm_syscsh"),
                   [](QWidget *parent, Tdata &data, const QString &) { showModal<Tfrm_syscsh>(data, parent); });
    registerWindow(QStringLiteral("Tfrm_option_system_rz"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<Tfrm_option_system_rz>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_sell_node"),
                   [](QWidget *parent, Tdata &data, const QString &) { showModal<Tfrm_sell_node>(data, parent); });
    registerWindow(QStringLiteral("Tfrm_jjb"),
                   [](QWidget *parent, Tdata &data, const QString &) { showModal<Tfrm_jjb>(data, parent); });
    registerWindow(QStringLiteral("Tjc_login_frm"),
                   [](QWidget *parent, Tdata &, const QString &) { showModal<Tjc_login_frm>(parent); });
    registerWindow(QStringLiteral("Tfrm_About"),
                   [](QWidget *parent, Tdata &, const QString &) { showModal<Tfrm_About>(parent); });
    THintWin::install();
}
