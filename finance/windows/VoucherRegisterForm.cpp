/*
 * Connects the voucher register to its entry window: each entry request runs a modal
 * VoucherEntryForm for this register's kind and the given number.
 */
#include "finance/windows/VoucherRegisterForm.h"

#include "finance/windows/VoucherEntryForm.h"

namespace finance {

VoucherRegisterForm::VoucherRegisterForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent)
    : FinanceRegisterForm(data, kind, parent)
{}

void VoucherRegisterForm::runEntry(const QString &number)
{
    VoucherEntryForm entry(m_data, m_kind, number, this);
    entry.exec();
}

} // namespace finance
