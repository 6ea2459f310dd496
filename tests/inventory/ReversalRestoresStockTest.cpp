#include "tests/support/DocumentFixture.h"

#include "foundation/logic/database/Tdata.h"

#include <QRandomGenerator>

#include <map>

namespace {
using K = TDocumentKind;

// Every kind whose approval moves stock.
const K kStockKinds[] = {K::dkPurchaseReceipt, K::dkPurchaseReturn, K::dkSale,      K::dkSalesReturn,
                         K::dkOtherOut,        K::dkOtherIn,        K::dkStocktake, K::dkTransfer};

const QStringList kLocations{QStringLiteral("一号库"), QStringLiteral("二号库")};
const QStringList kProducts{QStringLiteral("S1"), QStringLiteral("S3")};

// Each stock row, movement sum and money balance an approval can change, by a readable key.
using Snapshot = std::map<QString, double>;
// Figures agree when they agree to the cent.
constexpr double kCent = 0.005;
} // namespace

// Opening stock in both locations, 库存 their sum, one 库存3 row each, one cash account; documents stored as
// their windows store them, then approved and reversed through the engine.
class StockReversal : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        for (const QString &location : kLocations)
            for (const QString &code : kProducts) {
                db.exec(QStringLiteral("update \"%1\" set 数量=1000,金额=2000 where 编码=?").arg(location), {code});
                db.exec("insert into 库存3(货位,编码,数量,金额,日期,标记) values(?,?,1000,2000,'2026-03-01',0)",
                        {location, code});
            }
        db.exec("update 库存 set 数量=2000,金额=4000");
        db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',500,500)");
    }

    // A stored, unapproved document of `kind`: S1 at 一号库 and S3 at 二号库 (a transfer moves each the other
    // way; a stocktake counts both at 一号库).
    QString stored(Tdata &data, K kindId, double s1, double s3)
    {
        const DocumentKindInfo &kind = documentKind(kindId);
        const QString number = kind.prefix.toString() + QString::number(++m_numbers);
        const QString head = kind.numberTable.toString();
        const QString lines = kind.lineTable.toString();
        const auto run = [&data](const QString &sql, const QVariantList &values) {
            const Result<QSqlQuery> done = data.run(sql, values);
            ASSERT_TRUE(done.ok()) << done.error().message.toStdString() << " " << done.error().detail.toStdString();
        };
        const double total = s1 * 3 + s3 * 0.25;
        run(QStringLiteral("insert into %1(单号,审核标志,%2,%3) values(?,0,'2026-03-05',?)")
                .arg(head, kind.columns.date.toString(), kind.columns.amountTotal.toString()),
            {number, total});
        if (kind.stock == StockEffect::Stocktake) {
            run(QStringLiteral("update 盘点主 set 货位='一号库' where 单号=?"), {number});
            for (const auto &[sequence, code, count] : {std::tuple{1, "S1", s1}, std::tuple{2, "S3", s3}})
                run(QStringLiteral("insert into 盘点子(序号,单号,编码,单位,盘存数量) values(?,?,?,'个',?)"),
                    {sequence, number, QString::fromUtf8(code), QString::number(count)});
            return number;
        }
        const bool transfer = kind.stock == StockEffect::Transfer;
        const QString columns = transfer ? QStringLiteral("入库仓库,出货仓库") : kind.lineLocationColumn.toString();
        const QString values = transfer ? QStringLiteral("?,?") : QStringLiteral("?");
        for (const auto &[sequence, code, quantity, price, location, other] :
             {std::tuple{1, "S1", s1, 3.0, "一号库", "二号库"}, std::tuple{2, "S3", s3, 0.25, "二号库", "一号库"}}) {
            QVariantList row{sequence, number,           QString::fromUtf8(code),
                             quantity, quantity * price, QString::fromUtf8(transfer ? other : location)};
            if (transfer) row << QString::fromUtf8(location);
            run(QStringLiteral("insert into %1(序号,单号,编码,数量,金额,%2) values(?,?,?,?,?,%3)")
                    .arg(lines, columns, values),
                row);
        }
        return number;
    }
    QString stored(K kind) { return stored(db.data(), kind, 3, 24); }

    Snapshot snapshot()
    {
        Snapshot s;
        for (const QString &location : kLocations)
            for (const QString &code : kProducts) {
                const QString key = location + QLatin1Char('/') + code;
                s[key + QStringLiteral(" 数量")] = stockIn(location, code);
                s[key + QStringLiteral(" 金额")] = stockIn(location, code, "金额");
                s[QStringLiteral("库存3 ") + key + QStringLiteral(" 数量")] =
                    db.value("select coalesce(sum(数量),0) from 库存3 where 货位=? and 编码=?", {location, code})
                        .toDouble();
                s[QStringLiteral("库存3 ") + key + QStringLiteral(" 金额")] =
                    db.value("select coalesce(sum(金额),0) from 库存3 where 货位=? and 编码=?", {location, code})
                        .toDouble();
            }
        for (const QString &code : kProducts) {
            s[QStringLiteral("库存/") + code + QStringLiteral(" 数量")] = total(code);
            s[QStringLiteral("库存/") + code + QStringLiteral(" 金额")] = total(code, "金额");
        }
        s[QStringLiteral("现金 期未额")] = db.value("select 期未额 from 银行帐户表 where 账户名称='现金'").toDouble();
        s[QStringLiteral("应付款")] = db.value("select coalesce(sum(还欠进货款),0) from 采购应付款表").toDouble();
        s[QStringLiteral("应收款")] = db.value("select coalesce(sum(欠款),0) from 销售应收款表").toDouble();
        return s;
    }
    static void expectSame(const Snapshot &before, const Snapshot &after)
    {
        for (const auto &[key, value] : before) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_NEAR(after.at(key), value, kCent);
        }
    }
    // The reversal moved every figure by exactly the opposite of what the approval moved.
    static void expectUndone(const Snapshot &beforeApproval, const Snapshot &approved, const Snapshot &beforeReversal,
                             const Snapshot &reversed)
    {
        for (const auto &[key, value] : beforeApproval) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_NEAR(reversed.at(key) - beforeReversal.at(key), value - approved.at(key), kCent);
        }
    }

    int m_numbers = 0;
};

TEST_F(StockReversal, AReversalAfterAPriceChangePostsBackWhatTheApprovalPosted)
{
    for (const K kindId : kStockKinds) {
        const DocumentKindInfo &kind = documentKind(kindId);
        SCOPED_TRACE(kind.numberTable.toString().toStdString());
        const QString number = stored(kindId);
        const Snapshot start = snapshot();
        const Result<ApprovalOutcome> approved = engine.approve(kind, number, by);
        ASSERT_TRUE(approved.ok()) << approved.error().message.toStdString();
        // a purchase receipt's save does this to 进价
        db.exec("update 商品 set 进价=10 where 编码='S1'");
        db.exec("update 商品 set 进价=7.33 where 编码='S3'");
        const Result<void> reversed = engine.reverse(kind, number, by);
        ASSERT_TRUE(reversed.ok()) << reversed.error().message.toStdString();
        expectSame(start, snapshot());
        db.exec("update 商品 set 进价=2 where 编码='S1'");
        db.exec("update 商品 set 进价=0.5 where 编码='S3'");
    }
}

// An approval followed by its reversal leaves every stock row, movement sum and balance where it started, with a
// price change, another document's movement and a second connection's work between the two steps.
TEST_F(StockReversal, ApprovalThenReversalRestoresEverythingWhateverHappensBetween)
{
    QRandomGenerator random(20260305);
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);
    const auto cents = [&random](int low, int high) { return random.bounded(low * 100, high * 100) / 100.0; };
    // quantities that leave every location well stocked (a stocktake counts near the book), so no transfer
    // after them is refused for want of stock
    const auto storedAt = [&](Tdata &data, K kindId) {
        const double base = documentKind(kindId).stock == StockEffect::Stocktake ? 900 : 0;
        return stored(data, kindId, base + random.bounded(1, 40), base + random.bounded(1, 200));
    };
    for (int round = 0; round < 3; ++round)
        for (const K kindId : kStockKinds) {
            const DocumentKindInfo &kind = documentKind(kindId);
            SCOPED_TRACE(kind.numberTable.toString().toStdString() + " round " + std::to_string(round));
            const Snapshot start = snapshot();
            const QString number = storedAt(db.data(), kindId);
            const Result<ApprovalOutcome> approved = engine.approve(kind, number, by);
            ASSERT_TRUE(approved.ok()) << approved.error().message.toStdString();
            const Snapshot afterApproval = snapshot();

            // between the steps: a new 进价 from either connection, a movement of another kind approved and
            // reversed later by the second connection
            for (const QString &code : kProducts) {
                Tdata &through = random.bounded(2) ? other : db.data();
                ASSERT_TRUE(through.run("update 商品 set 进价=? where 编码=?", {cents(1, 20), code}).ok());
            }
            const K movedKind = kStockKinds[random.bounded(int(std::size(kStockKinds)))];
            const QString moved = storedAt(other, movedKind);
            const Result<ApprovalOutcome> movedApproval = otherEngine.approve(documentKind(movedKind), moved, by);
            ASSERT_TRUE(movedApproval.ok()) << movedApproval.error().message.toStdString();

            const Snapshot beforeReversal = snapshot();
            const Result<void> reversed = engine.reverse(kind, number, by);
            ASSERT_TRUE(reversed.ok()) << reversed.error().message.toStdString();
            expectUndone(start, afterApproval, beforeReversal, snapshot());
            const Result<void> movedBack = otherEngine.reverse(documentKind(movedKind), moved, by);
            ASSERT_TRUE(movedBack.ok()) << movedBack.error().message.toStdString();
            expectSame(start, snapshot());
        }
}
