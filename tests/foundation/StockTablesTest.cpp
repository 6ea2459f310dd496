/*
 * Checks the unit and stock helpers against fixed tables of inputs and expected texts: the
 * combined-stock text built from a quantity, its ratio text and its unit names, the splitting and
 * joining of unit names, the reading and writing of unit specs, the check of a new unit name and
 * the 15-digit number text. The product texts and unit conversion are then checked against one
 * product in a test database, and the warehouse stock table against its create, fill and drop
 * modes and against names it must refuse. Most cases run in loops under SCOPED_TRACE, so a failure
 * names its input.
 */
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// For example, 2.5 of 1件*10袋*20包 gives 2件 and 0.5×10 = 5袋. A quantity of 1.55 of 1箱*24瓶 does not
// split into whole units (0.55×24 = 13.2), so the expected text is all of it in the last unit,
// 1.55×24 = 37.2瓶. A single unit is written with six decimals.
TEST(FormatCombinedStock, OneTwoAndThreeUnits)
{
    const struct {
        const char *quantity, *ratios, *units, *text;
    } cases[] = {
        {"2.5", "1件*10袋*20包", "件袋包", "2件5袋"},
        {"2.3", "1件*10袋*20包", "件袋包", "2件3袋"},
        {"0.005", "1件*10袋*20包", "件袋包", "1包"},
        {"1.5", "1箱*24瓶", "箱瓶", "1箱12瓶"},
        {"0", "1箱*24瓶", "箱瓶", ""},
        {"1.55", "1箱*24瓶", "箱瓶", "37.2瓶"},
        {"3", "1个", "个", "3.000000个"},
        {"2", "1件*10袋*20", "件袋包", ""}, // ends with a digit: the last group is lost
        {"x", "1箱*24瓶", "箱瓶", ""},
        {"1", "1箱*24瓶", "箱瓶瓶瓶", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity + std::string(" ") + c.ratios);
        EXPECT_EQ(
            FormatCombinedStock(QString::fromUtf8(c.quantity), QString::fromUtf8(c.ratios), QString::fromUtf8(c.units))
                .toStdString(),
            std::string(c.text));
    }
}

// A unit is what the unit list holds: one double-byte character or one or two letters.
TEST(UnitNames, EveryUnitOfTheUnitListReadsBackWhole)
{
    const struct {
        const char *text, *units; // units separated by "|"
    } cases[] = {
        {"件袋包", "件|袋|包"}, {"箱kg", "箱|kg"}, {"kg箱", "kg|箱"},
        {"箱g", "箱|g"},        {"g", "g"},        {"箱ml个", "箱|ml|个"},
        {" 箱 瓶 ", "箱|瓶"},   {"", ""},          {"件盒个瓶", "件|盒|个|瓶"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString units = QString::fromUtf8(c.units);
        // An empty unit text must give an empty list, not the one empty name that split would
        // return.
        const QStringList expected = units.isEmpty() ? QStringList() : units.split(QLatin1Char('|'));
        EXPECT_EQ(productUnitNames(QString::fromUtf8(c.text)), expected);
        // Joining must give back the text with its spaces removed, so " 箱 瓶 " comes back as 箱瓶.
        EXPECT_EQ(joinUnitNames(expected), QString::fromUtf8(c.text).remove(QLatin1Char(' ')));
    }
    // two one-letter units side by side read as one: such a pair cannot be written
    EXPECT_EQ(joinUnitNames({QStringLiteral("k"), QStringLiteral("g")}), QString());
    // The smallest unit is the last name, here kg, not its letter g.
    EXPECT_EQ(smallestUnitName(QStringLiteral("箱kg")), QStringLiteral("kg"));
    EXPECT_EQ(unitTextUnit(QStringLiteral("kg*24")), QStringLiteral("kg"));
    EXPECT_EQ(unitTextUnit(QStringLiteral("g*24")), QStringLiteral("g"));
    // The step is the text after the "*" and the unit the text before it.
    EXPECT_EQ(unitTextStep(QStringLiteral("g*24")), QStringLiteral("24"));

    const struct {
        const char *quantity, *ratios, *units, *text;
    } combined[] = {
        {"1.5", "1箱*24kg", "箱kg", "1箱12kg"},
        {"1.5", "1箱*24g", "箱g", "1箱12g"},
        {"2.5", "1箱*10kg*20g", "箱kgg", "2箱5kg"},
        {"3", "1kg", "kg", "3.000000kg"},
    };
    for (const auto &c : combined) {
        SCOPED_TRACE(c.ratios);
        EXPECT_EQ(
            FormatCombinedStock(QString::fromUtf8(c.quantity), QString::fromUtf8(c.ratios), QString::fromUtf8(c.units))
                .toStdString(),
            std::string(c.text));
    }
    const ProductUnits grams{QStringLiteral("g*24"), QStringLiteral("箱"), 24};
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(2, QStringLiteral("g"), grams), 2);
    // 2 in the smallest unit stays 2, while 2箱 is 2×24 = 48.
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(2, QStringLiteral("箱"), grams), 48);
}

// 柜组 read and written through the one reader: the counts stand between the names, read against 换算数.
TEST(UnitNames, UnitSpecReadsBackTheStepsItWasWrittenFrom)
{
    const struct {
        const char *spec, *units, *steps; // steps as count:unit separated by "|"
    } cases[] = {
        {"1件*12袋*24包", "件袋包", "1:件|12:袋|24:包"},
        {"1箱*24kg", "箱kg", "1:箱|24:kg"},
        {"1台", "台", "1:台"},
        {"1箱*2.5袋", "箱袋", "1:箱|2.5:袋"},
        {"", "", ""},
        // names holding a digit, stored before names were checked, read against 换算数
        {"1箱*65L", "箱5L", "1:箱|6:5L"},
        {"15L", "5L", "1:5L"},
        // without 换算数 the count is the leading digits
        {"1箱*65L", "", "1:箱|65:L"},
        // a count without its unit stays a step without a unit
        {"1件*10袋*20", "件袋包", "1:件|10:袋|20:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        QList<UnitStep> expected;
        const QString steps = QString::fromUtf8(c.steps);
        // SkipEmptyParts gives an empty list for an empty steps text; each step's count is the
        // text before its first colon and its unit the text after it.
        for (const QString &step : steps.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            expected << UnitStep{step.section(QLatin1Char(':'), 0, 0), step.section(QLatin1Char(':'), 1)};
        const QList<UnitStep> read =
            readUnitSpec(QString::fromUtf8(c.spec), productUnitNames(QString::fromUtf8(c.units)));
        EXPECT_EQ(read, expected);
        // Writing the steps read back must give the spec exactly, so a reading loses nothing.
        EXPECT_EQ(writeUnitSpec(read), QString::fromUtf8(c.spec));
    }
    EXPECT_EQ(unitTextOf(QStringLiteral(" 瓶 "), QStringLiteral("24")), QStringLiteral("瓶*24"));

    // the combined stock reads 柜组 the same way: 10 of a one-unit 5L product are 10, not 150
    EXPECT_EQ(FormatCombinedStock(QStringLiteral("10"), QStringLiteral("15L"), QStringLiteral("5L")),
              QStringLiteral("10.0000005L"));
    // With the count 6 read against 5L, 0.5箱 is 0.5×6 = 3 of 5L, which is written as 3 followed by
    // 5L.
    EXPECT_EQ(FormatCombinedStock(QStringLiteral("1.5"), QStringLiteral("1箱*65L"), QStringLiteral("箱5L")),
              QStringLiteral("1箱35L"));
}

TEST(UnitNames, ANameTheStoredFormsCannotHoldIsRefusedInWords)
{
    const struct {
        const char *name;
        bool storable;
    } cases[] = {
        {"箱", true},  {"kg", true}, {"g", true},  {"5L", false}, {"L2", false}, {"２", false},
        {"L*", false}, {"*", false}, {".", false}, {"L.", false}, {" ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<void> checked = checkUnitName(QString::fromUtf8(c.name));
        EXPECT_EQ(checked.ok(), c.storable);
        // A blank name is refused too, but only a name with something left after trimming has its
        // message checked.
        if (!checked && !QString::fromUtf8(c.name).trimmed().isEmpty()) {
            EXPECT_EQ(
                checked.error().message,
                QStringLiteral("单位名[%1]不能含有数字、\"*\"或\".\",请重新输入!").arg(QString::fromUtf8(c.name)));
        }
    }
}

// Whole numbers take a quicker path than the general formatting: both write every value alike.
TEST(CombinedStock, NumberTextWritesFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5, "5"},
        {-13, "-13"},
        {120, "120"},
        {2.5, "2.5"},
        {-0.75, "-0.75"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012.345678, "123456789012.346"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"},
        {4503599627370496.5, "4.5035996273705e+15"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
        // The expected texts are also those of QString::number with 'g' and 15 digits, so both
        // paths must agree: 999999999999999 still fits in 15 digits, while 1e15 needs 16 and turns
        // to an exponent.
        EXPECT_EQ(numberText(c.value), QString::number(c.value, 'g', 15)) << c.text;
    }
}

TEST(CombinedStock, ProductTextsAndUnitConversion)
{
    TestDatabase db;
    db.addProduct(QStringLiteral("B1S1"), QStringLiteral("纸巾"), 1.0, QStringLiteral("1件*10袋*20包"),
                  QStringLiteral("件袋包"), 200);
    // The unit text and large pack are set directly, which sets the 包 step to 20 and the large
    // pack to 件.
    db.exec(QStringLiteral("update 商品 set 单位='包*20', 大包装='件' where 编码='B1S1'"));
    // 460 of 200 per 件 is 2.3件, which is written as 2件 and 0.3×10 = 3袋.
    EXPECT_EQ(GetPackedQuantityText(db.data(), QStringLiteral("460"), QStringLiteral("B1S1")),
              QStringLiteral("2件3袋"));
    // An unknown product code gives an empty text.
    EXPECT_EQ(GetPackedQuantityText(db.data(), QStringLiteral("460"), QStringLiteral("none")), QString());
    EXPECT_EQ(GetPerUnitText(db.data(), QStringLiteral("B1S1"), 10, 4), QStringLiteral("2.5包"));
    // For example, 0.0125×200 = 2.5, with 元 added.
    EXPECT_EQ(GetPackAmountText(db.data(), QStringLiteral("B1S1"), 0.0125), QStringLiteral("2.5元"));

    const ProductUnits units{QStringLiteral("包*20"), QStringLiteral("件"), 200};
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(2, QStringLiteral("件"), units), 400);
    // A 袋 is 20 of the smallest unit 包, taken from 包*20, so 2袋 is 40; 2件 at 200 each is 400.
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(2, QStringLiteral("袋"), units), 40);
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(2, QStringLiteral("包"), units), 2);
    const ProductUnits single{QStringLiteral("个"), QStringLiteral("个"), 1};
    EXPECT_DOUBLE_EQ(ConvertToSmallestUnit(3, QStringLiteral("个"), single), 3);
}

TEST(MaintainWarehouseStockTable, CreateFillAndDrop)
{
    TestDatabase db;
    // The clock is fixed, so the filled rows carry a known date.
    FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    db.addProduct(QStringLiteral("A1"), QStringLiteral("甲"));
    db.addProduct(QStringLiteral("A2"), QStringLiteral("乙"));
    // A product inserted directly has no stock row, so the filled table holds two rows, not three.
    db.exec(QStringLiteral("insert into 商品(编码,品名) values('A3','无库存行')"));
    const QString name = QStringLiteral("二号 仓库");
    ASSERT_TRUE(MaintainWarehouseStockTable(db.data(), StockTableMode::Create, name).ok());
    ASSERT_TRUE(MaintainWarehouseStockTable(db.data(), StockTableMode::Fill, name).ok());
    EXPECT_EQ(db.count(name), 2);
    // Each filled row starts at zero quantity and amount, with 货位 set to the table's name and the
    // date of the fixed clock.
    EXPECT_EQ(db.count(name, QStringLiteral("数量=0 and 金额=0 and 货位=? and 日期='2024-03-01'"), {name}), 2);
    EXPECT_FALSE(MaintainWarehouseStockTable(db.data(), StockTableMode::Create, name).ok()); // exists already
    ASSERT_TRUE(MaintainWarehouseStockTable(db.data(), StockTableMode::Drop, name).ok());
    EXPECT_EQ(int(db.hasTable(name)), 0);
}

TEST(MaintainWarehouseStockTable, RefusesNamesThatCannotBeAStockTable)
{
    TestDatabase db;
    for (const char *bad :
         {"", " ", "商品", "库存", "日志", "syscolumns", "sqlite_master", "a\"b", "x'; drop table 商品; --", "[t]",
          "超长的货位名称超长的货位名称超长的货位名称超长的货位名称超长的货位名称超长",
          // 19 characters: 38 GBK bytes, but its index name takes 65 UTF-8 bytes, more than the server keeps
          "一二三四五六七八九十甲乙丙丁戊己庚辛壬", "一二三四五六七八九十甲乙丙丁戊己庚辛AB"}) {
        SCOPED_TRACE(bad);
        Result<void> made = MaintainWarehouseStockTable(db.data(), StockTableMode::Create, QString::fromUtf8(bad));
        ASSERT_FALSE(made.ok());
        EXPECT_TRUE(made.error().message.contains(QStringLiteral("不能作为库存表名称")));
    }
    // 商品 can still be read, so the name that looks like a statement ran nothing.
    EXPECT_TRUE(db.data().read(QStringLiteral("select * from 商品")).ok());
    // the last: the longest name whose index name (63 UTF-8 bytes) the server keeps whole
    for (const char *good : {"一号仓库", "Store_1", "100%仓", "门店-A", "一二三四五六七八九十甲乙丙丁戊己庚辛A"})
        EXPECT_TRUE(MaintainWarehouseStockTable(db.data(), StockTableMode::Create, QString::fromUtf8(good)).ok())
            << good;
    const QString longest = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛A");
    // Both the longest table and its index exist under their exact names, so nothing was cut to
    // the server's length.
    for (const QString &name : {longest, stockTableIndexName(longest)})
        EXPECT_EQ(db.data().scalar(db.data().dialect().relationsNamed(), {name})->toInt(), 1) << name.toStdString();
}
