/*
 * Prepares the sales tests' shared database. The setup grants operator 001 the 出货单开票 right, sets
 * prices for S1 and S3, adds customers K01 and K02 with their price kinds, and stocks 一号库. The
 * helpers build a sale draft with a fresh engine number, save it through sales::saveSale, and
 * return the saved number.
 */
#pragma once

#include "sales/logic/SaleSave.h"
#include "tests/support/DocumentFixture.h"

// The document fixture with customers and stock: K01 东方超市 priced by 价格6, K02 西城商行 by 批价; 一号库 holds
// 100 S1 and 240 S3 (进价 2 and 0.5).
class SaleFixture : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        db.exec("update 权限密码 set 出货单开票='1' where 工号='001'");
        db.exec("update 商品 set 售价=3,批价=2.5,价格六=2.8,价格11=2.2 where 编码='S1'");
        db.exec("update 商品 set 售价=0.8,批价=0.7 where 编码='S3'");
        addCustomer("K01", "东方超市", "价格6");
        addCustomer("K02", "西城商行", "批价");
        setStock("一号库", "S1", 100);
        setStock("一号库", "S3", 240);
    }
    void addCustomer(const QString &code, const QString &name, const QString &kind)
    {
        db.exec("insert into 客户(编码,公司名,性质) values(?,?,?)", {code, name, kind});
    }
    void setStock(const QString &location, const QString &code, double quantity)
    {
        // The location's table is set to the quantity while 库存 is raised by it, so calling this
        // twice for one product adds to 库存 twice.
        db.exec(QStringLiteral("update \"%1\" set 数量=? where 编码=?").arg(location), {quantity, code});
        db.exec("update 库存 set 数量=数量+? where 编码=?", {quantity, code});
    }
    DocumentRecord saleDraft(const QList<DocumentLine> &lines, const QString &customer = "K01",
                             const QString &name = "东方超市")
    {
        DocumentRecord r = draft(lines);
        r.head.number = engine.newNumber(sale);
        r.head.partyCode = customer;
        r.head.partyName = name;
        return r;
    }
    Result<sales::SaleSaveOutcome> saveSale(const DocumentRecord &record, bool allowZeroStock = true,
                                            SaveMode mode = SaveMode::New)
    {
        // allowZeroStock defaults to true, so a save goes ahead whatever the stock unless a test
        // asks otherwise.
        return sales::saveSale(db.data(), engine, record, mode, {allowZeroStock, "王五"}, by);
    }
    QString savedSale(const QList<DocumentLine> &lines)
    {
        Result<sales::SaleSaveOutcome> done = saveSale(saleDraft(lines));
        EXPECT_TRUE(done.ok()) << (done ? QString() : done.error().message).toStdString();
        // On failure the message is reported and an empty number is returned.
        return done ? done->number : QString();
    }

    const DocumentKindInfo &sale = documentKind(TDocumentKind::dkSale);
};
