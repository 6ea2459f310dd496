#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

// The six small lists of the base-settings window, one descriptor per page.
enum class BaseListKind {
    Units = 0,
    Handlers = 1,
    OtherExpenses = 2,
    OtherIncome = 3,
    BankAccounts = 4,
    AccountSubjects = 5
};

struct BaseListInfo {
    BaseListKind kind;
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString nameTitle;      // the list's title of the name column
    QString amountColumn;   // empty when the page keeps no amount
    QString deleteQuestion; // asked before a delete
};
const BaseListInfo &baseList(BaseListKind kind);
constexpr int kBaseListCount = 6;

// The statement of a page's list (code, name and, where kept, the amount).
QString baseListStatement(BaseListKind kind);

// One row as typed: code and name trimmed by the functions, the amount as typed ("" counts as 0).
struct BaseListRow {
    QString code;
    QString name;
    QString amount;
};

// The next code: "0" followed by the largest whole-number code plus 1 ("01" on an empty list), the codes
// compared as numbers, so "010" follows "09" and is made only once.
Result<QString> nextBaseCode(const Tdata &data, BaseListKind kind);
// The window opens on its lists without a right (from the 资料 page); its writes refuse an operator that
// does not exist.
// Adds a row; refuses an empty name, a unit name over two GBK bytes or with a digit, "*" or "." (checkUnitName),
// a bad amount, a code already used and a bank account's name already used.
Result<void> addBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const BaseListRow &row);
// Changes the name of the row with that code (the account subjects' amount too; a bank account's
// balances never change here); a bank account's name must stay its own, and a renamed account takes its journal
// rows and the records that name it along in the same transaction.
Result<void> changeBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const BaseListRow &row);
// Deletes the row with that code and name; for a bank account also its cash-journal rows (备注 = its name).
Result<void> deleteBaseRow(Tdata &data, const OperatorContext &by, BaseListKind kind, const QString &code,
                           const QString &name);
