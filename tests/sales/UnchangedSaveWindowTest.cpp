/*
 * Checks two things in the entry windows. A stored document opened, changed and saved with nothing
 * altered keeps every column of its head row. A new purchase document saves no account unless one
 * is chosen. stored() writes a 货位 and an account that none of the window's lists offers, so a
 * window that fills its controls from their lists and writes them back would change the head.
 * headRow renders the head row as name=value strings in column order, so the before and after rows
 * compare position by position.
 */
#include "tests/sales/EntryWindowsFixture.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using K = TDocumentKind;

class UnchangedSaveWindowTest : public EntryWindowsFixture {
  protected:
    void SetUp() override
    {
        EntryWindowsFixture::SetUp();
        // Every 商品 gets the unit 个 and a 售价 of 4.
        db.exec("update 商品 set 单位='个',售价=4");
    }

    // A stored document of `kind` as its window saves one, but with a hidden 货位 and an account that none of
    // the window's lists offers; `summary` is the 摘要 the window writes.
    QString stored(K kindId, DocumentActions &actions, const QString &summary)
    {
        const DocumentKindInfo &kind = documentKind(kindId);
        DocumentRecord r = documentOf(kindId, actions);
        // Stocktake kinds store 一号仓库 and all other kinds store 门店仓库. The check at 531 expects the
        // same choice.
        r.head.location = kind.stock == StockEffect::Stocktake ? "一号仓库" : "门店仓库";
        // Only dkLendReturn stores 借出 as its account. All other kinds store 微信收款.
        r.head.account = kindId == K::dkLendReturn ? "借出" : "微信收款";
        r.head.invoiceNumber = "FP01";
        r.head.summary = summary;
        r.head.deliveryDate = "2026-05-21";
        return saved(actions, kindId, r);
    }
    QStringList headRow(const DocumentKindInfo &kind, const QString &number)
    {
        // The head table is the kind's numberTable. A failed read or a missing row gives an empty
        // list.
        Result<QSqlQuery> q =
            db.data().read(QStringLiteral("select * from %1 where 单号=?").arg(kind.numberTable.toString()), {number});
        EXPECT_TRUE(q.ok());
        QStringList row;
        if (!q) return row;
        QSqlQuery found = std::move(q).value();
        if (!found.next()) return row;
        const QSqlRecord r = found.record();
        for (int i = 0; i < r.count(); ++i)
            row << r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
        return row;
    }
};

TEST_F(UnchangedSaveWindowTest, ADocumentSavedWithoutAChangeKeepsItsHead)
{
    for (const EntryWindow &c : entryWindows()) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const QString number = stored(c.kind, c.actions, QString::fromUtf8(c.summary));
        ASSERT_FALSE(number.isEmpty());
        const QStringList before = headRow(kind, number);
        // This confirms the unoffered 货位 really was stored, so the comparison after saving covers
        // it.
        ASSERT_TRUE(before.join(' ').contains("货位=" +
                                              QString(kind.stock == StockEffect::Stocktake ? "一号仓库" : "门店仓库")));

        std::unique_ptr<TDocumentEntryForm> window = c.make();
        // The window opens in Approve mode. TBO18C starts the change and SBO1BC saves it, and each
        // step reports the last prompt if it fails.
        ASSERT_TRUE(window->openBill(number, TDocumentEntryForm::OpenMode::Approve));
        QTest::mouseClick(window->findChild<QAbstractButton *>("TBO18C"), Qt::LeftButton);
        ASSERT_TRUE(window->isEditing()) << prompts.last().toStdString();
        QTest::mouseClick(window->findChild<QAbstractButton *>("SBO1BC"), Qt::LeftButton);
        ASSERT_FALSE(window->isEditing()) << prompts.last().toStdString();
        const QStringList after = headRow(kind, number);
        // Rows of equal length are compared column by column. Each difference is listed as "before
        // → after".
        ASSERT_EQ(after.size(), before.size());
        QStringList changed;
        for (qsizetype i = 0; i < before.size(); ++i)
            if (after.at(i) != before.at(i)) changed << before.at(i) + QStringLiteral(" → ") + after.at(i);
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QStringLiteral("; ")).toStdString();
    }
}

// A new document starts with no account chosen: the first of the list is nobody's choice.
TEST_F(UnchangedSaveWindowTest, ANewOrderOrReturnTakesNoAccountItWasNotGiven)
{
    for (const auto &[name, kindId] :
         {std::pair{"purchase order", K::dkPurchaseOrder}, std::pair{"purchase return", K::dkPurchaseReturn},
          std::pair{"purchase receipt", K::dkPurchaseReceipt}}) {
        SCOPED_TRACE(name);
        // One account is inserted so the window's list has a first entry it could fall back on. It
        // is deleted at the end of each pass, so every pass starts with exactly that one row.
        db.exec("insert into 银行账户(科目编码,科目名称) values('01','现金')");
        std::unique_ptr<TDocumentEntryForm> window;
        if (kindId == K::dkPurchaseOrder) window = std::make_unique<purchasing::PurchaseOrderForm>(db.data(), orders);
        if (kindId == K::dkPurchaseReturn) window = std::make_unique<purchasing::PurchaseReturnForm>(db.data(), engine);
        if (kindId == K::dkPurchaseReceipt)
            window = std::make_unique<purchasing::PurchaseReceiptForm>(db.data(), engine);
        // TBO5B starts a new document, and its number is read before anything is entered.
        QTest::mouseClick(window->findChild<QAbstractButton *>("TBO5B"), Qt::LeftButton);
        const QString number = window->currentNumber();
        auto *supplier = window->findChild<QLineEdit *>("Edit3");
        supplier->setText("红星");
        // Pressing Return after the supplier name lets the window take it up, as a user would.
        QTest::keyClick(supplier, Qt::Key_Return);
        DocumentLineGrid *grid = window->lineGrid();
        // One line is entered: 2 个 of S1 at 3 with discount 1, from 一号仓库.
        grid->setCell(0, DocumentLineGrid::Code, "S1");
        grid->setCell(0, DocumentLineGrid::Unit, "个");
        grid->setCell(0, DocumentLineGrid::Quantity, "2");
        grid->setCell(0, DocumentLineGrid::Price, "3");
        grid->setCell(0, DocumentLineGrid::Discount, "1");
        grid->setCell(0, DocumentLineGrid::Location, "一号仓库");
        QTest::mouseClick(window->findChild<QAbstractButton *>("SBO1BC"), Qt::LeftButton);
        ASSERT_FALSE(window->isEditing()) << prompts.last().toStdString();
        const DocumentKindInfo &kind = documentKind(kindId);
        // The account column's name differs by kind, so it comes from kind.columns.account.
        EXPECT_EQ(db.value(QStringLiteral("select %1 from %2 where 单号=?")
                               .arg(kind.columns.account.toString(), kind.numberTable.toString()),
                           {number})
                      .toString(),
                  "");
        db.exec("delete from 银行账户");
    }
}

} // namespace
