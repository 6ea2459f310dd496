#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;

// Every right column of 权限密码, in the order the operators window shows them.
const QStringList &OperatorRights();
// True when the operator's row holds "1" in the right's column. A right that is no column is refused; a
// database error is an error (shown by the caller), never a silent refusal.
Result<bool> HasRight(const Tdata &data, const QString &operatorId, const QString &rightName);
