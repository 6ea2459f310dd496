#pragma once

#include "sales/windows/CustomerOrderMenuForm.h"

class QCheckBox;
class QComboBox;

namespace sales {

// 商品借出归还管理: goods lent to a borrower (借货人表) and their return, one document per loan: saved as
// "借出" while the goods are out, switched to "归还", saved and approved to close it. Nothing moves stock or
// money. The menu order window's shape, modal, with these differences: 发票号 shown, 管理性质, 归还日期 (kept for
// the next document) and 备注 in the head, the borrower in place of the customer with the offer to page through
// a borrower's outstanding loans, every line at the product's 售价, its own lookup and print, no design entry.
// Form: Tfrm_spjcgh_new
class LendingForm : public CustomerOrderMenuForm {
    Q_OBJECT
  public:
    LendingForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    // Enter in 借货人名 (Edit3): none, one or a list of borrowers.
    void chooseBorrower();
    // 欠货提示: the borrower's open loans, and the offer to page through them.
    void remindOwedGoods(const QString &code);
    // 增加借货人 (SBO4BC_a1).
    void addBorrower();

  protected:
    // a borrower is no customer: no price kind, no last prices, no account
    void takeParty(const QString &) override {}
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void printDocument() override;
    Result<QStringList> pagingNumbers() override;
    std::optional<GridParty> partyNamed(const QString &name) override;
    // 借货人编号 takes Enter and "$" while editing (read-only, but not disabled)
    void afterNewStarted() override;
    void afterEditStarted() override;

  private:
    void buildLendingHead();
    void takeBorrower(const QString &code, const QString &name, bool remind);

    QComboBox *m_noteBox;   // ComboBox6 备注 (stored in 摘要)
    QCheckBox *m_owedHint;  // CheckBox1 欠货提示
    QString m_owedBorrower; // the borrower whose open loans the paging walks, "" for all unapproved
};

} // namespace sales
