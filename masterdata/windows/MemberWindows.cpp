#include "masterdata/windows/MemberWindows.h"

#include "foundation/windows/main/WindowRegistry.h"
#include "masterdata/windows/hyxx_frm.h"
#include "masterdata/windows/jf_set_frm.h"

void registerMasterdataMemberWindows()
{
    registerWindow(QStringLiteral("Tfrm_hyxx"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::Tfrm_hyxx window(data, parent);
        window.exec();
    });
    registerWindow(QStringLiteral("Tfrm_jf_set"), [](QWidget *parent, Tdata &data, const QString &) {
        masterdata::Tfrm_jf_set window(data, parent);
        window.exec();
    });
}
