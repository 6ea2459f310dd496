#pragma once

#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "sales/logic/SaleDocumentActions.h"
#include "sales/windows/SaleServices.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace sales {

// The sales delivery window (商品销售出库): the shared entry window with the customer's price kind, debt and
// account, the salesman, the sale's check boxes, 我要收款, its print, export, price history and lookups.
// Form: Tfrm_sell
class SaleForm : public TDocumentEntryForm {
    Q_OBJECT
  public:
    SaleForm(Tdata &data, DocumentActions &engine, QWidget *parent = nullptr);

    // 我要收款: the receipt entry for the shown customer (refused without debt or right; inert until the
    // receipt window is registered).
    void takePayment();
    // 查看本客户当前商品历史售价 for the current line.
    void showPriceHistory();
    // 从(盘点机/PAD)导入销售数据: starts a sale when not editing, asks for the customer, then the import window.
    void importCollector();
    void takeCollectedLines(const QList<DocumentLine> &lines);
    // 导入销售订单 (N14, only while not editing): an approved, unfinished order chosen in the order lookup
    // becomes a new unsaved sale; nothing is written.
    void importOrder();

  protected:
    void showHeadExtras(const DocumentHead &head) override;
    void readHeadExtras(DocumentHead &head) const override;
    void clearHeadExtras() override;
    void openLookup() override;
    void openCopyLookup() override;
    void printDocument() override;
    void exportDocument() override;
    void afterEditStarted() override;
    // 审核单据后收款 stays open while browsing; 本单现金收款 only with the cash dialog
    void inputsEnabledChanged(bool enabled) override;
    // 本单现金收款: the cash dialog, then the paid sale posted at once.
    void afterSaved(const QString &number) override;
    // 审核后收款: the payment of the approved sale.
    void afterApproved(const ApprovalOutcome &outcome) override;
    // Entering the location column tests the row's stock first, unless zero stock is allowed.
    void lineLocationEntered(LineLocationList *list, int row) override;

  private:
    SaleForm(Tdata &data, std::unique_ptr<sales::SaleDocumentActions> actions, std::shared_ptr<SaleLineContext> context,
             QWidget *parent);
    void buildBoxes();
    void buildMenu();
    void buildDesignMenu();
    void fillLists();
    void takeCustomer(const QString &code);
    void refreshDebt(const QString &customerName = QString());
    void cashSaleToggled(bool on);
    void zeroLineQuantity(int line);
    // The index of grid row `row` among the record's lines (the rows with a product code); -1 for none.
    int lineOfRow(int row) const;

    std::unique_ptr<sales::SaleDocumentActions> m_saleActions;
    std::shared_ptr<SaleLineContext> m_context;
    QLineEdit *m_kindBox = nullptr;          // Edit13 性质
    QLineEdit *m_debtBox = nullptr;          // Edit14 合计欠款金额
    QComboBox *m_salesmanBox = nullptr;      // ComboBox1 业务员
    QComboBox *m_summaryBox = nullptr;       // ComboBox4 销售类形 (hidden)
    QCheckBox *m_useHistory = nullptr;       // CheckBox4 使用客户历史售价
    QCheckBox *m_allowZeroStock = nullptr;   // lkcxs 允许零库存销售
    QCheckBox *m_payAfterApproval = nullptr; // CheckBox6 审核单据后收款
    QCheckBox *m_showDates = nullptr;        // CheckBox7 显示生产日期
    QToolButton *m_payButton = nullptr;      // LbSpeedButton1 我要收款
    QCheckBox *m_cashSale = nullptr;         // CheckBox5 本单现金收款
    QString m_receiveAccount;                // 收款去向 of the 默认资料表 row 销售管理
};

} // namespace sales
