#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace inventory {

// A row of 借货人表; 编码 is its key.
struct Borrower {
    QString code, name, phone, address;
};

// Both are refused unless the operator exists and holds "增加借货人信息".
// Stores the borrower, every value trimmed: an existing code changes that row alone, a new one is added; the
// log row names the borrower (一般). Returns true when the borrower was added. Refused without code or name.
Result<bool> SaveBorrower(Tdata &data, const OperatorContext &by, const Borrower &borrower);
// Deletes the row whose code and name both match, with its log row (重要); NotFound when none does.
Result<void> DeleteBorrower(Tdata &data, const OperatorContext &by, const QString &code, const QString &name);

} // namespace inventory
