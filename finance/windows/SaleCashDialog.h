#pragma once

#include "foundation/windows/dialogs/CashDialogBase.h"
#include "foundation/windows/dialogs/CashSaleDialog.h"

#include <functional>
#include <optional>

class Tdata;

namespace finance {

// The sales window's cash dialog (收银对话框): the amount due, the amount received and the change; 确定收银
// writes output1.txt in the program folder, checks the account and the amount and hands back the receipt number;
// the sale is then paid in one transaction, and the drawer opens after it when posset.ini says so.
// Form: Tfrm_xjshouk
class SaleCashDialog : public CashDialogBase {
    Q_OBJECT
  public:
    SaleCashDialog(Tdata &data, std::function<void()> printSale, QWidget *parent = nullptr);

    void setSale(Money due, const QString &account);
    const std::optional<CashSalePayment> &payment() const { return m_payment; }

    void confirmClicked(); // 确定收银
    void cancelClicked();  // 取 消

  protected:
    void showOnDisplay(const QString &value, const QString &indicator) override;

  private:
    void receivedEntered();

    Tdata &m_data;
    std::function<void()> m_printSale;
    std::optional<CashSalePayment> m_payment;
    bool m_displayTried = false;
};

// Registers the dialog for the sales window's "本单现金收款".
void registerCashSaleHooks();

} // namespace finance
