#include "purchasing/windows/PurchaseOrderMenuLookup.h"

namespace purchasing {

PurchaseOrderMenuLookup::PurchaseOrderMenuLookup(Tdata &data, DocumentActions &actions, TDocumentEntryForm *entry,
                                                 QWidget *parent)
    : PurchaseOrderLookup(data, actions, Mode::Full, entry, parent, TDocumentKind::dkPurchaseOrderMenu)
{
    setObjectName(QStringLiteral("frm_cggl_locate_modi"));
    openNormalSize();
    // 修改 shows the order in the menu window, which starts a change with its own 修改单据
    handOverWithoutChange();
}

} // namespace purchasing
