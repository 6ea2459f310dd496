#pragma once

#include "sales/windows/CustomerDocumentForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace sales {

// The menu's customer order window (客户订单管理): modeless and single (CustomerOrderFormOpen), on the order
// kind "DD" with 订单性质, 交货日期 and the order's 结算标志; lines only in the login's location, priced by the
// sale's price rule; no stock test, no money. A change saved over an order approved, finished or deleted
// meanwhile is refused with words; a reversal closes the window.
//
// A window of the same shape on another kind (the lending window) derives from it through the protected
// constructor, which builds only what the two share; the order's own head (订单性质, 交货时间, 结账方式,
// 业务员, 性质), its lists and its design entry belong to the public constructor.
// Form: Tfrm_xsdjgl_modi
class CustomerOrderMenuForm : public CustomerDocumentForm {
    Q_OBJECT
  public:
    // `actions`: order actions (the opener keeps them alive as long as the window).
    CustomerOrderMenuForm(Tdata &data, DocumentActions &actions, QWidget *parent = nullptr);

    QDateEdit *deliveryDateBox() const { return m_delivery; }
    QComboBox *summaryBox() const { return m_summaryBox; }

  protected:
    // What a window of this shape on another kind brings.
    struct Shape {
        const DocumentKindInfo &kind;
        DocumentLineServices services; // empty: the sale's, priced for the customer shown
        EntryTexts texts;              // start from orderTexts()
        QString printTitle;
        QString templatePath;
        QString lookupHint; // TBO7B
    };
    CustomerOrderMenuForm(Tdata &data, DocumentActions &actions, Shape shape, QWidget *parent);
    // The order window's words, for a window of the same shape to change what differs.
    static EntryTexts orderTexts();

    void takeParty(const QString &code) override;
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void toolbarStateChanged(ToolbarState state) override;
    void openLookup() override;

    QLineEdit *m_kindBox;              // Edit13 性质 (hidden unless the order's head shows it)
    QComboBox *m_summaryBox = nullptr; // ComboBox4 订单性质 (the order's head only)
    QDateEdit *m_delivery = nullptr;   // dt1 交货时间 (the order's head only)

  private:
    void buildOrderHead();
    void fillLists();
};

} // namespace sales
