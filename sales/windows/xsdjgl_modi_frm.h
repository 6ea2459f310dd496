#pragma once

#include "sales/windows/CustomerDocumentForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// The menu's customer order window (客户订单管理): modeless and single (CustomerOrderFormOpen), on the order
// kind "DD" with 订单性质, 交货日期 and the order's 结算标志; lines only in the login's location, priced by the
// sale's price rule; no stock test, no money. A change saved over an order approved, finished or deleted
// meanwhile is refused with words; a reversal closes the window.
//
// A window of the same shape on another kind (the lending window) derives from it through the protected
// constructor and replaces takeParty, openLookup, printDocument and designReport as it needs.
class Tfrm_xsdjgl_modi : public CustomerDocumentForm {
    Q_OBJECT
  public:
    // `actions`: order actions (the opener keeps them alive as long as the window).
    Tfrm_xsdjgl_modi(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    QDateEdit *deliveryDateBox() const { return m_delivery; }
    QComboBox *summaryBox() const { return m_summaryBox; }

  protected:
    Tfrm_xsdjgl_modi(Tdata &data, const DocumentKindInfo &kind, DocumentActions &actions, DocumentLineServices services,
                     EntryTexts texts, std::shared_ptr<SaleLineContext> context, QString printTitle,
                     QString templatePath, QWidget *parent);

    void takeParty(const QString &code) override;
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;

    QComboBox *m_summaryBox; // ComboBox4 订单性质
    QLineEdit *m_kindBox;    // Edit13 性质
    QDateEdit *m_delivery;   // dt1 交货时间

  private:
    void buildHead();
    void fillLists();
};
