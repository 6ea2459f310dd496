/*
 * Maps six window class names to factories that each build one report dialog on the caller's data
 * and parent and run it modally. The factory ignores its string argument, and the dialog lives on
 * the factory's stack, so it is destroyed as soon as exec() returns.
 */
#include "reports/windows/PeriodReportWindows.h"

#include "reports/windows/MovementSummaryForm.h"
#include "reports/windows/OrderReportForm.h"
#include "reports/windows/PriceCheckForm.h"
#include "reports/windows/SummaryReportForm.h"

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
    registerModal<reports::PurchaseOrderReportForm>(QStringLiteral("Tfrm_report_cgddgl"));
    registerModal<reports::SalesOrderReportForm>(QStringLiteral("Tfrm_report_selldd"));
    registerModal<reports::MovementSummaryForm>(QStringLiteral("Tfrm_jxchz"));
    registerModal<reports::PriceCheckForm>(QStringLiteral("Tjgsh_frm"));
    registerModal<reports::PurchaseSummaryReportForm>(QStringLiteral("Tfrm_report_cgjh"));
    registerModal<reports::SalesSummaryReportForm>(QStringLiteral("Tfrm_report_sellmx"));
}
