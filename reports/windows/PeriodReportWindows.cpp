#include "reports/windows/PeriodReportWindows.h"

#include "reports/windows/OrderReportForm.h"
#include "reports/windows/SummaryReportForm.h"
#include "reports/windows/jgsh_frm.h"
#include "reports/windows/jxchz_frm.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {

template <typename Window> void registerModal(const QString &windowClass)
{
    // the main window has checked the entry's right
    registerWindow(windowClass, [](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        window.exec();
    });
}

} // namespace

void registerPeriodReportWindows()
{
    registerModal<Tfrm_report_cgddgl>(QStringLiteral("Tfrm_report_cgddgl"));
    registerModal<Tfrm_report_selldd>(QStringLiteral("Tfrm_report_selldd"));
    registerModal<Tfrm_jxchz>(QStringLiteral("Tfrm_jxchz"));
    registerModal<Tjgsh_frm>(QStringLiteral("Tjgsh_frm"));
    registerModal<Tfrm_report_cgjh>(QStringLiteral("Tfrm_report_cgjh"));
    registerModal<Tfrm_report_sellmx>(QStringLiteral("Tfrm_report_sellmx"));
}
