/*
 * Checks the two per-side descriptor tables against each other: SettlementSideInfo, which the
 * logic reads, and SettlementSideWords, which the windows read. Two lists of pointers to
 * QStringView members name the text fields that must be set. expectFilledAndApart reads each
 * listed field from the receipt entry and from the payment entry and requires both to be non-empty
 * and unequal. Fields that are empty on one side, or are not text, are left out of the lists and
 * checked by name in the test.
 */
#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <gtest/gtest.h>

using namespace finance;

namespace {
// The text fields of each descriptor: a field an initializer forgets stays empty.
// clang-format off
constexpr QStringView SettlementSideInfo::*kRules[] = {
    &SettlementSideInfo::debtTable, &SettlementSideInfo::partyColumn, &SettlementSideInfo::codeColumn,
    &SettlementSideInfo::secondDate, &SettlementSideInfo::dueColumn, &SettlementSideInfo::settledColumn,
    &SettlementSideInfo::owedColumn, &SettlementSideInfo::balanceDue, &SettlementSideInfo::balanceSettled,
    &SettlementSideInfo::balanceOwed, &SettlementSideInfo::table, &SettlementSideInfo::numberColumn,
    &SettlementSideInfo::dateColumn, &SettlementSideInfo::amountColumn, &SettlementSideInfo::methodColumn,
    &SettlementSideInfo::accountColumn, &SettlementSideInfo::documentColumn, &SettlementSideInfo::entryPrefix,
    &SettlementSideInfo::settleRight, &SettlementSideInfo::debtRight, &SettlementSideInfo::logNew,
    &SettlementSideInfo::logApprove, &SettlementSideInfo::logDelete, &SettlementSideInfo::logDebtNew,
    &SettlementSideInfo::logDebtEdit, &SettlementSideInfo::logDebtDelete, &SettlementSideInfo::noParty,
    &SettlementSideInfo::noMethod, &SettlementSideInfo::amountRefused, &SettlementSideInfo::negativeRefused,
    &SettlementSideInfo::waivedRefused, &SettlementSideInfo::editRefusalHead, &SettlementSideInfo::editRefusalTail,
    &SettlementSideInfo::debtDeleteRefused};
using W = SettlementSideWords;
// Lists the SettlementSideWords texts that must be filled and must differ between sides.
// debtPickHint and debtSaveHint are left out because the receipt side leaves them empty. A new
// member is checked only once it is added here.
constexpr QStringView W::*kWords[] = {
    &W::debtRegisterClass, &W::debtRegisterCaption, &W::debtQueryCaption, &W::debtEntryClass, &W::debtEntryCaption,
    &W::balanceClass, &W::balanceCaption, &W::entryClass, &W::entryCaption, &W::registerClass, &W::registerCaption,
    &W::registerQueryCaption, &W::debtTemplate, &W::debtTitle, &W::debtExport, &W::registerTemplate,
    &W::registerTitle, &W::registerExport, &W::balanceExport, &W::partyLabel, &W::findPartyHint, &W::settleAction,
    &W::dateLabel, &W::debtGridHint, &W::debtRefreshHint, &W::linesAction, &W::debtPickText,
    &W::dueLabel, &W::settledLabel, &W::owedLabel, &W::balanceRegisterButton, &W::balanceRegisterHint,
    &W::entryGridHint, &W::entrySettleHint, &W::entryCloseHint, &W::entryPickHint, &W::methodLabel,
    &W::accountLabel, &W::panelTitle, &W::panelDue, &W::panelSettled, &W::panelAmount, &W::okButton,
    &W::cancelButton, &W::registerGridHint, &W::addHint, &W::approveHint, &W::exportHint, &W::registerRefreshHint,
    &W::dateFromLabel, &W::partyFilterLabel, &W::filterColon, &W::noDebts, &W::deleteQuestion,
    &W::debtDeleteQuestion, &W::approveQuestion};
// clang-format on

template <typename Info, std::size_t N>
void expectFilledAndApart(const Info (&sides)[2], QStringView Info::*const (&fields)[N])
{
    // Both arrays are taken by reference, so N comes from the list itself and sides must hold
    // exactly two entries, receipt first.
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        // Reads the same member from both sides through the pointer to member; SCOPED_TRACE
        // reports i, the field's position in the list, when a check fails.
        const QStringView receipt = sides[0].*fields[i], payment = sides[1].*fields[i];
        EXPECT_FALSE(receipt.isEmpty());
        EXPECT_FALSE(payment.isEmpty());
        // Equal texts fail even when both are filled, so an initializer copied from the other side
        // is caught.
        EXPECT_NE(receipt, payment);
    }
}
} // namespace

// Each side is found under its own name, fills every text, and no text is the other side's: the windows and the
// logic read every difference from these two rows.
TEST(SettlementSidesTest, EachSideFillsEveryTextAndNoneIsTheOtherSides)
{
    // Built through the lookup functions, so a lookup that returned the wrong side's entry fails
    // the side checks that follow.
    const SettlementSideInfo rules[2] = {settlementSide(SettlementSide::Receipt),
                                         settlementSide(SettlementSide::Payment)};
    const SettlementSideWords words[2] = {settlementSideWords(SettlementSide::Receipt),
                                          settlementSideWords(SettlementSide::Payment)};
    EXPECT_EQ(rules[0].side, SettlementSide::Receipt);
    EXPECT_EQ(rules[1].side, SettlementSide::Payment);
    EXPECT_EQ(words[0].side, SettlementSide::Receipt);
    EXPECT_EQ(words[1].side, SettlementSide::Payment);
    expectFilledAndApart(rules, kRules);
    expectFilledAndApart(words, kWords);
    // the receipt's party button and its manual entry's save have no hint of their own
    EXPECT_TRUE(words[0].debtPickHint.isEmpty());
    EXPECT_FALSE(words[1].debtPickHint.isEmpty());
    EXPECT_TRUE(words[0].debtSaveHint.isEmpty());
    EXPECT_FALSE(words[1].debtSaveHint.isEmpty());
    // debtList is not text, so only its lengths are compared; both sides must hold the same number
    // of entries.
    EXPECT_EQ(rules[0].debtList.size(), rules[1].debtList.size());
    // pickParty is compared as a whole value and must differ between the sides.
    EXPECT_NE(words[0].pickParty, words[1].pickParty);
}
