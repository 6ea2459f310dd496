#include "purchasing/windows/cggl_locate_modi_frm.h"

Tfrm_cggl_locate_modi::Tfrm_cggl_locate_modi(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                                             QWidget *parent)
    : Tloc_cgdd_frm(data, actions, Mode::Full, entry, parent, TDocumentKind::dkPurchaseOrderMenu)
{
    setObjectName(QStringLiteral("frm_cggl_locate_modi"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(1000, 600);
    // 修改 shows the order in the menu window, which starts a change with its own 修改单据
    handOverWithoutChange();
}
