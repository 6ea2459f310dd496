#pragma once

#include "foundation/logic/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

// "当前工作日期:" + date + "日   祝您使用愉快!"
QString greetingText(const QDate &day);
// The status bar's account-set panel.
QString accountSetStatusText(const QString &code, const QString &name);
// The exit row of 日志 for the operator, in its own transaction.
Result<void> writeExitLog(Tdata &data, const OperatorContext &by);

// The eleven master-data tables the 资料 page counts, in the order of its labels.
const QStringList &masterDataCountTables();
// The row count of one of those tables.
Result<qint64> CountTableRows(const Tdata &data, const QString &table);
