#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentActions.h"
#include "sales/logic/SaleStockCheck.h"

#include <QString>

#include <optional>

class Tdata;
struct OperatorContext;

namespace sales {

// The 摘要 (销售类形) of a sale made in the sales window, also of one made from a customer order.
inline const QString kSaleSummary = QStringLiteral("销售出货");

// What the sales window adds to the shared document record.
struct SaleSaveOptions {
    bool allowZeroStock = true; // "允许零库存销售": no stock test
    QString salesman;           // 业务员
};

struct SaleSaveOutcome {
    QString number;                        // the stored number ("" when a shortage stopped the save)
    std::optional<StockShortage> shortage; // the first short line: nothing was written
};

// Saves a sale in one transaction with its 日志 row: the customer must be one 客户 row (code and name), the
// lines pass the stock test unless allowed, the engine stores head and lines, the head takes 业务员 and
// 结算标志, every line its 客户编码, and each priced line records the customer's 最近售价 per smallest unit.
// A refusal or failure leaves nothing of it (an edited sale keeps its saved version).
Result<SaleSaveOutcome> saveSale(Tdata &data, DocumentActions &actions, const DocumentRecord &draft, SaveMode mode,
                                 const SaleSaveOptions &options, const OperatorContext &by);

} // namespace sales
