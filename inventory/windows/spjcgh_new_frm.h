#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"

class QCheckBox;
class QComboBox;

// 商品借出归还管理: goods lent to a borrower (借货人表) and their return, one document per loan: saved as
// "借出" while the goods are out, switched to "归还", saved and approved to close it. Nothing moves stock or
// money. Choosing a borrower with outstanding loans offers to page through just those.
class Tfrm_spjcgh_new : public TDocumentEntryForm {
    Q_OBJECT
  public:
    Tfrm_spjcgh_new(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // Enter in 借货人名 (Edit3): none, one or a list of borrowers.
    void chooseBorrower();
    // 欠货提示: the borrower's open loans, and the offer to page through them.
    void remindOwedGoods(const QString &code);
    // 增加借货人 (SBO4BC_a1).
    void addBorrower();

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override {}
    void openLookup() override;
    void printDocument() override;
    Result<QStringList> pagingNumbers() override;

  private:
    void takeBorrower(const QString &code, const QString &name, bool remind);

    QComboBox *m_summaryBox; // ComboBox6 备注
    QCheckBox *m_owedHint;   // CheckBox1 欠货提示
    QString m_owedBorrower;  // the borrower whose open loans the paging walks, "" for all unapproved
};
