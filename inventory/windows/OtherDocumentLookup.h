#pragma once

#include "foundation/windows/documents/TDocumentLookupForm.h"

namespace inventory {

// The lookups of other issues and receipts: the shared lookup without statement print, party picker, copy
// or whole return; the detail print on the entry window's template.
class OtherDocumentLookup : public TDocumentLookupForm {
    Q_OBJECT
  protected:
    OtherDocumentLookup(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions, LookupTexts texts,
                        Mode mode, TDocumentEntryForm *entry, QWidget *parent, bool headRemark);
    void printDetail(const QString &number) override;

  private:
    bool m_headRemark; // the detail print shows the head's 备注, not the line's
};

// 其它出库(报损)单据查询: the detail print shows the head's 备注.
// Form: Tfrm_khth_loc
class OtherStockOutLookup : public OtherDocumentLookup {
    Q_OBJECT
  public:
    OtherStockOutLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                        QWidget *parent = nullptr);
};

// 其它入库(报溢)查询.
// Form: Tfrm_other_input_loca
class OtherStockInLookup : public OtherDocumentLookup {
    Q_OBJECT
  public:
    OtherStockInLookup(Tdata &data, DocumentActions &actions, Mode mode, TDocumentEntryForm *entry,
                       QWidget *parent = nullptr);
};

} // namespace inventory
