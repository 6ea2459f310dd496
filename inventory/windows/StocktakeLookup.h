#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace inventory {

// 库存盘点单据查询: the sheets of a date range (approved ones painted), their lines, the print, and the
// hand-over to the stocktaking window; the 审核/反审核 toggle follows the row clicked.
// Form: Tfrm_kcpd_modi_loc
class StocktakeLookup : public TDocumentLookupForm {
    Q_OBJECT
  public:
    StocktakeLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                    QWidget *parent = nullptr);

  protected:
    void printDetail(const QString &number) override;
};

} // namespace inventory
