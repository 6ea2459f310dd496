#include "finance/windows/FinanceWindows.h"

#include "finance/windows/bank_access_frm.h"
#include "finance/windows/bank_xjl_frm.h"
#include "finance/windows/other_loc_frm.h"
#include "finance/windows/other_money_frm.h"

#include "foundation/windows/WindowRegistry.h"

namespace {
// Modal and maximised, freed on close; the main window has checked the right and written any log row.
template <typename Window> void registerMaximised(const QString &windowClass)
{
    registerWindow(windowClass, [](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
} // namespace

void registerFinanceWindows()
{
    registerMaximised<Tfrm_bank_access>(QStringLiteral("Tfrm_bank_access"));
    registerMaximised<Tfrm_bank_xjl>(QStringLiteral("Tfrm_bank_xjl"));
    registerMaximised<Tfrm_other_money_input>(QStringLiteral("Tfrm_other_money_input"));
    registerMaximised<Tfrm_other_money_out>(QStringLiteral("Tfrm_other_money_out"));
    registerMaximised<Tfrm_other_input_loc>(QStringLiteral("Tfrm_other_input_loc"));
    registerMaximised<Tfrm_other_out_loc>(QStringLiteral("Tfrm_other_out_loc"));
}
