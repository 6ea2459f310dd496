/*
 * Exercises the till's logic with no database and no window: how a typed entry is classified, how
 * a scale label is cut into key, amount and price, and how TillSaleEditor places, merges and
 * prices lines. It also covers how RecalcTotals normalises cells, how unit ladders give factors
 * and choices, which keys each grid column accepts, and which toolbar buttons a letter, mode and
 * state enable. Each test lists its cases in a table and checks them one by one under
 * SCOPED_TRACE.
 */
#include "till/logic/TillEntry.h"
#include "foundation/logic/text/GbkCodec.h"
#include "till/logic/TillGrid.h"
#include "till/logic/TillProducts.h"
#include "till/logic/TillSaleEditor.h"

#include <gtest/gtest.h>

using namespace till;

// A command is recognised only when the trimmed entry is exactly that command, except "[["
// followed by text, which reads a member card from the trimmed rest; anything else, "//1" and the
// empty entry included, is a barcode that keeps its text.
TEST(TillEntries, CommandsOnlyAsTheWholeTrimmedEntry)
{
    const struct {
        const char *entry;
        EntryCommand command;
        const char *text;
    } cases[] = {
        {"//", EntryCommand::Settle, ""},
        {"  //  ", EntryCommand::Settle, ""},
        {"//1", EntryCommand::Barcode, "//1"},
        {"\\\\", EntryCommand::NewSale, ""},
        {"-", EntryCommand::OpenDrawer, ""},
        {">>", EntryCommand::ProductList, ""},
        {"<<", EntryCommand::MemberOn, ""},
        {"/-", EntryCommand::ToggleReturn, ""},
        {"[[", EntryCommand::MemberOff, ""},
        {"[[123", EntryCommand::MemberCard, "123"},
        {" [[123 ", EntryCommand::MemberCard, "123"},
        {"==", EntryCommand::Quit, ""},
        {"]]", EntryCommand::FocusQuantity, ""},
        {"6901234", EntryCommand::Barcode, "6901234"},
        {"", EntryCommand::Barcode, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const Entry e = classifyEntry(QString::fromUtf8(c.entry));
        EXPECT_EQ(e.command, c.command);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
    }
}

// Positions are 1-based. Worked: for "on" and 2200012012505, characters 1..2 give "22", which
// matches; the key is 3..7, "00012"; the amount 8..12 is "01250", read as "012.50"; the price is
// "0" when the layout has no price range.
TEST(TillEntries, ScaleLayoutsReadKeyAmountAndPrice)
{
    TScaleBarcodeLayout on;
    on.Enabled = QStringLiteral("1");
    on.IdentifierStart = QStringLiteral("1");
    on.IdentifierLength = QStringLiteral("2");
    on.IdentifierText = QStringLiteral("22");
    on.KeyFirst = QStringLiteral("3");
    on.KeyLast = QStringLiteral("7");
    on.AmountFirst = QStringLiteral("8");
    on.AmountLast = QStringLiteral("12");
    TScaleBarcodeLayout third = on; // the identifier's second value is a length, not a last position
    third.IdentifierStart = QStringLiteral("3");
    third.IdentifierText = QStringLiteral("00");
    // Characters 13..16 of 2200012012500398 are "0398", read as "03.98".
    TScaleBarcodeLayout priced = on;
    priced.PriceFirst = QStringLiteral("13");
    priced.PriceLast = QStringLiteral("16");
    TScaleBarcodeLayout off = on;
    off.Enabled = QStringLiteral("0");

    // A layout with only Enabled set has no positions, so it matches nothing.
    const struct {
        const char *name;
        TScaleBarcodeLayout layout;
        const char *entry;
        bool scale;
        const char *key, *amount, *price;
    } cases[] = {
        {"identifier matches", on, "2200012012505", true, "00012", "012.50", "0"},
        {"identifier differs", on, "2300012012505", false, "", "", ""},
        {"third and fourth bytes", third, "2200012012505", true, "00012", "012.50", "0"},
        {"a price range", priced, "2200012012500398", true, "00012", "012.50", "03.98"},
        {"scale codes off", off, "2200012012505", false, "", "", ""},
        {"default layout never matches", TScaleBarcodeLayout{QStringLiteral("1")}, "A123", false, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An error means a malformed label; an empty optional means the entry is not a scale label
        // at all.
        Result<std::optional<ScaleReading>> r = readScaleBarcode(c.layout, QString::fromUtf8(c.entry));
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->has_value(), c.scale);
        if (!c.scale) continue;
        EXPECT_EQ((*r)->key, QString::fromUtf8(c.key));
        EXPECT_EQ((*r)->amount, QString::fromUtf8(c.amount));
        EXPECT_EQ((*r)->price, QString::fromUtf8(c.price));
    }
    // no amount digits, some of them, or only zeros: never sold for less
    for (const char *cut : {"2200012", "22000120125", "2200012000005"}) {
        // The cuts have no amount digits, only four of the five, or an amount of 00000; each is
        // refused as Invalid.
        SCOPED_TRACE(cut);
        Result<std::optional<ScaleReading>> r = readScaleBarcode(on, QString::fromUtf8(cut));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, ErrorKind::Invalid);
    }
    // A position that is not a number is an error even for a label that would otherwise only be
    // short.
    TScaleBarcodeLayout bad = on;
    bad.KeyLast = QStringLiteral("x");
    EXPECT_FALSE(readScaleBarcode(bad, QStringLiteral("2200012")).ok());
}

namespace {
// Builds a product named 品 followed by its code, in the given unit at the given price.
TillProduct product(const char *code, double price, const char *unitText = "个")
{
    return TillProduct{QString::fromUtf8(code),
                       {},
                       QStringLiteral("品") + QString::fromUtf8(code),
                       QString::fromUtf8(unitText),
                       {},
                       {},
                       price,
                       1};
}
} // namespace

// addScanned returns the row it filled; a return of 0 means the scan merged into the first line.
TEST(TillSaleLines, ScansMergeIntoTheFirstLineInTheBaseUnitOnly)
{
    const TillProduct a = product("A1", 2.5);
    const TillProduct b = product("B1", 4);
    {
        SCOPED_TRACE("a second scan adds to the first line");
        TillSaleEditor s;
        s.addScanned(a, QStringLiteral("1"), false, std::nullopt);
        s.addScanned(b, QStringLiteral("1"), false, std::nullopt);
        EXPECT_EQ(s.addScanned(a, QStringLiteral("2"), false, std::nullopt), 0);
        EXPECT_EQ(s.lines().size(), 3); // two lines and the blank one
        EXPECT_EQ(s.lines()[0].quantity, QStringLiteral("3"));
        EXPECT_EQ(s.lines()[0].amount, QStringLiteral("7.50"));
        // 3 × 2.50 + 4 = 11.50, i.e. 1150 cents.
        EXPECT_EQ(s.total().cents(), 1150);
    }
    {
        SCOPED_TRACE("a line in another unit does not take it");
        TillSaleEditor s;
        s.addScanned(a, QStringLiteral("1"), false, std::nullopt);
        // Once the first line is in 箱, the scan no longer matches it and goes to row 1.
        s.lines()[0].unit = QStringLiteral("箱");
        EXPECT_EQ(s.addScanned(a, QStringLiteral("1"), false, std::nullopt), 1);
    }
    {
        SCOPED_TRACE("return mode adds a negative line of its own");
        TillSaleEditor s;
        s.addScanned(a, QStringLiteral("1"), false, std::nullopt);
        // Return mode never merges: the −1 line of −2.50 cancels the first line, so the total is
        // 0.
        EXPECT_EQ(s.addScanned(a, QStringLiteral("1"), true, std::nullopt), 1);
        EXPECT_EQ(s.lines()[1].quantity, QStringLiteral("-1"));
        EXPECT_EQ(s.lines()[1].amount, QStringLiteral("-2.50"));
        EXPECT_EQ(s.total().cents(), 0);
    }
    {
        SCOPED_TRACE("a scan never merges into a scale line");
        TillSaleEditor s;
        // The scale amount 012.50 becomes the line amount with quantity 1; the later scan goes to
        // row 1 at 2.50, giving 15.00.
        s.addScale(a, {QStringLiteral("A1"), QStringLiteral("012.50"), QStringLiteral("0")}, false, std::nullopt);
        EXPECT_EQ(s.addScanned(a, QStringLiteral("1"), false, std::nullopt), 1);
        EXPECT_EQ(s.lines()[0].quantity, QStringLiteral("1"));
        EXPECT_EQ(s.lines()[0].amount, QStringLiteral("012.50"));
        EXPECT_EQ(s.total().cents(), 1500);
    }
    {
        SCOPED_TRACE("a scale line in return mode");
        TillSaleEditor s;
        // In return mode both the quantity and the weighed amount turn negative; the 散装 remark
        // marks a scale line.
        s.addScale(a, {QStringLiteral("A1"), QStringLiteral("012.50"), QStringLiteral("0")}, true, std::nullopt);
        EXPECT_EQ(s.lines()[0].quantity, QStringLiteral("-1"));
        EXPECT_EQ(s.lines()[0].amount, QStringLiteral("-012.50"));
        EXPECT_EQ(s.lines()[0].remark, QStringLiteral("散装"));
        EXPECT_EQ(s.total().cents(), -1250);
    }
}

// With an earlier line selected (as after editing it), a scan or a scale label goes onto a line of its own; a
// blank line selected in the middle takes it.
TEST(TillSaleLines, ANewProductNeverGoesOverAnotherProductsLine)
{
    const TillProduct a = product("A1", 2.5);
    const TillProduct b = product("B1", 4);
    const TillProduct c = product("C1", 1);
    const ScaleReading label{QStringLiteral("C1"), QStringLiteral("003.00"), QStringLiteral("0")};
    for (const bool scale : {false, true}) {
        SCOPED_TRACE(scale ? "a scale label" : "a scan");
        TillSaleEditor s;
        s.addScanned(a, QStringLiteral("1"), false, std::nullopt);
        s.addScanned(b, QStringLiteral("1"), false, std::nullopt);
        s.select(0);
        const int row = scale ? s.addScale(c, label, false, std::nullopt)
                              : s.addScanned(c, QStringLiteral("1"), false, std::nullopt);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(s.lines()[0].code, QStringLiteral("A1"));
        EXPECT_EQ(s.lines()[1].code, QStringLiteral("B1"));
        EXPECT_EQ(s.lines()[2].code, QStringLiteral("C1"));
        EXPECT_EQ(s.row(), 3); // on to a blank line
        EXPECT_EQ(s.total().cents(), scale ? 950 : 750);
    }
    TillSaleEditor s;
    s.addScanned(a, QStringLiteral("1"), false, std::nullopt);
    s.addScanned(b, QStringLiteral("1"), false, std::nullopt);
    // A blanked row that is selected is free, so C fills row 0.
    s.blankLine(0);
    s.select(0);
    EXPECT_EQ(s.addScanned(c, QStringLiteral("1"), false, std::nullopt), 0);
    s.select(1); // the last line holds a product: a blank one is appended
    // With the trailing blank removed, the selected line holds a product, so selectFreeLine
    // appends a line at row 2.
    s.lines().removeLast();
    EXPECT_EQ(s.selectFreeLine(), 2);
    EXPECT_EQ(s.lines().size(), 3);
}

// Each line takes the discount given when it is added: none or a blank gives 1.00, 0.90 gives
// 9.00, and 0.00 gives 0.00; 10 + 9 + 0 + 10 = 29.00.
TEST(TillSaleLines, MemberDiscountAppliesToLinesFilledWhileItIsOn)
{
    TillSaleEditor s;
    s.addScanned(product("A1", 10), QStringLiteral("1"), false, std::nullopt);
    s.addScanned(product("B1", 10), QStringLiteral("1"), false, QStringLiteral("0.90"));
    s.addScanned(product("C1", 10), QStringLiteral("1"), false, QStringLiteral("0.00"));
    s.addScanned(product("D1", 10), QStringLiteral("1"), false, QStringLiteral(" ")); // no member read: none
    EXPECT_EQ(s.lines()[0].discount, QStringLiteral("1.00"));
    EXPECT_EQ(s.lines()[1].amount, QStringLiteral("9.00"));
    EXPECT_EQ(s.lines()[2].amount, QStringLiteral("0.00")); // a class whose discount is 0 makes the line free
    EXPECT_EQ(s.lines()[3].discount, QStringLiteral("1.00"));
    EXPECT_EQ(s.total().cents(), 2900);
}

TEST(TillSaleLines, RecalcTotalsNormalisesCellsAndKeepsScaleAmounts)
{
    QList<TillLine> lines = {
        {QStringLiteral("A"),
         QStringLiteral("个"),
         QStringLiteral("5"),
         QStringLiteral("1"),
         QStringLiteral("2.5"),
         {},
         {},
         {}},
        {QStringLiteral("B"),
         QStringLiteral("个"),
         QStringLiteral("1"),
         QStringLiteral("1"),
         QStringLiteral("9"),
         QStringLiteral("3.20"),
         {},
         QStringLiteral("散装")},
        {QStringLiteral("C"),
         QStringLiteral("个"),
         QStringLiteral("x"),
         QStringLiteral("1"),
         QStringLiteral("1"),
         {},
         {},
         {}},
        {QStringLiteral("D"),
         QStringLiteral("个"),
         QStringLiteral("2"),
         QStringLiteral("0"),
         QStringLiteral("3"),
         {},
         {},
         {}},
        {},
    };
    // Cells are quantity, discount and price in that order: A becomes 5 × 2.50 × 1.00 = 12.50, B
    // keeps its 3.20, C's quantity "x" adds nothing, D's discount 0 gives 0.00, and the empty line
    // gets quantity "0"; 12.5 + 3.2 = 15.7.
    const Money total = RecalcTotals(lines, true);
    EXPECT_EQ(lines[0].price, QStringLiteral("2.50"));
    EXPECT_EQ(lines[0].discount, QStringLiteral("1.00"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("12.50"));
    EXPECT_EQ(lines[1].amount, QStringLiteral("3.20")); // a scale line keeps its weighed amount
    EXPECT_EQ(lines[3].amount, QStringLiteral("0.00")); // a discount typed as 0
    EXPECT_EQ(lines[4].quantity, QStringLiteral("0"));
    EXPECT_EQ(totalText(total), QStringLiteral("15.7"));
    QList<TillLine> half = {lines[0]};
    // Recalculating a line that is already normalised gives the same total.
    EXPECT_EQ(totalText(RecalcTotals(half, true)), QStringLiteral("12.5"));
    QList<TillLine> notEditing = {lines[0]};
    notEditing[0].quantity = QStringLiteral("1");
    // With editing off, the quantity change to 1 leaves the stored 12.50 in place.
    EXPECT_EQ(totalText(RecalcTotals(notEditing, false)), QStringLiteral("12.5")); // amounts stay while not editing
}

// A factor is the product of the counts after the unit in the ladder: 件 gives 12 × 10 = 120, 盒
// gives 10; a trailing number with no unit is left out, so 盒 gives 1 in "1件*12盒*10"; a unit not in
// the ladder gives no factor.
TEST(TillUnits, FactorsFromTheLadderAndChoicesFromTheUnitNames)
{
    const struct {
        const char *spec, *unit;
        std::optional<double> factor;
    } cases[] = {
        {"1件*12盒*10个", "件", 120}, {"1件*12盒*10个", "盒", 10},
        {"1件*12盒*10个", "个", 1},   {"1件*12盒*10", "盒", 1}, // a number at the very end is not counted
        {"1箱*2.5公斤", "箱", 2.5},   {"1件*12盒*10个", "瓶", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " " + c.unit);
        EXPECT_EQ(unitFactor(QString::fromUtf8(c.spec), QString::fromUtf8(c.unit)), c.factor);
    }
    // Each character of the unit names is one choice; the hint numbers up to three choices, and
    // four give an empty hint.
    EXPECT_EQ(unitChoices(QStringLiteral("件盒个")),
              (QStringList{QStringLiteral("件"), QStringLiteral("盒"), QStringLiteral("个")}));
    EXPECT_EQ(unitChoicesHint(QStringLiteral("个")), QStringLiteral("单位转换:按1为 个"));
    EXPECT_EQ(unitChoicesHint(QStringLiteral("件个")), QStringLiteral("单位转换:按1为 件/  按2为 个"));
    EXPECT_EQ(unitChoicesHint(QStringLiteral("件盒个")), QStringLiteral("单位转换:按1为 件/  按2为 盒/  按3为 个"));
    EXPECT_EQ(unitChoicesHint(QStringLiteral("件盒个瓶")), QString());

    // Worked: with a base price of 0.5, digit 1 picks 件 at 120 × 0.5 = 60.00 and digit 2 picks 盒
    // at 10 × 0.5 = 5.00; a typed unit changes the unit without a price, and digit 5 is past the
    // three choices, so the remembered 个 stays.
    const QStringList choices{QStringLiteral("件"), QStringLiteral("盒"), QStringLiteral("个")};
    const QString spec = QStringLiteral("1件*12盒*10个");
    const struct {
        const char *name, *cell;
        bool byDigit;
        UnitSettled::Kind kind;
        const char *unit, *price;
    } settle[] = {
        {"the remembered unit", "个", false, UnitSettled::Kept, "个", ""},
        {"digit 1 is the first unit, priced", "1", true, UnitSettled::Changed, "件", "60.00"},
        {"digit 2", "2", true, UnitSettled::Changed, "盒", "5.00"},
        {"a typed unit keeps the price", "盒", false, UnitSettled::Changed, "盒", ""},
        {"empty is the first unit", "", false, UnitSettled::Changed, "件", ""},
        {"a unit not in the ladder", "瓶", false, UnitSettled::Refused, "个", ""},
        {"a unit beginning with a digit", "5", true, UnitSettled::RefusedBack, "个", ""},
    };
    for (const auto &c : settle) {
        SCOPED_TRACE(c.name);
        const UnitSettled u =
            settleUnit(QString::fromUtf8(c.cell), choices, QStringLiteral("个"), spec, c.byDigit, 0.5, true);
        EXPECT_EQ(u.kind, c.kind);
        EXPECT_EQ(u.unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(u.price, QString::fromUtf8(c.price));
    }
}

// Column 1 takes any key; column 2 only digits 1 to 9; column 3 digits, the point and Delete;
// columns 4 and 5 take characters only with right set, column 5 Delete only with right and column
// 4 not even then; columns 6 and 7 refuse characters even with right; column 8 takes characters
// but not Delete; Enter is accepted in the columns shown.
TEST(TillGridKeys, ByColumnAndRight)
{
    const GridKey ch = GridKey::Character, bs = GridKey::Backspace, del = GridKey::Delete, enter = GridKey::Enter;
    const struct {
        int column;
        GridKey key;
        char c;
        bool right, accepted;
    } cases[] = {
        {1, ch, 'x', false, true},  {1, del, 0, false, true},   {2, ch, '2', false, true},  {2, ch, '0', false, false},
        {2, ch, 'a', false, false}, {2, bs, 0, false, false},   {3, ch, '5', false, true},  {3, ch, '.', false, true},
        {3, ch, 'a', false, false}, {3, del, 0, false, true},   {4, ch, '5', false, false}, {4, ch, '5', true, true},
        {4, del, 0, true, false},   {5, ch, '5', false, false}, {5, ch, '5', true, true},   {5, del, 0, false, false},
        {5, del, 0, true, true},    {6, ch, '5', true, false},  {7, ch, 'a', true, false},  {7, del, 0, true, false},
        {8, ch, 'a', false, true},  {8, del, 0, false, false},  {6, enter, 0, false, true}, {4, enter, 0, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " key " << int(c.key) << " '" << c.c << "' right "
                                        << c.right);
        EXPECT_EQ(gridKeyAccepted(c.column, c.key, QChar::fromLatin1(c.c), c.right), c.accepted);
    }
}

// Cases per letter and mode: T with state false leaves only save on, T with state true turns save
// off and the other two on, S is the reverse of T, and C with mode 2 leaves only the new-sale
// button.
TEST(TillToolbarState, LettersAndModesSetTheThreeButtons)
{
    const struct {
        char letter;
        int mode;
        bool state, newSale, reopen, save;
    } cases[] = {
        {'T', 1, false, false, false, true}, // a new sale: editing
        {'T', 1, true, true, true, false},   // loaded, not reopened
        {'S', 1, true, false, false, true},  // reopened: editing
        {'S', 1, false, true, true, false},  // saved
        {'C', 2, false, true, false, false}, // an empty list
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.mode << c.state);
        // A fresh toolbar per case, so no flag carries over from another case.
        TillToolbar t;
        SetToolbarState(t, QChar::fromLatin1(c.letter), c.mode, c.state);
        EXPECT_EQ(t.TBO5B, c.newSale);
        EXPECT_EQ(t.TBO18C, c.reopen);
        EXPECT_EQ(t.SBO1BC, c.save);
    }
}
