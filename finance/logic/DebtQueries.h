#pragma once

#include "finance/logic/FinanceQueries.h"
#include "finance/logic/SettlementSides.h"

#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace finance {

// The filters of a receivable or payable register.
struct DebtFilter {
    QDate from = {}, to = {}; // 发生日期, both ends included
    QString order = {};       // 订单号 contains
    QString document = {};
    QString party = {};
    QString state = {}; // "全部" or empty: every state
    QString orderBy = QStringLiteral("处理单据");
    bool descending = false;
};

// The fourteen list columns of a register, in the query's order.
QStringList debtListColumns(const SettlementSideInfo &side);
// The register's list: dates as text, each box by containment (a null never matches), every value bound; the
// order column must be one of the list's columns (else 处理单据).
FinanceStatement debtRegisterStatement(const SettlementSideInfo &side, const DebtFilter &filter);
// One line per party with the sums of amount due, settled and outstanding over every row, by party name.
FinanceStatement debtBalanceStatement(const SettlementSideInfo &side);

// A row counts as closed for editing and deleting when its outstanding amount is exactly 0, in cents.
bool isClosedDebt(Money owed);
// What settling a register row opens, by its state.
enum class SettleAction { OpenEntry, OpenRegister, Nothing };
SettleAction settleActionFor(const QString &state);

// The filters of a receipt or payment register.
struct SettlementFilter {
    QDate from = {}, to = {};
    QString party = {}, handler = {}, remark = {}, document = {};
    QString state = {}; // "全部", "已审核", "未审核"
    QString orderBy = {};
    bool descending = false;
};
QStringList settlementListColumns(const SettlementSideInfo &side);
FinanceStatement settlementRegisterStatement(const SettlementSideInfo &side, const SettlementFilter &filter);

// The goods lines of the document a money row names: the statement and the heading, or nothing for numbers
// that name no goods (rows entered by hand, "yfk" rows, orders). The test on the number is case-sensitive.
struct DocumentLinesQuery {
    FinanceStatement statement;
    QString heading;
};
std::optional<DocumentLinesQuery> documentLinesQuery(const QString &number, LineSide side);

} // namespace finance
