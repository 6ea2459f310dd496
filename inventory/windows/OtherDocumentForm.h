#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QComboBox;
class QFrame;

namespace inventory {

// What the other issue and the other receipt add to the shared entry window: no party boxes, the 摘要 box
// (kept for the next new document), the tip strip behind the help button, the detail print on the kind's
// template and its design menu.
class OtherDocumentForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    // ▲ 设计打印报表: the designer on the kind's template with the shown document's rows.
    void designReport();

  protected:
    OtherDocumentForm(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions,
                      DocumentLineServices services, EntryTexts texts, const QString &summaryCaption,
                      const QStringList &summaryItems, QWidget *parent);
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void printDocument() override;
    void fillLocations();
    void buildMenu();

    QComboBox *m_summaryBox; // ComboBox4
    QFrame *m_tips;          // Panel11
};

} // namespace inventory
