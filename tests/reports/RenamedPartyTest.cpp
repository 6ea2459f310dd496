#include "tests/reports/ReportsFixture.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RowsText.h"

#include "finance/logic/DebtQueries.h"
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementRows.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"
#include "reports/logic/SummaryReport.h"

// A customer or supplier renamed after its documents were approved, saved, or settled in part: its open rows are
// collected (paid) under the new name, its documents reversed and saved again, and it is reported as one party.
class RenamedParty : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        db.actor({QStringLiteral("出货单开票"), QStringLiteral("销售收款管理"), QStringLiteral("采购付款管理"),
                  QStringLiteral("客户资料查询"), QStringLiteral("供应商信息管理")});
        db.exec(QStringLiteral("insert into 客户(编码,公司名,性质) values('K01','城东便利店','售价')"));
        db.exec(QStringLiteral("update 一号库 set 数量=100 where 编码='S1'"));
        db.exec(QStringLiteral("update 库存 set 数量=100 where 编码='S1'"));
    }

    Result<finance::SettlementOutcome> settleWhole(const finance::SettlementSideInfo &side, const QString &party,
                                                   const QString &document)
    {
        Result<QList<finance::DebtRow>> open = finance::loadOpenDebts(db.data(), side, party);
        EXPECT_TRUE(open.ok());
        auto row =
            std::find_if(open->begin(), open->end(), [&](const finance::DebtRow &r) { return r.document == document; });
        if (row == open->end()) return makeError(QStringLiteral("no open row of ") + document);
        finance::SettlementInput in;
        in.party = party;
        in.document = document;
        in.code = row->code;
        in.restOwed = in.amount = finance::settlementPanel(side, *row, *open).restOwed;
        in.date = QStringLiteral("2026-03-05");
        in.method = QStringLiteral("现金");
        in.account = QStringLiteral("A");
        return finance::applySettlement(db.data(), side, by, in);
    }
    // The party's row as the window saves it: its code and new name, the other boxes as stored.
    Result<void> rename(const masterdata::PartyTable &t, const QString &code, const QString &name)
    {
        QStringList boxes;
        for (const masterdata::PartyField &f : t.fields)
            boxes
                << db.value(QStringLiteral("select %1 from %2 where 编码=?").arg(f.column, t.table), {code}).toString();
        boxes[t.nameField] = name;
        return masterdata::updatePartyRecord(db.data(), by, t, boxes);
    }
};

TEST_F(RenamedParty, DebtsDocumentsAndReportsFollowTheNewName)
{
    struct Case {
        const char *name;
        const masterdata::PartyTable &(*table)();
        TDocumentKind document;
        finance::SettlementSide side;
        const reports::SummaryReportKind &(*report)();
        const char *code, *before, *after;
    };
    const Case cases[] = {
        {"a customer", masterdata::customerTable, TDocumentKind::dkSale, finance::SettlementSide::Receipt,
         reports::salesSummaryReport, "K01", "城东便利店", "城东超市"},
        {"a supplier", masterdata::supplierTable, TDocumentKind::dkPurchaseReceipt, finance::SettlementSide::Payment,
         reports::purchaseSummaryReport, "G01", "红星批发", "红星商贸"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const finance::SettlementSideInfo &side = finance::settlementSide(c.side);
        const QString code = QString::fromUtf8(c.code), before = QString::fromUtf8(c.before),
                      after = QString::fromUtf8(c.after);
        const QString collected = approvedFor(c.document, code, before, 138);
        const QString reversed = approvedFor(c.document, code, before, 20);
        const QString pending = savedFor(c.document, code, before, 7);

        Result<void> renamed = rename(c.table(), code, after);
        ASSERT_TRUE(renamed.ok()) << renamed.error().message.toStdString();

        // collected (paid) under the new name; the old one owes nothing
        Result<finance::SettlementOutcome> settled = settleWhole(side, after, collected);
        ASSERT_TRUE(settled.ok()) << settled.error().message.toStdString();
        EXPECT_EQ(settled->openRowsLeft, 1);
        EXPECT_EQ(finance::loadOpenDebts(db.data(), side, before)->size(), 0);

        // reversed, then saved and approved again as it was loaded
        const DocumentKindInfo &kind = documentKind(c.document);
        ASSERT_TRUE(engine.reverse(kind, reversed, by).ok());
        Result<DocumentRecord> loaded = engine.load(kind, reversed);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(loaded->head.partyName, after);
        Result<QString> again = engine.save(kind, *loaded, SaveMode::Change, by);
        ASSERT_TRUE(again.ok()) << again.error().message.toStdString() << again.error().detail.toStdString();
        approve(c.document, reversed);
        // a document saved before the rename books its row under the new name
        approve(c.document, pending);

        // one party in the balances and in the goods report
        const finance::FinanceStatement balance = finance::debtBalanceStatement(side);
        EXPECT_EQ(rowsText(db, balance.sql), after + QStringLiteral("/165/138/27"));
        reports::SummaryReportFilter month;
        month.from = QStringLiteral("2026-03-01");
        month.to = QStringLiteral("2026-03-31");
        const reports::ReportRows rows =
            runReport(db, reports::summaryReportJob(c.report(), false, QStringLiteral("品名"), month));
        QStringList parties = rowTexts(rows, {c.report().counterpartColumn});
        parties.removeDuplicates();
        EXPECT_EQ(parties, QStringList{after});
        EXPECT_EQ(rows.rowCount(), 3); // one line per price
    }
}
