/*
 * For a sale and for a purchase, approves a document of 138 and two returns of its party of 5 and
 * 19. It then settles the document through the finance logic, which nets the returns' credits.
 * While that settlement stands, reversing a return is refused with the settlement's receipt number
 * in the message. Deleting the settlement clears every settled mark, so the returns and then the
 * document can be reversed, and the side's debt table ends empty.
 */
#include "tests/support/DocumentFixture.h"

#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"

// A document and two returns of its party approved; a receipt (payment) of the document nets the returns' credits;
// deleting that unapproved receipt gives everything back, so the returns and the document reverse again.
class NettedReturnReversal : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The actor gets billing rights for sales and sales returns and settlement rights for both
        // sides, as the two cases need.
        db.actor({QStringLiteral("出货单开票"), QStringLiteral("销售退货开票"), QStringLiteral("销售收款管理"),
                  QStringLiteral("采购付款管理")});
        db.exec(QStringLiteral("insert into 客户(编码,公司名) values('K01','城东便利店')"));
        // S1 is set to 100 in both the 一号库 table and the 库存 total table, so the two agree.
        db.exec(QStringLiteral("update 一号库 set 数量=100 where 编码='S1'"));
        db.exec(QStringLiteral("update 库存 set 数量=100 where 编码='S1'"));
    }
};

TEST_F(NettedReturnReversal, DeletingTheNettingReceiptLetsTheReturnsAndTheDocumentBeReversed)
{
    struct Case {
        const char *name;
        TDocumentKind document, returned;
        finance::SettlementSide side;
        const char *partyCode, *partyName;
    };
    const Case cases[] = {
        {"a sale and its customer's returns", TDocumentKind::dkSale, TDocumentKind::dkSalesReturn,
         finance::SettlementSide::Receipt, "K01", "城东便利店"},
        {"a purchase and its supplier's returns", TDocumentKind::dkPurchaseReceipt, TDocumentKind::dkPurchaseReturn,
         finance::SettlementSide::Payment, "G01", "红星批发"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const finance::SettlementSideInfo &side = finance::settlementSide(c.side);
        const QString code = QString::fromUtf8(c.partyCode), party = QString::fromUtf8(c.partyName);
        const QString document = approvedFor(c.document, code, party, 138);
        // The two returns of 5 and 19 are approved for the same party as the document.
        const QStringList returns = {approvedFor(c.returned, code, party, 5), approvedFor(c.returned, code, party, 19)};

        Result<QList<finance::DebtRow>> open = finance::loadOpenDebts(db.data(), side, party);
        ASSERT_TRUE(open.ok());
        // The party's open debts also list the returns, so the document's own row is picked out.
        auto chosen =
            std::find_if(open->begin(), open->end(), [&](const finance::DebtRow &r) { return r.document == document; });
        ASSERT_NE(chosen, open->end());
        const finance::SettlementPanel panel = finance::settlementPanel(side, *chosen, *open);
        // The panel nets the returns: 138 − 5 − 19 = 114, given as text.
        EXPECT_EQ(panel.restOwed, "114");
        finance::SettlementInput in;
        in.party = party;
        in.document = document;
        in.code = chosen->code;
        // Settling exactly what is left closes the document in full.
        in.restOwed = in.amount = panel.restOwed;
        in.date = QStringLiteral("2026-03-05");
        in.method = QStringLiteral("现金");
        in.account = QStringLiteral("A");
        Result<finance::SettlementOutcome> settled = finance::applySettlement(db.data(), side, by, in);
        ASSERT_TRUE(settled.ok()) << settled.error().message.toStdString();

        // The return of 19, whose credit the receipt used, cannot be reversed while the receipt
        // exists.
        Result<void> refused = engine.reverse(documentKind(c.returned), returns[1], by);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().message.contains(settled->receiptNumber)) << refused.error().message.toStdString();

        Result<void> deleted = finance::deleteSettlement(db.data(), side, by, settled->receiptNumber);
        ASSERT_TRUE(deleted.ok()) << deleted.error().message.toStdString();
        // After deletion, no row of the side's debt table is still marked settled.
        EXPECT_EQ(db.count(side.debtTable.toString(), side.settledColumn.toString() + QStringLiteral("<>0")), 0)
            << "a row stays settled";
        for (const QString &number : returns) {
            Result<void> back = engine.reverse(documentKind(c.returned), number, by);
            EXPECT_TRUE(back.ok()) << back.error().message.toStdString();
        }
        // After both returns, the document itself reverses, and no debt row of the side is left.
        Result<void> back = engine.reverse(documentKind(c.document), document, by);
        EXPECT_TRUE(back.ok()) << back.error().message.toStdString();
        EXPECT_EQ(db.count(side.debtTable.toString()), 0);
    }
}
