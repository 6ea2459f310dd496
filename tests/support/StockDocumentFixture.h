/*
 * Gives the stock-document tests a database that also holds the stock operator, product B12 with a
 * zero row in both locations' stock tables, and helpers for stocktake sheets. stock() writes a
 * location's row and a 库存3 row, then sums 库存 from every 库存3 row of the code. sheet() builds a
 * stocktake record under a fresh number, and savedSheet() saves it as new on behalf of `keeper`,
 * the same operator SetUp adds.
 */
#pragma once

#include "tests/support/DocumentFixture.h"

#include "inventory/logic/StocktakeActions.h"

// The stock documents: DocumentFixture plus product B12 (个, box 箱 of 12, 进价 1.5, bar code 6900000000120) and
// an operator with the stock rights.
class StockDocumentFixture : public DocumentFixture {
  protected:
    void SetUp() override
    {
        // The base setup runs first, since the operator and product rows go into the database it
        // makes.
        DocumentFixture::SetUp();
        // Operator 003 gets exactly these five rights, the ones the stocktake, transfer and
        // lending tests act under.
        db.addOperator(QStringLiteral("003"), QStringLiteral("王库管"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("库存盘点调整"),
                        QStringLiteral("库存调拨"), QStringLiteral("借还货管理")});
        addProduct(QStringLiteral("B12"), QStringLiteral("饮料"), 1.5, QStringLiteral("个"), QStringLiteral("箱个"),
                   QStringLiteral("1箱*12个"), QStringLiteral("箱"), 12, QStringLiteral("6900000000120"));
        // Each location has its own stock table, named after it, so the table name is spliced into
        // the statement while the location is bound as 货位.
        for (const char *location : {"一号库", "二号库"})
            db.exec(QStringLiteral("insert into \"%1\"(货位,编码,数量,金额) values(?,'B12',0,0)")
                        .arg(QString::fromUtf8(location)),
                    {QString::fromUtf8(location)});
    }
    // The product's row at a location set to a quantity at its 进价 value, one 库存3 row of it, 库存 rebuilt.
    void stock(const QString &location, const QString &code, double quantity, double value)
    {
        // The location's own row is overwritten, but each call adds another 库存3 row, so calling it
        // twice for one location counts both rows in 库存.
        db.exec(QStringLiteral("update \"%1\" set 数量=?,金额=? where 编码=?").arg(location), {quantity, value, code});
        db.exec("insert into 库存3(货位,编码,数量,金额,日期,标记) values(?,?,?,?,'2026-03-01',0)",
                {location, code, quantity, value});
        // 库存 is rebuilt as the sum over every location's 库存3 rows: 24 at 36 in 一号库 and 12 at 18 in
        // 二号库 give B12 a total of 36 at 54.
        db.exec("update 库存 set 数量=(select coalesce(sum(数量),0) from 库存3 where 库存3.编码=库存.编码),"
                "金额=(select coalesce(sum(金额),0) from 库存3 where 库存3.编码=库存.编码) where 编码=?",
                {code});
    }
    DocumentRecord sheet(const QString &location, const QList<DocumentLine> &lines)
    {
        DocumentRecord r;
        // Each sheet asks the engine for a new stocktake number; the date and time are fixed so
        // that results do not depend on the clock.
        r.head.number = engine.newNumber(stocktake);
        r.head.location = location;
        r.head.date = QStringLiteral("2026-03-05");
        r.head.time = QStringLiteral("10:00:00");
        // The operator name is the same one SetUp gave operator 003.
        r.head.operatorName = QStringLiteral("王库管");
        r.lines = lines;
        return r;
    }
    QString savedSheet(const QString &location, const QList<DocumentLine> &lines)
    {
        // Saved as a new document by `keeper`. On failure the error message goes into the failed
        // expectation and an empty number is returned, so the test carries on.
        Result<QString> number = sheets.save(stocktake, sheet(location, lines), SaveMode::New, keeper);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }

    // Built from the database and engine the base fixture already set up.
    inventory::StocktakeActions sheets{db.data(), engine};
    const DocumentKindInfo &stocktake = documentKind(TDocumentKind::dkStocktake);
    const DocumentKindInfo &transfer = documentKind(TDocumentKind::dkTransfer);
    const DocumentKindInfo &lending = documentKind(TDocumentKind::dkLendReturn);
    // Names the same operator 003 that SetUp adds, with the same name.
    const OperatorContext keeper{QStringLiteral("003"), QStringLiteral("王库管")};
};
