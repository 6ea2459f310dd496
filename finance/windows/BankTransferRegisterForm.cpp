/*
 * The bank-transfer register reuses FinanceRegisterForm with the bank-transfer kind and only
 * supplies its entry window, run modally for a given number.
 */
#include "finance/windows/BankTransferRegisterForm.h"

#include "finance/windows/BankTransferEntryForm.h"

namespace finance {

BankTransferRegisterForm::BankTransferRegisterForm(Tdata &data, QWidget *parent)
    : FinanceRegisterForm(data, financeKind(FinanceKind::BankTransfer), parent)
{}

void BankTransferRegisterForm::runEntry(const QString &number)
{
    BankTransferEntryForm entry(m_data, number, this);
    entry.exec();
}

} // namespace finance
