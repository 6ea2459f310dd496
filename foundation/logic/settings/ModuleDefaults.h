#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

// The three rows of 默认资料表 ("销售管理", "进货管理", "商场POS").
struct TModuleDefaults {
    QString saleLocation;
    QString saleAccount; // where a cash sale of the sales window goes
    QString purchaseLocation;
    QString posLocation; // where the till sells from
    QString posAccount;  // where the till's takings go
    bool posPrintReceipt = false;
    bool posRowFound = false; // the till tells a missing "商场POS" row from an empty one
};

// Reads the rows by their 指针; a missing row leaves its fields empty.
Result<TModuleDefaults> readModuleDefaults(const Tdata &data);
// Replaces the three rows in one transaction: a failure keeps the rows as they were. The window needs no right;
// an operator that does not exist is refused.
Result<void> saveModuleDefaults(Tdata &data, const OperatorContext &by, const TModuleDefaults &values);
