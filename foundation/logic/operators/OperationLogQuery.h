#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class Tdata;

// One filter of the operation-log viewer: a date range (both ends included) plus an operator number and a
// nature, where an empty box or "全部" matches every row.
struct OperationLogFilter {
    QDate from;
    QDate to;
    QString operatorId;
    QString nature;
};

// The list statement and its values: 日期, 时间, 操作电脑名, 操作内容, 操作员, 工号 and 性质 under the viewer's
// titles, oldest first. The operator number matches exactly, so "1" never lists the rows of "10".
QString operationLogStatement(const OperationLogFilter &filter, QVariantList &values);
// The operator numbers the viewer's boxes offer, followed by "全部".
Result<QStringList> operationLogOperators(const Tdata &data);
// Deletes the rows the filter matches in one transaction (the deletion itself writes no 日志 row); the number
// deleted. The operator needs the right 查看系统日志.
Result<int> deleteOperationLog(Tdata &data, const OperatorContext &by, const OperationLogFilter &filter);
