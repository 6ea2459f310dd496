/*
 * Tests the lending document: approval depends on the management kind and moves no stock,
 * borrowers are found by partial or exact code or name, and a loan prints with its borrower and
 * lines. Each test adds borrowers through addBorrower, saves a new document with the fixture's
 * engine, then checks the database tables or the prepared report.
 */
#include "tests/support/StockDocumentFixture.h"

#include "inventory/logic/Lending.h"
#include "inventory/logic/StockDocumentPrint.h"

#include <QFileInfo>

using Lending = StockDocumentFixture;

namespace {
// Inserts a borrower with a fixed phone and address, which the print test expects to see on the
// page.
void addBorrower(TestDatabase &db, const QString &code, const QString &name)
{
    db.exec("insert into 借货人表(编码,联系人,电话,住址) values(?,?,'1380000','城东')", {code, name});
}
} // namespace

TEST_F(Lending, ApprovalFollowsTheManagementKindAndMovesNoStock)
{
    addBorrower(db, "J01", "赵大");
    db.exec("update 一号库 set 数量=10 where 编码='S1'");
    struct Case {
        const char *name;
        const char *account;
        bool approved;
        bool approves;
        bool owed;
    };
    // Each case saves one new document. approved means it is approved first, approves is whether
    // the next approval succeeds, and owed is whether the document is among the borrower's open
    // loans. A lent document cannot be approved, and an approved one cannot be approved again.
    const Case cases[] = {
        {"lent", "借出", false, false, true},
        {"marked returned", "归还", false, true, false},
        {"returned and approved", "归还", true, false, false},
        {"no kind", "", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRecord r = draft({line("S1", "个", 2, 2, "一号库")});
        r.head.number = engine.newNumber(lending);
        r.head.partyCode = "J01";
        r.head.partyName = "赵大";
        r.head.account = QString::fromUtf8(c.account);
        Result<QString> number = engine.save(lending, r, SaveMode::New, keeper);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        if (c.approved) {
            ASSERT_TRUE(engine.approve(lending, *number, keeper).ok());
        }
        Result<QStringList> owed = inventory::openLoanNumbers(db.data(), "J01");
        ASSERT_TRUE(owed.ok());
        EXPECT_EQ(owed->contains(*number), c.owed);
        Result<ApprovalOutcome> approve = engine.approve(lending, *number, keeper);
        EXPECT_EQ(approve.ok(), c.approves);
        // Only the lent case fails without a prior approval, so only that case is checked for the
        // message asking to set the kind to 归还 first.
        if (!approve && !c.approved) {
            EXPECT_EQ(approve.error().message, "如果你要审核单据请你先将管理性质设为：归还!");
        }
    }
    // After all four cases only the lent document is still open. Stock stays at 10, no 库存3 or
    // 销售应收款表 rows appear, and each case left one line priced 2 in 归还子.
    EXPECT_EQ(inventory::openLoanNumbers(db.data(), "J01")->size(), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 10);
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_EQ(db.count("销售应收款表"), 0);
    EXPECT_EQ(db.count("归还子", "出货仓库='一号库' and 件售价=2"), 4);
}

TEST_F(Lending, BorrowerSearchFindsNoneOneOrSeveralByCodeOrName)
{
    addBorrower(db, "J01", "赵大");
    addBorrower(db, "J02", "赵二");
    addBorrower(db, "K09", "钱三");
    struct Case {
        const char *text;
        int found;
    };
    // Search matches part of a code or a name, so 赵 and J0 each hit both J01 and J02.
    for (const Case c : {Case{"孙", 0}, Case{"钱", 1}, Case{"K09", 1}, Case{"赵", 2}, Case{"J0", 2}}) {
        SCOPED_TRACE(c.text);
        Result<QList<inventory::Borrower>> found = inventory::findBorrowers(db.data(), QString::fromUtf8(c.text));
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found->size(), c.found);
    }
    EXPECT_EQ((*inventory::borrowerByCode(db.data(), "K09"))->name, "钱三");
    // Lookup by code needs the whole code, so the prefix K0 finds nothing, although a search for
    // it would.
    EXPECT_FALSE(inventory::borrowerByCode(db.data(), "K0")->has_value());
}

TEST_F(Lending, PrintKeepsTheLinesOfADeletedBorrower)
{
    addBorrower(db, "J01", "赵大");
    DocumentRecord r = draft({line("S1", "个", 2, 0, "一号库")});
    r.head.number = engine.newNumber(lending);
    r.head.partyCode = "J01";
    r.head.partyName = "赵大";
    Result<QString> number = engine.save(lending, r, SaveMode::New, keeper);
    ASSERT_TRUE(number.ok());
    // With the borrower gone, the print must still have the document's line and the contact name
    // saved with it.
    db.exec("delete from 借货人表");
    Result<ReportDataSet> rows = inventory::lendingPrintDataSet(db.data(), *number);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->value(0, rows->columnIndex("联系人")).toString(), "赵大");
}

TEST_F(Lending, PrintNamesTheBorrowerAndTheLoanAndKeepsLongNamesWhole)
{
    addBorrower(db, "J01", "赵大");
    db.exec("insert into 报表参数(公司名,销售电话,地址) values('东方贸易有限公司','0571-8888','幸福路88号')");
    DocumentRecord r = draft({line("S1", "个", 2, 3, "一号库")});
    r.head.number = engine.newNumber(lending);
    r.head.partyCode = "J01";
    r.head.partyName = "赵大";
    r.head.account = "借出";
    r.head.summary = "已经损坏";
    r.head.remark = "五天内";
    r.head.orderNumber = "FP77";
    Result<QString> number = engine.save(lending, r, SaveMode::New, keeper);
    ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
    // The name is written straight into the saved line, so the print has to fit a name three times
    // the base text.
    const QString longName = QStringLiteral("特级有机高山云雾绿茶礼盒装").repeated(3);
    db.exec("update 归还子 set 品名=? where 单号=?", {longName, *number});

    Result<Report> report = inventory::lendingReport(db.data(), *number, "赵大", "五天内");
    ASSERT_TRUE(report.ok()) << report.error().message.toStdString();
    // The template is located relative to this source file, in the shipped program folder.
    const QString shipped = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                            QStringLiteral("/../../apps/program/") + inventory::lendingTemplate();
    ASSERT_TRUE(report.value().loadFromFile(shipped).ok());
    Result<ReportDocument> document = report->prepare();
    ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
    // Joining page zero's texts lets each expected phrase be matched as a substring. 6.00 is the
    // quantity 2 times the price 3.
    const QString page = document->texts(0).join(QLatin1Char('|'));
    for (const char *expected : {"电话: 0571-8888  地址: 幸福路88号", "借货人: 赵大  电话: 1380000  住址: 城东",
                                 "管理性质: 借出  归还日期: 五天内  备注: 已经损坏", "发票号: FP77", "S1", "6.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
    // the long name prints whole on a taller row, and the row's cells stay even
    double nameHeight = 0, amountHeight = 0;
    for (const ReportItem &item : document->pages[0].items) {
        if (item.text == longName) nameHeight = item.rect.height();
        // Only the first item reading 6.00 is kept, so a later item with the same text cannot
        // replace it.
        if (item.text == QStringLiteral("6.00") && amountHeight == 0) amountHeight = item.rect.height();
    }
    EXPECT_GT(nameHeight, 6);
    EXPECT_DOUBLE_EQ(amountHeight, nameHeight);
}
