#include "foundation/windows/lists/DataGrid.h"
#include "masterdata/windows/ProductListForm.h"
#include "tests/support/Pictures.h"
#include "tests/support/RowsText.h"
#include "tests/support/TestServer.h"
#include "tests/till/SaleScreenFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

#include <optional>

#include <gtest/gtest.h>

namespace {

void clickCell(SaleScreenFixture &f, int row, int column)
{
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

void typeIntoEntry(SaleScreenFixture &f, const QString &text)
{
    userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
    typeIntoFocus(text);
}

// In the till's product browser: a click on the row of `name`, then Esc.
void clickProductThenEscape(masterdata::ProductListForm &list, const QString &name)
{
    QAbstractItemModel *model = list.grid()->view()->model();
    int nameColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("品名+规格")) nameColumn = c;
    ASSERT_GE(nameColumn, 0);
    int row = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, nameColumn).data().toString() == name) row = r;
    ASSERT_GE(row, 0) << name.toStdString();
    clickGridRows(list.grid(), {row});
    QTest::keyClick(list.grid()->view(), Qt::Key_Escape);
}

QStringList comboItems(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The product lines as the screen shows them, "速记码|数量|折扣|实收金额".
QStringList productLines(SaleScreenFixture &f)
{
    QStringList lines;
    for (int r = 0; r < child<QTableWidget>(f.screen.get(), "grid1")->rowCount(); ++r)
        if (!f.cell(r, 1).trimmed().isEmpty())
            lines << QStringList{f.cell(r, 1), f.cell(r, 3), f.cell(r, 4), f.cell(r, 6)}.join(QLatin1Char('|'));
    return lines;
}

// Lines as productLines gives them, with their numbers as the stored rows read.
QString asStored(const QStringList &lines)
{
    QStringList rows;
    for (const QString &line : lines) {
        QStringList cells = line.split(QLatin1Char('|'));
        for (int i = 1; i < cells.size(); ++i)
            cells[i] = QString::number(cells[i].toDouble(), 'g', 15);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

TEST(TillSaleScreenWindow, BeforeTheLoginTheGridShowsItsOneNumberedLine)
{
    DeviceMapFixture ports;
    ScriptedPrompts prompts;
    TestDatabase db;
    till::TillWindow screen(db.data(), db.folder());
    screen.show();
    QCoreApplication::processEvents();
    ASSERT_NE(screen.login(), nullptr); // the login is up, no cashier yet
    EXPECT_FALSE(screen.LoginPassed);
    QTableWidget *grid = child<QTableWidget>(&screen, "grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    ASSERT_NE(grid->item(0, 0), nullptr);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
    screen.close();
    loginState() = LoginState{};
}

// F4 and ">>" only browse, also while the product panel is open: a product clicked in the browser never reaches
// the sale. The panel's own 查看商品 takes the products picked there.
TEST(TillSaleScreenWindow, TheBrowserOfF4AndChevronsOnlyBrowses)
{
    const struct {
        const char *name;
        std::function<void(SaleScreenFixture &, const std::function<void()> &)> open; // with the look at the browser
        bool taken;
    } ways[] = {
        {"F4 with the panel open",
         [](SaleScreenFixture &f, const std::function<void()> &look) { f.key(Qt::Key_F4, look); }, false},
        {"\">>\" typed after the panel was open",
         [](SaleScreenFixture &f, const std::function<void()> &look) {
             look();
             typeIntoEntry(f, QStringLiteral(">>\n"));
         },
         false},
        {"the panel's 查看商品",
         [](SaleScreenFixture &f, const std::function<void()> &look) {
             look();
             userClick(child<QWidget>(f.screen.get(), "viewButton"));
         },
         true},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        SaleScreenFixture f;
        userClick(child<QToolButton>(f.screen.get(), "findButton")); // "..." beside the blank first line
        ASSERT_TRUE(child<QWidget>(f.screen.get(), "productPanel")->isVisible());
        bool browsed = false;
        way.open(f, [&] {
            whenOpen<masterdata::ProductListForm>([&](masterdata::ProductListForm &list) {
                browsed = true;
                clickProductThenEscape(list, QStringLiteral("可乐"));
            });
        });
        EXPECT_TRUE(browsed);
        if (way.taken) {
            EXPECT_EQ(f.cell(0, 1), QStringLiteral("P1"));
            EXPECT_EQ(f.total(), QStringLiteral("3.00"));
        } else {
            EXPECT_EQ(f.cell(0, 1), QString());
            EXPECT_EQ(f.total(), QStringLiteral("0.00"));
        }
    }
}

// A discount or a price typed into a line and left with Enter: the line's 实收金额 shows the new amount at once,
// as the total does.
TEST(TillSaleScreenWindow, ALinesAmountFollowsATypedDiscountOrPriceAtOnce)
{
    const struct {
        const char *name;
        int column;
        const char *typed, *amount;
    } cases[] = {
        {"a discount", 4, "0.5\n", "1.50"},
        {"a price", 5, "2.4\n", "2.40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaleScreenFixture f;
        f.db.exec(QStringLiteral("update 权限密码 set 业务员销售明细='1' where 工号='002'"));
        typeIntoEntry(f, QStringLiteral("6901\n")); // 可乐 at 3.00
        clickCell(f, 0, c.column);
        typeIntoFocus(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.cell(0, 6), QString::fromUtf8(c.amount));
        EXPECT_EQ(f.total(), QString::fromUtf8(c.amount));
    }
}

// A scale label cut short before the end of its amount digits is refused in words and sells nothing.
TEST(TillSaleScreenWindow, AScaleLabelWithoutItsAmountDigitsIsRefused)
{
    for (const char *label : {"2200012", "22000120125"}) {
        SCOPED_TRACE(label);
        SaleScreenFixture f;
        typeIntoEntry(f, QString::fromUtf8(label) + QLatin1Char('\n'));
        EXPECT_TRUE(f.prompts.last().contains(QStringLiteral("缺少金额数字"))) << f.prompts.last().toStdString();
        EXPECT_EQ(f.cell(0, 1), QString());
        EXPECT_EQ(f.total(), QStringLiteral("0.00"));
    }
}

// A scale label whose amount digits are all zero is refused in words, as one without them is, and sells nothing.
TEST(TillSaleScreenWindow, AScaleLabelWhoseAmountIsAllZerosIsRefused)
{
    SaleScreenFixture f;
    typeIntoEntry(f, QStringLiteral("2200012000005\n"));
    EXPECT_TRUE(f.prompts.last().contains(QStringLiteral("金额为零"))) << f.prompts.last().toStdString();
    EXPECT_EQ(f.cell(0, 1), QString());
    EXPECT_EQ(f.total(), QStringLiteral("0.00"));
    f.key(Qt::Key_F8);
    EXPECT_TRUE(f.settled.isEmpty());
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
}

// A unit chosen with a digit brings its price, and the line's 实收金额 and the big total follow at once, as F8
// will ask for.
TEST(TillSaleScreenWindow, ALinesAmountAndTheTotalFollowAUnitChosenByADigitAtOnce)
{
    SaleScreenFixture f;
    typeIntoEntry(f, QStringLiteral("6902\n6902\n6901\n")); // 啤酒 2 个 at 4.00, 可乐 1 个 at 3.00
    EXPECT_EQ(f.total(), QStringLiteral("11.00"));
    clickCell(f, 0, 2);
    typeIntoFocus(QStringLiteral("1")); // 件: 12 个
    EXPECT_EQ(f.cell(0, 2), QStringLiteral("件"));
    EXPECT_EQ(f.cell(0, 5), QStringLiteral("48.00"));
    EXPECT_EQ(f.cell(0, 6), QStringLiteral("96.00"));
    EXPECT_EQ(f.total(), QStringLiteral("99.00"));
    f.key(Qt::Key_F8);
    ASSERT_EQ(f.settled.size(), 1);
    EXPECT_EQ(f.settled[0].amountDue, QStringLiteral("99"));
}

// The unit hint shows beside the line it belongs to, never over the 品名规格 the line was just filled with.
TEST(TillSaleScreenWindow, TheUnitHintLeavesTheNameItFilledInSight)
{
    SaleScreenFixture f;
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    clickCell(f, 0, 1);
    typeIntoFocus(QStringLiteral("P2\n"));
    ASSERT_EQ(f.cell(0, 7), QStringLiteral("啤酒"));
    QLabel *hint = child<QLabel>(f.screen.get(), "unitHint");
    ASSERT_TRUE(hint->isVisible());
    const QRect shown(grid->viewport()->mapFrom(hint->parentWidget(), hint->pos()), hint->size());
    EXPECT_FALSE(shown.intersects(grid->visualItemRect(grid->item(0, 7))));
    keepPicture(f.screen.get(), QStringLiteral("till_unit_hint"));
}

// A reopened sale shows the salesman it holds, also one no longer in the till's list, and empty when it holds
// none; held again with F10 it keeps that salesman, never the one of the sale shown before.
TEST(TillSaleScreenWindow, AReopenedSaleShowsAndKeepsItsOwnSalesman)
{
    for (const char *own : {"张离职", ""}) {
        SCOPED_TRACE(own);
        SaleScreenFixture f;
        const QString first = QStringLiteral("POS20261213090000"), second = QStringLiteral("POS20261213091000");
        insertHeldSale(f, first, QString(), QStringLiteral("王业务"));
        insertHeldSale(f, second, QString(), QString::fromUtf8(own));
        f.key(Qt::Key_F2); // the list of unapproved sales read again
        f.key(Qt::Key_F11);
        ASSERT_EQ(f.screen->saleNumber(), first);
        EXPECT_EQ(child<QComboBox>(f.screen.get(), "ComboBox1")->currentText(), QStringLiteral("王业务"));
        f.key(Qt::Key_F12);
        ASSERT_EQ(f.screen->saleNumber(), second);
        EXPECT_EQ(child<QComboBox>(f.screen.get(), "ComboBox1")->currentText(), QString::fromUtf8(own));
        f.key(Qt::Key_F10);
        EXPECT_EQ(f.db.value(QStringLiteral("select 业务员 from 销售主 where 单号=?"), {second}).toString(),
                  QString::fromUtf8(own));
    }
}

// A new sale starts without a member: neither the card of a sale reopened with the member box off nor the member
// of a held member sale goes on to the next sale, which is saved without a card unless one is read for it.
TEST(TillSaleScreenWindow, ANewSaleStartsWithoutTheMemberOfTheSaleBefore)
{
    const QString held = QStringLiteral("POS20261213090000");
    {
        SCOPED_TRACE("a member's held bill reopened with F11, then F2");
        SaleScreenFixture f;
        insertHeldSale(f, held, QStringLiteral("C001"), QString());
        f.key(Qt::Key_F2); // the list of unapproved sales read again
        f.key(Qt::Key_F11);
        ASSERT_EQ(f.screen->saleNumber(), held);
        EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit1")->text(), QStringLiteral("C001"));
        f.key(Qt::Key_F2);
        EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit1")->text(), QString());
        typeIntoEntry(f, QStringLiteral("6901\n"));
        f.key(Qt::Key_F8);
        ASSERT_EQ(f.settled.size(), 1);
        EXPECT_NE(f.settled[0].saleNumber, held);
        EXPECT_EQ(
            f.db.value(QStringLiteral("select 发票号 from 销售主 where 单号=?"), {f.settled[0].saleNumber}).toString(),
            QString());
        EXPECT_EQ(f.db.value(QStringLiteral("select 发票号 from 销售主 where 单号=?"), {held}).toString(),
                  QStringLiteral("C001"));
    }
    {
        SCOPED_TRACE("a member sale held with F10");
        SaleScreenFixture f;
        typeIntoEntry(f, QStringLiteral("[[C001\n"));
        typeIntoEntry(f, QStringLiteral("6901\n"));
        f.key(Qt::Key_F10);
        EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit1")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit3")->text(), QString());
        f.prompts.shown.clear();
        typeIntoEntry(f, QStringLiteral("6902\n")); // the member box is still ticked: the card first
        EXPECT_EQ(f.prompts.last(), QStringLiteral("请输入会员的卡号!"));
        EXPECT_EQ(f.cell(0, 1), QString());
        ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(f.screen.get(), "Edit1"));
        typeIntoFocus(QStringLiteral("C001\n")); // read for this sale: it names the member
        typeIntoFocus(QStringLiteral("6902\n"));
        f.key(Qt::Key_F8);
        ASSERT_EQ(f.settled.size(), 1) << f.prompts.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(
            f.db.value(QStringLiteral("select 发票号 from 销售主 where 单号=?"), {f.settled[0].saleNumber}).toString(),
            QStringLiteral("C001"));
    }
}

// F8 or a scan of 可乐 into the bar-code box, each pressed twice, on the lines the cashier left, a code typed into a
// line's 速记码 and not confirmed among them. Refused or failing, each press says one thing (`said` unless empty)
// and leaves every line as it was shown (the typed code, the empty line; no line of zeros) and the total; nothing
// is handed to the payment or stored. A member sale without its member refuses as a click away from the typed code
// does, never filling a line at the empty discount. Going through, the typed code is settled as leaving its cell
// settles it (its product's line, or no line for an unknown code) and F8 stores what the screen then shows (the
// payment cancelled, the sale comes back). On both engines: the server's cases need the server.
TEST(TillSaleRefusals, F8AndAScanRefuseBeforeALineChangesAndOtherwiseStoreWhatIsShown)
{
    const auto allowConnections = [](SaleScreenFixture &f, bool allowed) {
        ASSERT_TRUE(testserver::allowConnections(f.db.source(), allowed).ok());
    };
    struct Outcome {
        bool refused{};
        QString said{};      // a refusal's words; empty: the failure's own
        const char *focus{}; // the box a refusal puts the focus in, if it moves it
        QStringList lines{}; // gone through: the product lines shown (and stored by F8)
    };
    const Outcome cardFirst{true, QStringLiteral("请输入会员的卡号!"), "Edit1", {}};
    const Outcome failed{true, {}, nullptr, {}};
    struct Case {
        const char *name{};
        QString entries{}; // typed into the bar-code box
        int typedRow = -1;
        QString typed{};      // then typed into that line's 速记码 after a click, without Enter
        bool memberByMouse{}; // then 会员打折销售 ticked with a click
        Outcome f8{};
        std::optional<Outcome> scan{};
        bool serverOnly{};
        std::function<void(SaleScreenFixture &)> breakIt{}; // before the first press
        std::function<void(SaleScreenFixture &)> mendIt{};  // after the last
    };
    const auto serverGone = [&](SaleScreenFixture &f) {
        allowConnections(f, false);
        ASSERT_TRUE(testserver::endConnection(f.db.data()).ok());
    };
    const auto serverBack = [&](SaleScreenFixture &f) { allowConnections(f, true); };
    const Case cases[] = {
        {.name = "the member box ticked and no member read",
         .entries = QStringLiteral("6901\n<<\n"),
         .f8 = {true, QStringLiteral("请输入会员姓名!"), "Edit3", {}},
         .scan = cardFirst},
        {.name = "a code typed over the first line, then the member box ticked",
         .entries = QStringLiteral("6901\n6902\n"),
         .typedRow = 0,
         .typed = QStringLiteral("P2"),
         .memberByMouse = true,
         .f8 = cardFirst,
         .scan = cardFirst},
        {.name = "the only line's code typed over, then the member box ticked",
         .entries = QStringLiteral("6901\n"),
         .typedRow = 0,
         .typed = QStringLiteral("P2"),
         .memberByMouse = true,
         .f8 = cardFirst,
         .scan = cardFirst},
        {.name = "a total below zero",
         .entries = QStringLiteral("/-\n6901\n"),
         .f8 = {true, QStringLiteral("合计金额不能小于零!"), nullptr, {}},
         .scan = Outcome{false, {}, nullptr, {"P1|-1|1.00|-3.00", "P1|-1|1.00|-3.00", "P1|-1|1.00|-3.00"}}},
        {.name = "a total below zero, a code typed into the empty line",
         .entries = QStringLiteral("/-\n6901\n"),
         .typedRow = 1,
         .typed = QStringLiteral("P2"),
         .f8 = {true, QStringLiteral("合计金额不能小于零!"), nullptr, {}},
         .scan =
             Outcome{
                 false, {}, nullptr, {"P1|-1|1.00|-3.00", "P2|0|1.00|0.00", "P1|-1|1.00|-3.00", "P1|-1|1.00|-3.00"}}},
        {.name = "an unknown code typed over the first line",
         .entries = QStringLiteral("6901\n6902\n"),
         .typedRow = 0,
         .typed = QStringLiteral("ZZ"),
         .f8 = {false, {}, nullptr, {"P2|1|1.00|4.00"}},
         .scan = Outcome{false, {}, nullptr, {"P1|2|1.00|6.00", "P2|1|1.00|4.00"}}},
        {.name = "a known code typed over the first line",
         .entries = QStringLiteral("6901\n6902\n"),
         .typedRow = 0,
         .typed = QStringLiteral("P2"),
         .f8 = {false, {}, nullptr, {"P2|1|1.00|4.00", "P2|1|1.00|4.00"}},
         .scan = Outcome{false, {}, nullptr, {"P2|1|1.00|4.00", "P2|1|1.00|4.00", "P1|2|1.00|6.00"}}},
        {.name = "output.txt cannot be written",
         .entries = QStringLiteral("6901\n6902\n"),
         .f8 = failed,
         .breakIt = [](SaleScreenFixture &f) { ASSERT_TRUE(QDir(f.db.folder()).mkdir(QStringLiteral("output.txt"))); }},
        {.name = "the server is gone",
         .entries = QStringLiteral("6901\n"),
         .f8 = failed,
         .scan = failed,
         .serverOnly = true,
         .breakIt = serverGone,
         .mendIt = serverBack},
        {.name = "the server is gone, a code typed over the first line",
         .entries = QStringLiteral("6901\n6902\n"),
         .typedRow = 0,
         .typed = QStringLiteral("P2"),
         .f8 = failed,
         .scan = failed,
         .serverOnly = true,
         .breakIt = serverGone,
         .mendIt = serverBack},
    };
    const struct {
        const char *name;
        bool settles;
        std::function<void(SaleScreenFixture &)> press;
    } ways[] = {
        {"F8", true, [](SaleScreenFixture &f) { f.key(Qt::Key_F8); }},
        {"a scan", false, [](SaleScreenFixture &f) { typeIntoEntry(f, QStringLiteral("6901\n")); }},
    };
    for (const Case &c : cases) {
        for (const auto &way : ways) {
            const Outcome *expected = way.settles ? &c.f8 : c.scan ? &*c.scan : nullptr;
            if (!expected || (c.serverOnly && !testserver::enabled())) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            SaleScreenFixture f;
            typeIntoEntry(f, c.entries);
            ASSERT_TRUE(f.gridRows().last().endsWith(QStringLiteral("||||||||"))) << f.gridRows().last().toStdString();
            if (c.typedRow >= 0) {
                clickCell(f, c.typedRow, 1);
                typeIntoFocus(c.typed);
                ASSERT_EQ(f.cell(c.typedRow, 1), c.typed);
            }
            if (c.memberByMouse) userClick(child<QCheckBox>(f.screen.get(), "CheckBox4"));
            const QStringList rows = f.gridRows();
            const QString total = f.total();
            if (c.breakIt) c.breakIt(f);
            {
                const auto mend = qScopeGuard([&] { // also when a check ends the case early
                    if (c.mendIt) c.mendIt(f);
                });
                for (int press = 1; press <= 2; ++press) {
                    SCOPED_TRACE(press);
                    f.prompts.shown.clear();
                    way.press(f);
                    if (!expected->refused) {
                        EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(QLatin1Char('|')).toStdString();
                        continue;
                    }
                    ASSERT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(QLatin1Char('|')).toStdString();
                    if (!expected->said.isEmpty()) {
                        EXPECT_EQ(f.prompts.last(), expected->said);
                    }
                    if (expected->focus) {
                        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(f.screen.get(), expected->focus));
                    }
                    EXPECT_EQ(f.gridRows(), rows) << f.gridRows().join(QLatin1Char('\n')).toStdString();
                    EXPECT_EQ(f.total(), total);
                }
            }
            const bool stored = way.settles && !expected->refused;
            if (!expected->refused) {
                EXPECT_EQ(productLines(f), expected->lines);
            }
            EXPECT_EQ(f.settled.size(), stored ? 2 : 0);
            EXPECT_EQ(f.db.count(QStringLiteral("销售主")), stored ? 1 : 0);
            if (stored) {
                EXPECT_EQ(rowsText(f.db, QStringLiteral("select 编码,件数量,进率,金额 from 销售子 order by 序号"), u'|',
                                   u'\n'),
                          asStored(expected->lines));
            }
        }
    }
}

// A held sale whose salesman is no longer listed shows him while it is on screen, and only then: another sale
// loaded and the next new sale offer the listed salesmen alone.
TEST(TillSaleScreenWindow, AFormerSalesmanIsOfferedForHisOwnSaleOnly)
{
    SaleScreenFixture f;
    const QString former = QStringLiteral("POS20261213090000"), other = QStringLiteral("POS20261213091000");
    insertHeldSale(f, former, QString(), QStringLiteral("张离职"));
    insertHeldSale(f, other, QString(), QString());
    QComboBox *box = child<QComboBox>(f.screen.get(), "ComboBox1");
    const QStringList listed = comboItems(box);
    ASSERT_FALSE(listed.contains(QStringLiteral("张离职")));
    f.key(Qt::Key_F2); // the list of unapproved sales read again
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        f.key(Qt::Key_F11);
        ASSERT_EQ(f.screen->saleNumber(), former);
        EXPECT_EQ(box->currentText(), QStringLiteral("张离职"));
        f.key(round == 1 ? Qt::Key_F12 : Qt::Key_F2); // another sale loaded, then a new sale
        EXPECT_EQ(comboItems(box), listed);
        EXPECT_EQ(box->currentText(), QString());
    }
    EXPECT_NE(f.screen->saleNumber(), former);
}
