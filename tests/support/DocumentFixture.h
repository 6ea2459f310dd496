/*
 * Gives purchase-receipt tests a seeded database, a document engine over it, and helpers that
 * build, save and approve documents and read stock back. SetUp adds two operators, but only 001
 * gets rights, then two products, two locations and the supplier. draft() draws a fresh number
 * from the engine on each call, so saved() and savedFor() each store a new document as `by`.
 * Members are built in declaration order, so the fixed clock is already in force when the database
 * and engine are made.
 */
#pragma once

#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include "tests/support/FixedClock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// Purchase-receipt fixture: locations 一号库 and 二号库; product S1 in 个 only (进价 2), product S3 in three
// units 箱 (12 盒), 盒 (10 个), 个 (进价 0.5); supplier G01; operator 001 with the document rights.
class DocumentFixture : public ::testing::Test {
  public:
    DocumentFixture() = default;
    // The set reached over `transport` (OverEachTransport).
    explicit DocumentFixture(Transport transport) : db(transport) {}

  protected:
    void SetUp() override
    {
        // Operator 001 gets the approve and reverse rights and both purchase billing rights.
        // Operator 002 is added with none, and `clerk` below names it.
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("采购进货开票"),
                        QStringLiteral("采购退货开票")});
        db.addOperator(QStringLiteral("002"), QStringLiteral("李开票"));
        // S1 has one unit, so its pack is 1 and every quantity is in 个.
        addProduct(QStringLiteral("S1"), QStringLiteral("毛巾"), 2, QStringLiteral("个"), QStringLiteral("个"),
                   QStringLiteral("1个"), QStringLiteral("个"), 1, QStringLiteral("6900000000011"));
        // A pack of 120 is one 箱 counted in 个: 12 盒 of 10 个 each, as the spec text spells out.
        addProduct(QStringLiteral("S3"), QStringLiteral("铅笔"), 0.5, QStringLiteral("个*10"), QStringLiteral("箱盒个"),
                   QStringLiteral("1箱*12盒*10个"), QStringLiteral("箱"), 120, QStringLiteral("6900000000035"));
        db.addLocation(QStringLiteral("一号库"));
        db.addLocation(QStringLiteral("二号库"));
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('G01','红星批发')"));
    }

    void addProduct(const QString &code, const QString &name, double price, const QString &unitText,
                    const QString &unitNames, const QString &spec, const QString &large, double pack,
                    const QString &barcode, const QString &retired = QStringLiteral("否"))
    {
        // Arguments land by position, not by name. unitText goes to 单位, unitNames to 换算数, spec to
        // 柜组, large to 大包装, pack to 小包装 and barcode to 备注. retired defaults to 否.
        db.exec(QStringLiteral("insert into 商品(编码,品名,进价,单位,换算数,柜组,大包装,小包装,备注,淘汰否) "
                               "values(?,?,?,?,?,?,?,?,?,?)"),
                {code, name, price, unitText, unitNames, spec, large, pack, barcode, retired});
        // Each product starts with a 库存 row at quantity 0 and amount 0, so total() finds a row
        // before any receipt.
        db.exec(QStringLiteral("insert into 库存(编码,数量,金额) values(?,0,0)"), {code});
    }

    // Builds a line as a user would type it: unit, quantity and price as entered, and a location
    // defaulting to 一号库. The name is filled with the product code itself.
    static DocumentLine line(const QString &code, const QString &unit, double quantity, double price,
                             const QString &location = QStringLiteral("一号库"), double discount = 1)
    {
        DocumentLine l;
        l.productCode = code;
        l.enteredUnit = unit;
        l.enteredQuantity = quantity;
        l.enteredPrice = price;
        l.location = location;
        l.discount = discount;
        l.name = code;
        return l;
    }
    // Builds a receipt head for supplier G01 at a fixed date and time, without saving it. Each
    // call asks the engine for a new receipt number.
    DocumentRecord draft(const QList<DocumentLine> &lines, const QString &order = {})
    {
        DocumentRecord r;
        r.head.number = engine.newNumber(receipt);
        r.head.partyCode = QStringLiteral("G01");
        r.head.partyName = QStringLiteral("红星批发");
        r.head.orderNumber = order;
        r.head.date = QStringLiteral("2026-03-05");
        r.head.time = QStringLiteral("10:00:00");
        r.head.operatorName = QStringLiteral("张经理");
        r.lines = lines;
        return r;
    }
    QString saved(const QList<DocumentLine> &lines, const QString &order = {})
    {
        // A failed save fails the test with the engine's message but does not stop it. It returns
        // an empty number so the caller can go on.
        Result<QString> number = engine.save(receipt, draft(lines, order), SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    // A document of `kind` for the party, one line of S1 at `price`, saved; approvedFor approves it too.
    QString savedFor(TDocumentKind kind, const QString &partyCode, const QString &partyName, double price)
    {
        const DocumentKindInfo &info = documentKind(kind);
        DocumentRecord r = draft({line(QStringLiteral("S1"), QStringLiteral("个"), 1, price)});
        // The receipt number that draft() drew is replaced by one for `info`'s kind. Only the
        // party and the line's price vary.
        r.head.number = engine.newNumber(info);
        r.head.partyCode = partyCode;
        r.head.partyName = partyName;
        Result<QString> number = engine.save(info, r, SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    void approve(TDocumentKind kind, const QString &number)
    {
        // The approval is made as `by`, the operator holding the approve right. A failure is
        // reported without ending the test.
        Result<ApprovalOutcome> done = engine.approve(documentKind(kind), number, by);
        EXPECT_TRUE(done.ok()) << (done ? QString() : done.error().message).toStdString();
    }
    QString approvedFor(TDocumentKind kind, const QString &partyCode, const QString &partyName, double price)
    {
        const QString number = savedFor(kind, partyCode, partyName, price);
        approve(kind, number);
        return number;
    }
    double stockIn(const QString &location, const QString &code, const char *column = "数量")
    {
        // Each location is a table named after it, so the location is quoted into the SQL as a
        // table name. For example, stockIn("一号库", "S3") reads 数量 from "一号库" for S3. Pass "金额" as
        // `column` to read the amount instead.
        return db
            .value(QStringLiteral("select %1 from \"%2\" where 编码=?").arg(QString::fromUtf8(column), location),
                   {code})
            .toDouble();
    }
    double total(const QString &code, const char *column = "数量")
    {
        return db.value(QStringLiteral("select %1 from 库存 where 编码=?").arg(QString::fromUtf8(column)), {code})
            .toDouble();
    }
    int flag(const QString &number)
    {
        // Reads only 进货主, so it sees receipts. A document savedFor() stored under another kind is
        // not found here.
        return db.value(QStringLiteral("select 审核标志 from 进货主 where 单号=?"), {number}).toInt();
    }

    // The first member, so the clock is fixed before the database and engine exist.
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0))};
    TestDatabase db;
    // Must follow `db` in declaration order, since it is built from db.data().
    inventory::DocumentEngine engine{db.data()};
    const DocumentKindInfo &receipt = documentKind(TDocumentKind::dkPurchaseReceipt);
    // `by` is operator 001, the one given rights in SetUp. `clerk` is 002, which has none.
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const OperatorContext clerk{QStringLiteral("002"), QStringLiteral("李开票")};
};
