/*
 * Writes rows of 日志, either from explicit operator fields or from an OperatorContext. Each row is
 * stamped with a LogMoment.
 */
#include "foundation/logic/operators/OperationLog.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"

LogMoment LogMoment::now()
{
    // Date and time come from one clock reading, so a row written at midnight cannot pair one
    // day's date with the next day's time.
    const QDateTime at = clock_seam::now();
    return {dateText(at.date()), timeText(at.time())};
}

Result<void> WriteOperationLog(Tdata &data, const QString &computerName, const QString &operatorName,
                               const QString &operatorId, const QString &content, const QString &nature,
                               const LogMoment &at)
{
    Result<int> done = data.write(
        QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) values(?,?,?,?,?,?,?)"),
        {at.date, at.time, computerName.trimmed(), operatorName, content, nature, operatorId});
    if (!done) return done.error();
    return {};
}

Result<void> writeOperatorLog(Tdata &data, const OperatorContext &by, const QString &content, const QString &nature)
{
    return WriteOperationLog(data, by.computerName, by.name, by.number, content, nature);
}
