#pragma once

#include "finance/logic/SettlementSides.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

class Tdata;

namespace finance {

// One open row that a settlement closed, or settled further, without naming it: a negative row whose credit was
// netted, or the chosen row's part paid by that credit. `amount` is what its settled column took.
struct NettedRow {
    QString document; // 处理单据
    QString code;     // 应收款编码 / 应付款编码
    Money amount;
};

// Records the rows netted under `key` (the receipt's or payment's number, or the offset row's 处理单据). Expects an
// open transaction.
Result<void> recordNetting(Tdata &data, const SettlementSideInfo &side, const QString &key,
                           const QList<NettedRow> &rows);
// Gives back everything netted under `key`: each row recorded reopened ("未付清") by its amount, the records
// dropped. Expects an open transaction.
Result<void> giveBackNetting(Tdata &data, const SettlementSideInfo &side, const QString &key);
// The key under which the document's row was netted or settled by a netting, empty when none was recorded.
Result<QString> nettedUnder(const Tdata &data, const SettlementSideInfo &side, const QString &document);

} // namespace finance
