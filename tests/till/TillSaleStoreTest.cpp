/*
 * Checks the till's sale saving, voiding, member lookup, held-bill lists, receipt layout and shift
 * handover against a fresh test database. SaleFixture seeds one cashier, three products and two
 * members, builds drafts under one fixed number and saves them through SaveDocument. Each case
 * then reads back 销售主, 销售子 and 日志 with rowsText, along with the GBK receipt written as output.txt
 * in the database folder. The failure cases first break a save with FailingSave, then retry or
 * void it, sometimes from a second Tdata connection standing in for another till.
 */
#include "till/logic/TillSaleStore.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/GbkCodec.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/RowsText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/till/TillFixture.h"
#include "till/logic/ShiftHandover.h"
#include "till/logic/TillMember.h"
#include "till/logic/TillReceiptBody.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace till;

namespace {

// The operator every save and void runs as; its name is what lands in 销售主.操作员, which is why the
// held-bill and handover cases match on that literal name.
const OperatorContext kCashier{QStringLiteral("002"), QStringLiteral("李收银")};

// Builds a TillLine from UTF-8 literals; the fourth field is always 1.00 and the eighth is left
// empty, so cases vary only code, unit, quantity, price, amount and name.
TillLine line(const char *code, const char *unit, const char *quantity, const char *price, const char *amount,
              const char *name = "")
{
    return TillLine{
        QString::fromUtf8(code),  QString::fromUtf8(unit),   QString::fromUtf8(quantity), QStringLiteral("1.00"),
        QString::fromUtf8(price), QString::fromUtf8(amount), QString::fromUtf8(name),     QString()};
}

// Products: P1 可乐 (个, 进价 1.5), P2 啤酒 in 件 of 12 个 (进价 2), P9 retired.
struct SaleFixture {
    // The clock's 10:20:30 on 2026-12-13 matches the draft's number, date and time, so a colliding
    // save moves to the next second and shows up as POS20261213102031.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    TestDatabase db;
    SaleFixture()
    {
        // Grants POS前台销售 to the cashier before any save runs.
        db.addOperator(kCashier.number, kCashier.name, {QStringLiteral("POS前台销售")});
        // P1 sells by the single 个 at conversion 1 with a cost of 1.5, which surfaces as 成本价 in
        // 销售子.
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"), 1.5, QStringLiteral("1个"), QStringLiteral("个"),
                      1);
        // P2 converts 12 个 to one 件, so a line of 2 件 is stored as 数量 24 with 件数量 2.
        db.addProduct(QStringLiteral("P2"), QStringLiteral("啤酒"), 2, QStringLiteral("1件*12个"),
                      QStringLiteral("件个"), 12);
        db.addProduct(QStringLiteral("P9"), QStringLiteral("旧货"), 1);
        db.exec(QStringLiteral("update 商品 set 单位='个',售价=3 where 编码='P1'"));
        db.exec(QStringLiteral("update 商品 set 单位='个',大包装='件',售价=4 where 编码='P2'"));
        db.exec(QStringLiteral("update 商品 set 淘汰否='是' where 编码='P9'"));
        // Both members carry the 黄金会员 price class; C002 exists so the card cases can read a card
        // as a different member.
        db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,会员售价) values('C001','张三','黄金会员')"));
        db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,会员售价) values('C002','李四','黄金会员')"));
    }
    // A sale of member C001 张三, whose card was read for it.
    TillSaleDraft draft(QList<TillLine> lines, const QString &number = QStringLiteral("POS20261213102030"))
    {
        // The draft is new (reopened false) and carries member C001 at class 黄金会员 with discount
        // 0.90 and warehouse 门店; the card cases override cardNumber, memberName and reopened.
        return TillSaleDraft{number,
                             false,
                             QStringLiteral("2026-12-13"),
                             QStringLiteral("10:20:30"),
                             QStringLiteral("王五"),
                             QStringLiteral("C001"),
                             QStringLiteral("黄金会员"),
                             QStringLiteral("0.90"),
                             QStringLiteral("门店"),
                             std::move(lines),
                             QStringLiteral("张三")};
    }
    // Saves into the fixture's own folder, which is also where the receipt file output.txt is
    // checked.
    Result<TillSaleSaved> save(const TillSaleDraft &d) { return SaveDocument(db.data(), kCashier, d, db.folder()); }
    // the log's texts in text order (rows of one second have no order of their own)
    QString logs()
    {
        // rowsText separates rows with a blank and log texts contain none, so splitting gives one
        // text per row; sorting puts 修改 before 新增 no matter which was written first.
        QStringList texts = rowsText(db, QStringLiteral("select 操作内容 from 日志")).split(QLatin1Char(' '));
        texts.sort();
        return texts.join(QLatin1Char(' '));
    }
};

// The sale POS20261213102030 of one 可乐 saved, the save failing as `failure` says.
void saveOneColaFailing(SaleFixture &f, const SaveFailure &failure)
{
    // FailingSave arms the failure on 销售子 for as long as it lives, so only this one save is broken
    // and the caller's retry or void runs normally.
    FailingSave failing(f.db, failure, QStringLiteral("销售子"));
    Result<TillSaleSaved> failed = f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")}));
    ASSERT_FALSE(failed.ok());
    // Only the failures that drop the connection must report Disconnected; other injected failures
    // may report any kind.
    if (failure.loss) {
        EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
    }
}

} // namespace

// Saves a unit line and a 件 line, with an empty TillLine that is skipped. The header total comes
// to 6 + 96 = 102, and 发票号 holds the card while 客户编码 holds the walk-in customer SCPOS01.
TEST(TillSave, WritesHeaderLinesLogAndReceiptInSmallestUnits)
{
    SaleFixture f;
    Result<TillSaleSaved> saved = f.save(f.draft(
        {line("P1", "个", "2", "3.00", "6.00", "可乐"), line("P2", "件", "2", "48.00", "96.00", "啤酒"), TillLine{}}));
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_TRUE(saved->kept);
    EXPECT_EQ(saved->number, QStringLiteral("POS20261213102030"));
    EXPECT_EQ(rowsText(f.db, QStringLiteral(
                                 "select 发票号,客户编码,客户名称,金额合计,审核标志,操作员,业务员,摘要,结算标志,日期,"
                                 "时间,数量合计,本次收款 from 销售主")),
              QStringLiteral("C001/SCPOS01/商场POS直接客户/102/0/李收银/王五/销售/未付清/2026-12-13/10:20:30/0/0"));
    // The 件 line is stored in the small unit: 数量 24 = 2 × 12, 件售价 48, amount 96, and the price
    // class 黄金会员 fills each line's 客户编码.
    EXPECT_EQ(
        rowsText(f.db,
                 QStringLiteral("select 序号,编码,品名,单位,售价,大单位,数量,件数量,进率,件售价,金额,成本价,出货仓库,"
                                "客户编码 from 销售子 order by 序号")),
        QStringLiteral("1/P1/可乐/个/0/个/2/2/1/3/6/1.5/门店/黄金会员 2/P2/啤酒/个/0/件/24/2/1/48/96/2/门店/黄金会员"));
    EXPECT_EQ(f.logs(), QStringLiteral("新增销售单据,单据号为:POS20261213102030"));
    // The receipt is written GBK-encoded, so the total is searched for as encoded bytes rather
    // than as text.
    EXPECT_TRUE(fileBytes(f.db.folder() + QStringLiteral("output.txt"))
                    .contains(gbk::encode(QStringLiteral("合计金额:102.00"))));
}

// P9 is retired and NOPE is no product, so only the 可乐 line is stored and the total stays 3; the
// voided line comes back as all zeros.
TEST(TillSave, VoidLinesAreLeftOutAndAnAllVoidSaleKeepsOnlyItsLog)
{
    SaleFixture f;
    Result<TillSaleSaved> saved =
        f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐"), line("P9", "个", "1", "5.00", "5.00", "旧货"),
                        line("NOPE", "个", "1", "5.00", "5.00", "")}));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->lines[1], (TillLine{"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 1);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 金额合计 from 销售主")).toDouble(), 3.0);

    // A sale with no valid line stores no header and no lines and reports kept false, yet still
    // writes its 新增 log.
    SaleFixture all;
    saved = all.save(all.draft({line("P9", "个", "1", "5.00", "5.00", "旧货"), TillLine{}}));
    ASSERT_TRUE(saved.ok());
    EXPECT_FALSE(saved->kept);
    EXPECT_EQ(all.db.count(QStringLiteral("销售主")), 0);
    EXPECT_EQ(all.db.count(QStringLiteral("销售子")), 0);
    EXPECT_EQ(all.logs(), QStringLiteral("新增销售单据,单据号为:POS20261213102030"));
}

// Resaving a reopened sale replaces its lines instead of adding to them, so 销售子 holds 2 rows and
// the total is 9 + 4 = 13.
TEST(TillSave, AReopenedSaleIsReplacedWithoutDuplicatesOnlyWhileUnapproved)
{
    SaleFixture f;
    ASSERT_TRUE(f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")})).ok());
    TillSaleDraft again =
        f.draft({line("P1", "个", "3", "3.00", "9.00", "可乐"), line("P2", "个", "1", "4.00", "4.00", "啤酒")});
    again.reopened = true;
    ASSERT_TRUE(f.save(again).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 2);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 金额合计 from 销售主")).toDouble(), 13.0);
    EXPECT_EQ(f.logs(),
              QStringLiteral("修改销售单据,单据号为:POS20261213102030 新增销售单据,单据号为:POS20261213102030"));

    // Once 审核标志 is 1 the same resave is refused as Refused, leaving the lines and both log rows
    // untouched.
    f.db.exec(QStringLiteral("update 销售主 set 审核标志=1")); // paid meanwhile
    Result<TillSaleSaved> refused = f.save(again);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Refused);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 2);
}

// Runs two connections to one database to stand for two tills.
TEST(TillSave, TwoConnectionsOnOneSaleOneWins)
{
    SaleFixture f;
    Tdata other;
    ASSERT_TRUE(other.open(f.db.source()).ok());

    // both tills made the same number: the second sale takes the next free second
    const QList<TillLine> lines{line("P1", "个", "1", "3.00", "3.00", "可乐")};
    ASSERT_TRUE(f.save(f.draft(lines)).ok());
    // The second till saves a draft with the same number and gets the next free second, 102031,
    // leaving two headers.
    Result<TillSaleSaved> second = SaveDocument(other, kCashier, f.draft(lines), f.db.folder());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->number, QStringLiteral("POS20261213102031"));
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 2);

    // one till voids the sale the other reopened: the resave finds nothing to replace
    ASSERT_TRUE(voidTillSale(other, kCashier, QStringLiteral("POS20261213102030")).ok());
    TillSaleDraft reopened = f.draft(lines);
    reopened.reopened = true;
    EXPECT_EQ(f.save(reopened).error().kind, ErrorKind::Refused);
    EXPECT_EQ(f.db.count(QStringLiteral("销售主"), QStringLiteral("单号='POS20261213102030'")), 0);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子"), QStringLiteral("单号='POS20261213102030'")), 0);

    // a paid sale cannot be voided by either till
    f.db.exec(QStringLiteral("update 销售主 set 审核标志=1 where 单号='POS20261213102031'"));
    // A paid sale is refused for voiding and keeps its line; voiding a number that was never
    // stored succeeds with nothing to delete.
    Result<void> voided = voidTillSale(f.db.data(), kCashier, QStringLiteral("POS20261213102031"));
    ASSERT_FALSE(voided.ok());
    EXPECT_EQ(voided.error().kind, ErrorKind::Refused);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子"), QStringLiteral("单号='POS20261213102031'")), 1);
    EXPECT_TRUE(
        voidTillSale(f.db.data(), kCashier, QStringLiteral("POS20261213999999")).ok()); // never saved: nothing to do
}

// Two tills start at once on a set without the walk-in customer: the first has added it, its transaction still
// open, when the second looks for it. The second finds the one the first added once that has committed.
TEST(TillWalkInCustomer, TwoTillsStartingAtOnceAddItOnce)
{
    // Starts from a set with no walk-in customer, so both calls below have to decide whether to
    // add it.
    TestDatabase db;
    const QString walkIn = QStringLiteral("公司名='商场POS直接客户'");
    ASSERT_EQ(db.count(QStringLiteral("客户"), walkIn), 0);
    TransactionScope first(db.data());
    ASSERT_TRUE(ensureWalkInCustomer(db.data()).ok());
    // The second caller runs on its own thread with its own Tdata opened from the same source, so
    // it is a separate connection that the first transaction's lock can block.
    std::future<Result<void>> second = std::async(std::launch::async, [source = db.source()]() -> Result<void> {
        Tdata other;
        if (Result<void> opened = other.open(source); !opened) return opened;
        return ensureWalkInCustomer(other);
    });
    // on the server the second waits for a lock the first holds; SQLite makes it wait at its begin, unseen
    while (db.data().dialect().isServer() && second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        Result<QVariant> waiting = db.data().scalar(QStringLiteral("select count(*) from pg_locks where not granted"));
        ASSERT_TRUE(waiting.ok());
        if (waiting->toInt() > 0) break;
        std::this_thread::yield();
    }
    // The commit has to come before second.get(); otherwise get would wait on a caller that is
    // itself waiting for the first transaction's lock.
    ASSERT_TRUE(first.commit().ok());
    const Result<void> done = second.get();
    EXPECT_TRUE(done.ok()) << done.error().detail.toStdString();
    // After the second caller sees the committed row, exactly one walk-in customer exists.
    EXPECT_EQ(db.count(QStringLiteral("客户"), walkIn), 1);
}

TEST(TillSave, AFailedLineLeavesNothing)
{
    SaleFixture f;
    // A temp trigger aborts every insert into 销售子, so the header is already written when the first
    // line fails.
    f.db.exec(QStringLiteral(
        "create temp trigger fail_line before insert on 销售子 begin select raise(abort,'injected'); end"));
    EXPECT_FALSE(f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")})).ok());
    // The header, the log row and the receipt file must all be absent, so nothing is kept or
    // printed after a line fails.
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
    EXPECT_FALSE(QFile::exists(f.db.folder() + QStringLiteral("output.txt")));
}

// The save converts a line's unit as the back office does: a unit its product does not have, or one that converts
// by 0, is refused with the line named, and so is a cell that is not one number; nothing is written.
TEST(TillSave, ALineWithAnUndefinedUnitOrAMalformedNumberIsRefused)
{
    // Each case pairs one bad line with the exact refusal text expected, naming the line as 第2行
    // because a valid 件 line of P2 comes first.
    struct Case {
        const char *name;
        TillLine line;
        const char *message;
    };
    const Case cases[] = {
        {"a unit the product does not have", line("P1", "件", "1", "3.00", "3.00", "可乐"),
         "第2行[P1]: 此产品没有定义此单位！"},
        {"a unit that converts by 0", line("P3", "盒", "1", "3.00", "3.00", "饼干"),
         "第2行[P3]: 单位[盒]的换算数为0或未定义,不能使用此单位!"},
        {"a quantity that is not one number", line("P1", "个", "5..", "3.00", "3.00", "可乐"),
         "第2行[P1]: 数量、折扣、售价或金额不是有效的数字!"},
        {"an amount with a letter", line("P1", "个", "1", "3.00", "0A2.50", "可乐"),
         "第2行[P1]: 数量、折扣、售价或金额不是有效的数字!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleFixture f;
        // P3 is added in every case so its 盒 unit exists; the second case expects that unit to be
        // refused as converting by 0.
        f.db.addProduct(QStringLiteral("P3"), QStringLiteral("饼干"), 1, QStringLiteral("1盒*6个"),
                        QStringLiteral("盒个"), 6);
        f.db.exec(QStringLiteral("update 商品 set 单位='个' where 编码='P3'"));
        Result<TillSaleSaved> saved = f.save(f.draft({line("P2", "件", "1", "48.00", "48.00", "啤酒"), c.line}));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().message, QString::fromUtf8(c.message));
        // Every refusal here has kind Invalid and leaves no header and no log row.
        EXPECT_EQ(saved.error().kind, ErrorKind::Invalid);
        EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
    }
}

// Compares the whole GBK byte image of a receipt body, covering name cutting, column overflow and
// the total line.
TEST(TillReceiptBody, BytesOfTheBody)
{
    const QDateTime at(QDate(2026, 12, 13), QTime(10, 20, 30));
    const QList<TillLine> lines{
        line("A", "个", "2", "3", "6", "可口可乐六瓶"),      // 12 bytes
        line("B", "个", "1", "1.5", "1.5", "a可口可乐六瓶"), // 13 bytes, mixed: cut before the split character
        line("C", "盒", "1", "10", "10", "可口可乐六瓶装"),  // 14 bytes
        line("D", "", "12", "125", "1500", "短"),            // empty unit, values wider than their fields
    };
    ReceiptBodyHeader h{QString(),
                        QStringLiteral("欢迎光临"),
                        QString(),
                        QStringLiteral("002"),
                        QStringLiteral("POS20261213102030"),
                        at,
                        QStringLiteral("1517.5"),
                        QStringLiteral("0")};
    // Quantities print with one decimal and price and amount with two. A 13-byte mixed name is cut
    // to 11 bytes plus a blank so no double-byte character is split, and values wider than their
    // fields run together without separators, as in 1.010.0010.00.
    const QString expected = QStringLiteral(
        "                \r\n欢迎光临\r\n\r\n-------------------------------\r\n收银员:002       "
        "\r\n单号:261213102030\r\n"
        "日期:2026-12-13  时间:10:20:30\r\n-------------------------------\r\n商品名称    单位  数量 单价 金额\r\n"
        "可口可乐六瓶个  2.0 3.00 6.00\r\n"
        "a可口可乐六 个  1.0 1.50 1.50\r\n"
        "可口可乐六瓶盒  1.010.0010.00\r\n"
        "短            12.0125.001500.00\r\n"
        "-------------------------------\r\n合计金额:1517.5    折扣:   0\r\n");
    EXPECT_EQ(receiptBodyBytes(h, lines), gbk::encode(expected));

    // The total and discount print right-aligned in four places, as 5 becomes '   5', and wider
    // text such as 1517.5 prints whole.
    h.footer2 = QStringLiteral("谢谢惠顾欢迎下次光临本店多谢谢谢"); // 32 bytes: no blanks before it
    h.total = QStringLiteral("5");
    h.discount = QStringLiteral("0.90");
    const QByteArray bytes = receiptBodyBytes(h, {});
    EXPECT_TRUE(bytes.startsWith(gbk::encode(h.footer2) + "\r\n"));
    EXPECT_TRUE(bytes.endsWith(gbk::encode(QStringLiteral("合计金额:   5    折扣:0.90\r\n"))));
}

// Line amounts of odd cents (4.05, 7.65) print to the cent and add up to the printed total.
TEST(TillReceiptBody, LineAmountsPrintToTheCentAndAddUpToTheTotal)
{
    // Quantities with odd fractions give amounts of 4.05, 7.65 and 7.20, which must print exactly
    // and add to 18.90.
    SaleFixture f;
    ASSERT_TRUE(f.save(f.draft({line("P1", "个", "1.35", "3.00", "4.05", "可乐"),
                                line("P1", "个", "2.55", "3.00", "7.65", "可乐"),
                                line("P2", "个", "1.8", "4.00", "7.20", "啤酒")}))
                    .ok());
    // The first nine receipt rows are header lines, so rows 9 to 11 hold the three items, row 12
    // the rule and row 13 the total.
    const QStringList printed =
        gbk::decode(fileBytes(f.db.folder() + QStringLiteral("output.txt"))).split(QStringLiteral("\r\n"));
    QStringList amounts;
    Money sum;
    for (const QString &record : printed.mid(9, 3)) {
        // Takes the last blank-separated field, which is the amount only because these values fit
        // their columns and keep a blank before the amount.
        amounts << record.section(QLatin1Char(' '), -1);
        sum += Money::parse(amounts.last()).value_or(Money());
    }
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("4.05"), QStringLiteral("7.65"), QStringLiteral("7.20")}));
    // The discount shown is the draft's member discount of 0.90, not a value computed from the
    // lines.
    EXPECT_EQ(printed.value(13), QStringLiteral("合计金额:18.90    折扣:0.90"));
    EXPECT_EQ(sum.toFixedText(), QStringLiteral("18.90"));
}

TEST(TillMembers, LookUpByCardWithTheClassDiscount)
{
    TestDatabase db;
    // Seeds three members whose classes differ; 会员活动 holds discounts only for the classes 黄金会员 and
    // 超级黄金, each named as its class plus 折扣.
    db.exec(QStringLiteral(
        "insert into 会员(卡号,持卡人姓名,会员售价) values('C001','张三','黄金会员'),('C002','李四','普通会员'),"
        "('C003','王五','超级黄金会员卡')"));
    db.exec(QStringLiteral("insert into 会员活动(会员类型,折扣) values('黄金会员折扣',0.85),('超级黄金折扣',0)"));
    // Each case gives a card as typed and the expected member; the padded card shows that blanks
    // around it are ignored.
    const struct {
        const char *card;
        bool found;
        const char *name, *priceClass, *discount;
    } cases[] = {
        {"C001", true, "张三", "黄金会员", "0.85"},
        {" C001 ", true, "张三", "黄金会员", "0.85"},
        {"C002", true, "李四", "普通会员", "1.00"}, // a class without a 会员活动 row buys at full price
        {"C003", true, "王五", "超级黄金", "0.00"}, // the class is its first 8 bytes
        {"C999", false, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        Result<std::optional<TillMember>> m = LookUpMember(db.data(), QString::fromUtf8(c.card));
        ASSERT_TRUE(m.ok());
        ASSERT_EQ(m->has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ((*m)->name, QString::fromUtf8(c.name));
        EXPECT_EQ((*m)->priceClass, QString::fromUtf8(c.priceClass));
        EXPECT_EQ((*m)->discount, QString::fromUtf8(c.discount));
    }
}

TEST(TillHeldBills, TheCashiersUnapprovedTillSalesOldestFirst)
{
    TestDatabase db;
    // Only the first two rows belong to the cashier, are unpaid and have a POS number; they are
    // listed by date and time, so the evening of the 12th comes before the morning of the 13th.
    const char *rows[][5] = {
        {"POS20261213090000", "2026-12-13", "09:00:00", "李收银", "0"},
        {"POS20261212180000", "2026-12-12", "18:00:00", "李收银", "0"}, // yesterday evening comes first
        {"POS20261213080000", "2026-12-13", "08:00:00", "张经理", "0"}, // another cashier
        {"POS20261213070000", "2026-12-13", "07:00:00", "李收银", "1"}, // paid
        {"XS20261213060000", "2026-12-13", "06:00:00", "李收银", "0"},  // not a till sale
    };
    for (const auto &r : rows)
        db.exec(QStringLiteral("insert into 销售主(单号,日期,时间,操作员,审核标志,金额合计) values(?,?,?,?,?,5)"),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                 QString::fromUtf8(r[4]).toInt()});
    Result<QList<HeldBill>> bills = heldBills(db.data(), QStringLiteral("李收银"));
    ASSERT_TRUE(bills.ok());
    ASSERT_EQ(bills->size(), 2);
    EXPECT_EQ(bills->at(0).number, QStringLiteral("POS20261212180000"));
    EXPECT_EQ(bills->at(1).number, QStringLiteral("POS20261213090000"));
    // An operator with no rows gets an empty list, not an error.
    EXPECT_TRUE(heldBills(db.data(), QStringLiteral("没人")).value().isEmpty());
    // unapprovedTillSales ignores the cashier: it lists every unpaid POS sale, here in number
    // order, and drops the paid sale and the XS one.
    EXPECT_EQ(unapprovedTillSales(db.data()).value(),
              (QStringList{QStringLiteral("POS20261212180000"), QStringLiteral("POS20261213080000"),
                           QStringLiteral("POS20261213090000")}));
}

TEST(TillHandover, PaidSalesSinceTheNewestHandoverAndTheDifferenceAtSave)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")});
    db.addOperator(QStringLiteral("003"), QStringLiteral("赵接班"));
    // The newest handover passed the till to the cashier at 2026-12-12 20:00:00 with a float of
    // 200, which begins the shift.
    db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_byje) "
                           "values('2026-12-12 20:00:00','赵接班','李收银',200)"));
    // Only POS1 and POS2 count: both are paid, the cashier's, and later than the start when date
    // and time are taken together, even though POS2's 08:00 is earlier in the day than 20:00.
    const char *sales[][5] = {
        {"POS1", "2026-12-12", "21:00:00", "李收银", "1"}, // after the start
        {"POS2", "2026-12-13", "08:00:00", "李收银", "1"}, // the next day, earlier time of day
        {"POS3", "2026-12-12", "19:00:00", "李收银", "1"}, // before the start
        {"POS4", "2026-12-13", "09:00:00", "李收银", "0"}, // held, not paid
        {"POS5", "2026-12-13", "09:00:00", "赵接班", "1"}, // another cashier
    };
    for (const auto &s : sales) {
        db.exec(QStringLiteral("insert into 销售主(单号,日期,时间,操作员,审核标志,金额合计) values(?,?,?,?,?,10)"),
                {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2]), QString::fromUtf8(s[3]),
                 QString::fromUtf8(s[4]).toInt()});
        db.exec(QStringLiteral("insert into 销售子(单号,编码,金额) values(?,'P1',4),(?,'P2',6)"),
                {QString::fromUtf8(s[0]), QString::fromUtf8(s[0])});
    }
    Result<ShiftTakings> shift = loadShiftTakings(db.data(), QStringLiteral("李收银"));
    ASSERT_TRUE(shift.ok());
    EXPECT_EQ(shift->start, QStringLiteral("2026-12-12 20:00:00"));
    EXPECT_EQ(shift->startFloat.cents(), 20000);
    ASSERT_EQ(shift->sales.size(), 2);
    EXPECT_EQ(shift->sales[0].number, QStringLiteral("POS1"));
    EXPECT_EQ(shift->sales[1].moment, QStringLiteral("2026-12-13 08:00:00"));
    // The takings come to 2 sales × 10 = 20.00, or 2000 cents.
    EXPECT_EQ(shift->takings.cents(), 2000);

    HandoverInput in{QStringLiteral("2026-12-13 10:00:00"),
                     QStringLiteral("李收银"),
                     QStringLiteral("李收银"),
                     QStringLiteral("250"),
                     QStringLiteral("100"),
                     QStringLiteral("备注")};
    // A handover to oneself is refused by message; the receiver is changed to the other operator
    // afterwards.
    EXPECT_EQ(saveHandover(db.data(), kCashier, in, *shift).error().message, QStringLiteral("交接班不能为同一人!"));
    in.receiver = QStringLiteral("赵接班");
    in.handedText = QStringLiteral(".");
    // A handed amount of '.' is not a number, so it is refused as Invalid and no row is added
    // beyond the seeded one.
    EXPECT_EQ(saveHandover(db.data(), kCashier, in, *shift).error().kind, ErrorKind::Invalid);
    EXPECT_EQ(db.count(QStringLiteral("jiaoban_tab")), 1);
    in.handedText = QString(); // nothing typed: 0, and the difference is still computed
    ASSERT_TRUE(saveHandover(db.data(), kCashier, in, *shift).ok());
    // The stored difference is −220, which equals the 0 handed less the 200 starting float and the
    // 20 taken; 100 and 200 are the new and previous floats.
    EXPECT_EQ(
        rowsText(db, QStringLiteral("select jb_xianjin,jb_shoukuan,byje,jb_byje,jb_hbyje,jab_option,jeb_option,jb_memo "
                                    "from jiaoban_tab where jb_datetime='2026-12-13 10:00:00'")),
        QStringLiteral("0/20/-220/100/200/李收银/赵接班/备注"));
}

TEST(DemoSet, HoldsADiscountedMemberSaleForTheCashier)
{
    // Runs only where a shipped demo set sits beside the working directory, and skips otherwise.
    const QString folder = QDir::currentPath() + QStringLiteral("/program/ZT001/");
    if (!QFile::exists(folder + QStringLiteral("KVLR.db"))) GTEST_SKIP() << "no program folder here";
    // Works on a copy in a temporary folder, so the shipped KVLR.db is never changed.
    QTemporaryDir copy; // the shipped file stays as built
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("KVLR.db"), copy.filePath(QStringLiteral("KVLR.db"))));
    Tdata data;
    ASSERT_TRUE(data.open(copy.filePath(QStringLiteral("KVLR.db"))).ok());
    Result<QList<HeldBill>> bills = heldBills(data, QStringLiteral("李收银"));
    ASSERT_TRUE(bills.ok());
    // The demo set is expected to hold exactly one held bill for the cashier, which is then loaded
    // with its lines and card.
    ASSERT_EQ(bills->size(), 1);
    Result<LoadedTillSale> sale = loadTillSale(data, bills->first().number);
    ASSERT_TRUE(sale.ok());
    EXPECT_EQ(sale->cardNumber, QStringLiteral("88000004"));
    QList<TillLine> lines = sale->lines;
    EXPECT_EQ(totalText(RecalcTotals(lines, true)), QStringLiteral("74.1")); // 72 × 0.95 + 3 × 2 × 0.95
    Result<std::optional<TillMember>> member = LookUpMember(data, sale->cardNumber);
    ASSERT_TRUE(member.ok() && member->has_value());
    EXPECT_EQ((*member)->discount, QStringLiteral("0.95"));
}

// A bar code scanned into the quantity, or a price or amount beyond the bounds, is refused in words naming the
// line; nothing is written and no receipt is printed.
TEST(TillSave, ValuesOutOfBoundsAreRefusedNeverSaved)
{
    // Each case gives quantity, price and amount together with the refusal expected, or nullptr
    // when the line must be saved.
    const struct {
        const char *name;
        const char *quantity, *price, *amount;
        const char *refusal; // nullptr: saved
    } cases[] = {
        {"a bar code as the quantity", "6901234567890", "15000.00", "-92233720368547760.00", "数量超出允许的范围"},
        {"a price beyond the bound", "1", "100000001.00", "100000001.00", "单价超出允许的范围"},
        {"quantity times price beyond the line amount", "100000", "100001.00", "10000100000.00", "金额超出允许的范围"},
        {"a scale amount beyond the line amount", "1", "3.00", "10000000001.00", "金额超出允许的范围"},
        {"at the bounds", "100", "100000000.00", "10000000000.00", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaleFixture f;
        const Result<TillSaleSaved> saved = f.save(f.draft({line("P1", "个", c.quantity, c.price, c.amount, "可乐")}));
        if (!c.refusal) {
            EXPECT_TRUE(saved.ok());
            continue;
        }
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, ErrorKind::Invalid);
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("第1行[P1]: ") + QString::fromUtf8(c.refusal)))
            << saved.error().message.toStdString();
        EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
        EXPECT_FALSE(QFile::exists(f.db.folder() + QStringLiteral("output.txt")));
    }
}

// A sale names a member only when the card was read for it: the card of the member the till looked up, or a
// reopened sale's own card; any other card is refused in words and nothing is written.
TEST(TillSave, ACardNamesTheMemberOnlyWhenItWasReadForTheSale)
{
    // saved tells whether the draft's card and member name must be accepted; refused cases must
    // report the card in their message.
    const struct {
        const char *name;
        bool reopened;
        const char *card, *member;
        bool saved;
    } cases[] = {
        {"the card read for the sale", false, "C001", "张三", true},
        {"no card", false, "", "", true},
        {"a card whose member was not read", false, "C001", "", false},
        {"a card read as another member", false, "C001", "李四", false},
        {"a card no member carries", false, "C999", "张三", false},
        {"a reopened sale keeps its own card", true, "C001", "", true},
        {"a reopened sale with another card not read", true, "C002", "", false},
        {"a reopened sale with another card read", true, "C002", "李四", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaleFixture f;
        // A reopened case first stores the sale with card C001 and total 3, so its own card is
        // C001.
        if (c.reopened) {
            ASSERT_TRUE(f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")})).ok());
        }
        // The log count is taken after any first save, so a refusal must add no log row.
        const int logs = f.db.count(QStringLiteral("日志"));
        TillSaleDraft d = f.draft({line("P1", "个", "2", "3.00", "6.00", "可乐")});
        d.reopened = c.reopened;
        d.cardNumber = QString::fromUtf8(c.card);
        d.memberName = QString::fromUtf8(c.member);
        Result<TillSaleSaved> saved = f.save(d);
        ASSERT_EQ(saved.ok(), c.saved) << (saved ? std::string() : saved.error().message.toStdString());
        const QString stored = rowsText(f.db, QStringLiteral("select 发票号,金额合计 from 销售主"));
        if (c.saved) {
            EXPECT_EQ(stored, QString::fromUtf8(c.card) + QStringLiteral("/6"));
            continue;
        }
        EXPECT_EQ(saved.error().kind, ErrorKind::Invalid);
        EXPECT_TRUE(saved.error().message.contains(QString::fromUtf8(c.card)));
        // A refused resave leaves the first save's C001/3 header, and a refused new sale leaves no
        // header at all.
        EXPECT_EQ(stored, c.reopened ? QStringLiteral("C001/3") : QString());
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), logs);
    }
}

// A save that failed (on the server: its COMMIT's answer lost with the connection, after the server committed or
// before it could), then the same sale saved again with a line more: one sale is stored, the retry's, under the
// sale's own number. A later sale that happens to show the same number is stored apart.
TEST(TillSave, ASaveTriedAgainAfterItFailedStoresTheSaleOnce)
{
    // saveFailures lists the ways a save can fail; stored tells whether the failed save still left
    // the sale in the database.
    for (const SaveFailure &failure : saveFailures()) {
        SCOPED_TRACE(failure.name);
        SaleFixture f;
        const QString number = QStringLiteral("POS20261213102030");
        ASSERT_NO_FATAL_FAILURE(saveOneColaFailing(f, failure));
        const TillSaleDraft retry =
            f.draft({line("P1", "个", "2", "3.00", "6.00", "可乐"), line("P2", "个", "1", "4.00", "4.00", "啤酒")});
        // The retry uses the same number with one more line, and must replace any stored copy,
        // giving total 6 + 4 = 10.
        Result<TillSaleSaved> saved = f.save(retry);
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(saved->number, number);
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号,金额合计,审核标志 from 销售主")), number + "/10/0");
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号,编码,数量 from 销售子 order by 序号")),
                  number + "/P1/2 " + number + "/P2/1");
        // Only when the failed save was stored does the retry log 修改 besides the failed save's own
        // 新增.
        EXPECT_EQ(f.logs(), failure.stored ? "修改销售单据,单据号为:" + number + " 新增销售单据,单据号为:" + number
                                           : "新增销售单据,单据号为:" + number);

        // A new sale with the same draft number is moved to 102031, and the retried sale's two
        // lines stay under 102030.
        Result<TillSaleSaved> next = f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")}));
        ASSERT_TRUE(next.ok()) << next.error().message.toStdString();
        EXPECT_EQ(next->number, QStringLiteral("POS20261213102031"));
        EXPECT_EQ(f.db.count(QStringLiteral("销售子"), QStringLiteral("单号=?"), {number}), 2);
    }
}

// 废单 of a new sale whose save failed (on the server: its COMMIT's answer lost with the connection, after the server
// committed or before it could): nothing of the sale stays stored. Voided again, the draft voids nothing, not even the
// sale another till has since stored under its number.
TEST(TillVoid, ANewSaleWhoseSaveFailedLeavesNothingStored)
{
    for (const SaveFailure &failure : saveFailures()) {
        SCOPED_TRACE(failure.name);
        SaleFixture f;
        const QString number = QStringLiteral("POS20261213102030");
        ASSERT_NO_FATAL_FAILURE(saveOneColaFailing(f, failure));
        ASSERT_EQ(f.db.count(QStringLiteral("销售主")), failure.stored ? 1 : 0);
        // Voiding the shown number removes whatever the failed save may have stored, so both
        // tables end empty.
        Result<void> voided = voidShownSale(f.db.data(), kCashier, number, false);
        ASSERT_TRUE(voided.ok()) << voided.error().message.toStdString();
        EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
        EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 0);

        Tdata other;
        ASSERT_TRUE(other.open(f.db.source()).ok());
        // Another connection now stores its own sale under the same number, and a second void from
        // this till must not touch it.
        ASSERT_TRUE(
            SaveDocument(other, kCashier, f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")}), f.db.folder())
                .ok());
        ASSERT_TRUE(voidShownSale(f.db.data(), kCashier, number, false).ok());
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号 from 销售主")), number);
    }
}

// A till's sale whose COMMIT never reached the server (the connection lost before it), then another till stores its
// own sale under the same number: the first till's retry stores its sale under the next free number (the other sale
// paid meanwhile), and its 废单 deletes nothing (the other sale unpaid). The other till's sale stays as it was.
TEST(TillSave, ARetryOrVoidNeverTakesTheSaleAnotherTillStoredUnderItsNumber)
{
    // Runs only on the server, where a connection can be lost before its COMMIT is sent.
    SERVER_ONLY();
    for (const bool retried : {true, false}) {
        SCOPED_TRACE(retried ? "saved again" : "voided");
        SaleFixture f;
        const QString number = QStringLiteral("POS20261213102030");
        // The failure is loss before commit, so nothing of this till's sale is stored and the
        // other till can take 102030.
        ASSERT_NO_FATAL_FAILURE(saveOneColaFailing(f, {"lost before the commit", commit_seam::Loss::BeforeCommit}));
        Tdata other;
        ASSERT_TRUE(other.open(f.db.source()).ok());
        Result<TillSaleSaved> theirs =
            SaveDocument(other, kCashier, f.draft({line("P2", "个", "4", "4.00", "16.00", "啤酒")}), f.db.folder());
        ASSERT_TRUE(theirs.ok()) << theirs.error().message.toStdString();
        ASSERT_EQ(theirs->number, number);
        if (retried) {
            // In the retry case the other till's sale is marked paid, and the retry then moves to
            // 102031 instead of replacing that sale.
            ASSERT_TRUE(other.write(QStringLiteral("update 销售主 set 审核标志=1 where 单号=?"), {number}).ok());
        }

        if (retried) {
            Result<TillSaleSaved> mine = f.save(f.draft({line("P1", "个", "1", "3.00", "3.00", "可乐")}));
            ASSERT_TRUE(mine.ok()) << mine.error().message.toStdString();
            EXPECT_EQ(mine->number, QStringLiteral("POS20261213102031"));
        } else {
            // In the void case the other till's sale stays unpaid, and voiding the number from
            // this till must still delete nothing.
            Result<void> voided = voidShownSale(f.db.data(), kCashier, number, false);
            ASSERT_TRUE(voided.ok()) << voided.error().message.toStdString();
        }
        // In both cases the other till's P2 line of 4 stays under 102030, and only the retry adds
        // its own line under 102031.
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号,编码,数量 from 销售子 order by 单号")),
                  number + "/P2/4" + (retried ? QStringLiteral(" POS20261213102031/P1/1") : QString()));
        EXPECT_EQ(
            f.db.count(QStringLiteral("销售主"), QStringLiteral("单号=? and 审核标志=?"), {number, retried ? 1 : 0}),
            1);
        // Neither path counts as editing the other till's sale, so no 修改 log row is written.
        EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改%'")), 0);
    }
}
