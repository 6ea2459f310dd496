/*
 * Registers each money window with the window registry under a class name. Every registered lambda
 * builds its window on the stack, adds the maximised flag, runs it modally and destroys it when
 * exec returns. For both receipts and payments it registers a balance, a debt-register and a
 * settlement-register window from the side's words. It also registers the receipt entry, the
 * cash-sale hook and six single-kind windows.
 */
#include "finance/windows/FinanceWindows.h"

#include "finance/windows/BankCashFlowForm.h"
#include "finance/windows/BankTransferRegisterForm.h"
#include "finance/windows/DebtBalanceForm.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/OtherExpenseLookup.h"
#include "finance/windows/OtherExpenseRegisterForm.h"
#include "finance/windows/OtherIncomeLookup.h"
#include "finance/windows/OtherIncomeRegisterForm.h"
#include "finance/windows/SaleCashDialog.h"
#include "finance/windows/SettlementEntryForm.h"
#include "finance/windows/SettlementRegisterForm.h"
#include "finance/windows/SettlementSideWords.h"

#include "foundation/windows/main/WindowRegistry.h"

namespace {
// Modal and maximised, freed on close; the main window has checked the right and written any log row.
template <typename Window> void registerMaximised(const QString &windowClass)
{
    registerWindow(windowClass, [](QWidget *parent, Tdata &data, const QString &) {
        Window window(data, parent);
        // OR-ing keeps the window's existing state flags and only adds maximised.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}

// The twin windows of settling debts: argument "manager" opens the query view.
template <typename Window> void registerSide(const QString &windowClass, finance::SettlementSide side)
{
    registerWindow(windowClass, [side](QWidget *parent, Tdata &data, const QString &argument) {
        // Only the exact argument "manager" passes true as the third constructor argument; any
        // other text, including empty, passes false.
        Window window(data, finance::settlementSide(side), argument == QStringLiteral("manager"), parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}

void registerBalance(const QString &windowClass, finance::SettlementSide side)
{
    // DebtBalanceForm is the only balance window, so no template is needed here.
    registerWindow(windowClass, [side](QWidget *parent, Tdata &data, const QString &) {
        finance::DebtBalanceForm window(data, finance::settlementSide(side), parent);
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        window.exec();
    });
}
// The sales window's 我要收款: the customer's open rows; a receipt register stands behind the entry window.
void openReceiptEntry(QWidget *parent, Tdata &data, const QString &customer)
{
    const finance::SettlementSideInfo &side = finance::settlementSide(finance::SettlementSide::Receipt);
    // The register is built with false as its flag and never executed here; it exists to be
    // refreshed after the entry closes.
    finance::SettlementRegisterForm settlements(data, side, false, parent);
    {
        // The inner braces destroy the entry form before refresh runs, so the register reloads
        // only after the settlements are written.
        finance::SettlementEntryForm entry(data, side, parent);
        // LoadDebts returns at once for a blank party, so an empty customer opens the entry with
        // an empty list.
        entry.setParty(customer.trimmed());
        entry.LoadDebts();
        entry.exec();
    }
    settlements.refresh();
}
} // namespace

void registerFinanceWindows()
{
    using finance::SettlementSide;
    // Two sides times three registrations give six side-bound windows from the two sides' words.
    for (SettlementSide side : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const finance::SettlementSideWords &words = finance::settlementSideWords(side);
        registerBalance(words.balanceClass.toString(), side);
        registerSide<finance::DebtRegisterForm>(words.debtRegisterClass.toString(), side);
        registerSide<finance::SettlementRegisterForm>(words.registerClass.toString(), side);
    }
    // Only the receipt side gets an entry window; the registry's text argument reaches
    // openReceiptEntry as the customer name.
    registerWindow(finance::settlementSideWords(SettlementSide::Receipt).entryClass.toString(), openReceiptEntry);
    finance::registerCashSaleHooks();
    registerMaximised<finance::BankTransferRegisterForm>(QStringLiteral("Tfrm_bank_access"));
    registerMaximised<finance::BankCashFlowForm>(QStringLiteral("Tfrm_bank_xjl"));
    registerMaximised<finance::OtherIncomeRegisterForm>(QStringLiteral("Tfrm_other_money_input"));
    registerMaximised<finance::OtherExpenseRegisterForm>(QStringLiteral("Tfrm_other_money_out"));
    registerMaximised<finance::OtherIncomeLookup>(QStringLiteral("Tfrm_other_input_loc"));
    registerMaximised<finance::OtherExpenseLookup>(QStringLiteral("Tfrm_other_out_loc"));
}
