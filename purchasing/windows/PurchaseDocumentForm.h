#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

// What the purchase entry windows (receipt, return and both order windows) add to the shared entry window: the
// supplier's product and party look-ups, the 摘要 box under the window's own caption with its items and
// 附加说明 beside it (both disabled until editing), shown, read and, on 新增, 附加说明 cleared while 摘要 stays.
class PurchaseDocumentForm : public TDocumentEntryForm {
    Q_OBJECT
  protected:
    PurchaseDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions, EntryTexts texts,
                         const QString &summaryCaption, const QStringList &summaryItems, QWidget *parent);
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    // Reads the price format and fills the lines' locations (the kind's default chosen) and the account list
    // (none chosen).
    void fillLists();

    QComboBox *m_summaryBox; // ComboBox4: 摘要 (the return's 退货性质)
    QLineEdit *m_noteBox;    // Edit14 附加说明
};

} // namespace purchasing
