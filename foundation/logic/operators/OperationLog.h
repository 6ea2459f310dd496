#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

// The date "yyyy-mm-dd" and time "hh:mm:ss" a log row carries, from one reading of the clock: an action that logs
// many rows (an approval of a hundred) reads it once for all of them.
struct LogMoment {
    QString date, time;
    static LogMoment now();
};

// Adds one row to 日志 at `at` (now unless given); runs inside the caller's transaction when one is open.
Result<void> WriteOperationLog(Tdata &data, const QString &computerName, const QString &operatorName,
                               const QString &operatorId, const QString &content, const QString &nature,
                               const LogMoment &at = LogMoment::now());
// The same for the operator who does the action.
Result<void> writeOperatorLog(Tdata &data, const OperatorContext &by, const QString &content,
                              const QString &nature = QStringLiteral("重要"));
