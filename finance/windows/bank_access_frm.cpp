/*
 * Connects the bank-transfer register to its entry window: each entry request runs a modal
 * Tfrm_bank_add for the given number.
 */
#include "finance/windows/bank_access_frm.h"

#include "finance/windows/bank_add_frm.h"

Tfrm_bank_access::Tfrm_bank_access(Tdata &data, QWidget *parent)
    : FinanceRegisterForm(data, finance::financeKind(finance::FinanceKind::BankTransfer), parent)
{}

void Tfrm_bank_access::runEntry(const QString &number)
{
    Tfrm_bank_add entry(m_data, number, this);
    entry.exec();
}
