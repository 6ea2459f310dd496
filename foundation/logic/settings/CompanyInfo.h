#pragma once

#include "foundation/logic/Result.h"

#include <QString>

#include <optional>

class Tdata;
struct OperatorContext;

// The one row of 报表参数: the header every printed document carries.
struct TCompanyInfo {
    QString companyName; // 公司名
    QString salesPhone;  // 销售电话
    QString fax;         // 传真
    QString address;     // 地址
};

// The stored header, or nothing when the table has no row yet.
Result<std::optional<TCompanyInfo>> readCompanyInfo(const Tdata &data);
// Replaces the header and logs "修改了公司的基础资料信息" in one transaction; false (nothing written) when the
// trimmed name or phone is empty. Refused unless the operator exists and holds "更改公司信息". A failure keeps
// the old header.
Result<bool> saveCompanyInfo(Tdata &data, const OperatorContext &by, const TCompanyInfo &info);
