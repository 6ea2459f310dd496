#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

// Adds one row to 日志 with today's date and the time; runs inside the caller's transaction when one is open.
Result<void> WriteOperationLog(Tdata &data, const QString &computerName, const QString &operatorName,
                               const QString &operatorId, const QString &content, const QString &nature);
// The same for the operator who does the action.
Result<void> writeOperatorLog(Tdata &data, const OperatorContext &by, const QString &content,
                              const QString &nature = QStringLiteral("重要"));
