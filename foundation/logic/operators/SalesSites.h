#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

// One row of 站点; the name is the key of changes and deletes.
struct TSalesSite {
    QString name;     // 站点名称, at most 8 GBK bytes
    QString kind;     // 站点性质
    QString location; // 管理人员: the location the site belongs to
    QString remark;   // 备注
};

constexpr int kSiteNameBytes = 8;

QString salesSiteStatement(); // the list, by name
Result<QStringList> salesSiteLocations(const Tdata &data);
// The writes are refused unless the operator exists and holds "连锁站点增设".
// Refuses an empty name ("站点名称不能为空!"), one over 8 bytes and a name already used.
Result<void> addSalesSite(Tdata &data, const OperatorContext &by, const TSalesSite &site);
// Changes kind, location and remark; the name stays.
Result<void> changeSalesSite(Tdata &data, const OperatorContext &by, const TSalesSite &site);
// Deletes the site; a failure (or a site already gone) is reported, not shown as done.
Result<void> deleteSalesSite(Tdata &data, const OperatorContext &by, const QString &name);
