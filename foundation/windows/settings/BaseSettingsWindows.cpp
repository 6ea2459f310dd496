/*
 * Binds each form name to a handler that opens the matching settings, viewer, tutorial or about
 * dialog, then installs the hint balloon once all bindings are made. Every handler builds its
 * dialog through showModal, so the dialog runs modally and is destroyed as soon as the user closes
 * it. Only Tfrm_jczlsz uses the text argument; the others ignore it, and the tutorial and about
 * dialogs also ignore the data.
 */
#include "foundation/windows/settings/BaseSettingsWindows.h"

#include "foundation/windows/accountsets/SystemInitDialog.h"
#include "foundation/windows/main/AboutDialog.h"
#include "foundation/windows/main/HintBalloon.h"
#include "foundation/windows/main/TutorialDialog.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperationLogForm.h"
#include "foundation/windows/operators/ShiftHandoverForm.h"
#include "foundation/windows/settings/BaseSettingsForm.h"
#include "foundation/windows/settings/CompanyInfoDialog.h"
#include "foundation/windows/settings/DefaultSettingsDialog.h"
#include "foundation/windows/settings/SalesSiteForm.h"

namespace {
// Modal, freed on close.
template <typename Window, typename... Args> void showModal(Args &&...args)
{
    // The window lives on the stack: exec blocks until it closes, and the destructor frees it and
    // its child widgets when this function returns.
    Window window(std::forward<Args>(args)...);
    window.exec();
}
} // namespace

void registerBaseSettingsWindows()
{
    // the argument is the page to show, "0" to "6"
    registerWindow(QStringLiteral("Tfrm_jczlsz"), [](QWidget *parent, Tdata &data, const QString &page) {
        // QString::toInt yields 0 for text that is not a number, so a missing or bad argument
        // opens the first page.
        showModal<foundation::BaseSettingsForm>(data, page.toInt(), parent);
    });
    registerWindow(QStringLiteral("Tfrm_Default"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::DefaultSettingsDialog>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_reprot"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::CompanyInfoDialog>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_syscsh"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::SystemInitDialog>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_option_system_rz"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::OperationLogForm>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_sell_node"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::SalesSiteForm>(data, parent);
    });
    registerWindow(QStringLiteral("Tfrm_jjb"), [](QWidget *parent, Tdata &data, const QString &) {
        showModal<foundation::ShiftHandoverForm>(data, parent);
    });
    registerWindow(QStringLiteral("Tjc_login_frm"),
                   [](QWidget *parent, Tdata &, const QString &) { showModal<foundation::TutorialDialog>(parent); });
    registerWindow(QStringLiteral("Tfrm_About"),
                   [](QWidget *parent, Tdata &, const QString &) { showModal<foundation::AboutDialog>(parent); });
    foundation::HintBalloon::install();
}
