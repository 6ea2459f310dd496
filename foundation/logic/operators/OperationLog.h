#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

// Adds one row to 日志 with today's date and the time; runs inside the caller's transaction when one is open.
Result<void> WriteOperationLog(const Tdata &data, const QString &computerName, const QString &operatorName,
                               const QString &operatorId, const QString &content, const QString &nature);
// The same for the logged-in operator of loginState().
Result<void> writeLoginOperatorLog(const Tdata &data, const QString &content,
                                   const QString &nature = QStringLiteral("重要"));
