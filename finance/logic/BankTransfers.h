#pragma once

#include "finance/logic/FinanceOperator.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QString>

class Tdata;

namespace finance {

// What the transfer entry window holds, as typed.
struct TransferInput {
    QDate date;
    QString amountText;
    QString fromAccount;
    QString toAccount;
    QString handler;
    QString remark;
    QString reference; // 相关单据
};

struct CheckedTransfer {
    QString date;
    Money amount;
    QString fromAccount, toAccount, handler, remark, reference;
};

struct TransferRecord {
    QString number;
    CheckedTransfer values;
    bool approved = false;
};

// The entry's checks in their order, with no database: the same account on both sides (also both empty),
// an account or the handler missing, the amount missing or not above 0.
Result<CheckedTransfer> checkTransfer(const TransferInput &input);

// Each action is one transaction with its log row; on failure nothing of it stays. Saving, changing and
// deleting need the register's right (银行存取款管理), approving 审核单据.
// Saves a new transfer with its two provisional journal rows; no balance moves. Returns the number. `draft` is the
// number the entry keeps for it across its tries: a try after one whose answer was lost changes the transfer that one
// stored and rewrites its rows.
Result<QString> saveNewTransfer(Tdata &data, const ActingOperator &by, const CheckedTransfer &transfer,
                                const QString &draft = {});
// Changes an unapproved transfer and rewrites its provisional rows.
Result<void> saveTransferEdit(Tdata &data, const ActingOperator &by, const QString &number,
                              const CheckedTransfer &transfer);
// Deletes an unapproved transfer and its provisional rows.
Result<void> deleteTransfer(Tdata &data, const ActingOperator &by, const QString &number);
// 审核: only while unapproved; moves both balances and makes the rows effective. An account no longer in
// 银行帐户表 refuses the whole approval, naming it.
Result<void> approveTransfer(Tdata &data, const ActingOperator &by, const QString &number);
Result<TransferRecord> loadTransfer(const Tdata &data, const QString &number);

} // namespace finance
