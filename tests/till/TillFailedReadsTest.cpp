// The till when a read fails (the server gone, or on SQLite another program holding the WAL read locks): the held
// sales, the chosen held sale, the shift to hand over, a right or a product's units a grid key needs. The failure is
// said in words of its cause (the set's database taking no connection, another program's lock), never taken as none,
// and what is shown stays as it was; the next action reads again. A held sale paid elsewhere is said in its own words
// and the till goes on taking scans.
#include "tests/support/FailingReads.h"
#include "tests/support/Pictures.h"
#include "tests/support/RowsText.h"
#include "tests/till/SaleScreenFixture.h"
#include "till/windows/ShiftHandoverDialog.h"

#include <QApplication>
#include <QWindow>

namespace {

// Three sales held by another till of 李收银 after this one read its list: 可乐 at 3.00 each.
QStringList holdThreeElsewhere(SaleScreenFixture &f)
{
    const QStringList held{QStringLiteral("POS20261213090000"), QStringLiteral("POS20261213091000"),
                           QStringLiteral("POS20261213092000")};
    for (const QString &number : held)
        insertHeldSale(f, number, QString(), QString());
    return held;
}

// The sale on screen: 可乐 and 矿泉水 scanned, then `B3S2` typed over line 1's 速记码 and not confirmed.
struct ShownSale {
    QStringList rows;
    QString total, number;
    till::TillWindow::EditMode mode;
    till::TillToolbar toolbar;
};

ShownSale scanAndTypeACode(SaleScreenFixture &f)
{
    f.db.addProduct(QStringLiteral("P3"), QStringLiteral("矿泉水"), 1);
    f.db.exec(QStringLiteral("update 商品 set 单位='瓶',售价=2,备注='6903' where 编码='P3'"));
    userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
    typeIntoFocus(QStringLiteral("6901\n6903\n"));
    clickCell(child<QTableWidget>(f.screen.get(), "grid1"), 0, 1);
    typeIntoFocus(QStringLiteral("B3S2"));
    const ShownSale shown{f.gridRows(), f.total(), f.screen->saleNumber(), f.screen->DocumentEditMode,
                          f.screen->toolbar()};
    EXPECT_EQ(shown.rows.value(0).section(u'|', 0, 1), QStringLiteral("1|B3S2"));
    EXPECT_EQ(shown.total, QStringLiteral("5.00"));
    return shown;
}

// Three sales held elsewhere, and the sale of scanAndTypeACode on screen.
struct ScreenWithHeldSales {
    SaleScreenFixture f;
    QStringList held = holdThreeElsewhere(f);
    ShownSale shown = scanAndTypeACode(f);
};

void expectShown(SaleScreenFixture &f, const ShownSale &shown)
{
    auto *grid = child<QTableWidget>(f.screen.get(), "grid1");
    EXPECT_EQ(f.gridRows().join(u'\n').toStdString(), shown.rows.join(u'\n').toStdString());
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(f.total(), shown.total);
    EXPECT_EQ(f.screen->saleNumber(), shown.number);
    EXPECT_EQ(f.screen->DocumentEditMode, shown.mode);
    EXPECT_EQ(f.screen->toolbar().TBO5B, shown.toolbar.TBO5B);
    EXPECT_EQ(f.screen->toolbar().TBO18C, shown.toolbar.TBO18C);
    EXPECT_EQ(f.screen->toolbar().SBO1BC, shown.toolbar.SBO1BC);
}

void expectSaidOnce(SaleScreenFixture &f, Failure failure)
{
    EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_TRUE(f.prompts.last().contains(wordsOf(failure))) << f.prompts.last().toStdString();
}

// F9, then Enter on the first held sale; `meanwhile` runs while the list is open, before the choice.
void takeFirstHeldSale(SaleScreenFixture &f, const std::function<void()> &meanwhile)
{
    f.key(Qt::Key_F9, [meanwhile] {
        whenOpen<till::HeldBillPicker>([meanwhile](till::HeldBillPicker &d) {
            d.activateWindow();
            QCoreApplication::processEvents();
            if (meanwhile) meanwhile();
            typeIntoFocus(QStringLiteral("\n"));
        });
    });
}

// The fixture's prompts, with a look at the screen each time a message comes up.
class PromptsThatLook : public Prompts {
  public:
    PromptsThatLook(ScriptedPrompts &said, std::function<void()> look) : m_said(said), m_look(std::move(look))
    {
        setPrompts(this);
    }
    ~PromptsThatLook() override { setPrompts(&m_said); }
    void information(const QString &title, const QString &text) override
    {
        m_look();
        m_said.information(title, text);
    }
    void warning(const QString &title, const QString &text) override
    {
        m_look();
        m_said.warning(title, text);
    }
    void error(const QString &title, const QString &text) override
    {
        m_look();
        m_said.error(title, text);
    }
    bool question(const QString &title, const QString &text) override
    {
        m_look();
        return m_said.question(title, text);
    }

  private:
    ScriptedPrompts &m_said;
    std::function<void()> m_look;
};

// The handover window as a person sees it: on screen at the size its layout asks, its page's controls and buttons
// shown. Empty when it is whole.
QString whatIsMissing(QWidget &window)
{
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return QStringLiteral("not on screen");
    const QSize wanted = window.minimumSizeHint();
    if (window.width() < wanted.width() || window.height() < wanted.height())
        return QStringLiteral("%1×%2").arg(window.width()).arg(window.height());
    for (const char *name : {"handedEdit", "receiverBox", "floatEdit", "memoEdit", "RzBitBtn1", "closeButton"})
        if (!child<QWidget>(&window, name)->isVisible()) return QString::fromLatin1(name);
    return {};
}

// 交班 (F6) while its reads fail; `whileOpen` acts on the window once it is up.
void openHandoverWhileReadsFail(SaleScreenFixture &f, Failure failure,
                                const std::function<void(till::ShiftHandoverDialog &, FailingReads &)> &whileOpen)
{
    f.db.addOperator(QStringLiteral("003"), QStringLiteral("王接班"), {QStringLiteral("POS前台销售")});
    insertHeldSale(f, QStringLiteral("POS20261213090000"), QString(), QString());
    f.db.exec(QStringLiteral("update 销售主 set 审核标志=1")); // paid: 3.00 taken this shift
    FailingReads failing(f.db, failure);
    failing.begin();
    f.prompts.shown.clear();
    f.key(Qt::Key_F6,
          [&] { whenOpen<till::ShiftHandoverDialog>([&](till::ShiftHandoverDialog &d) { whileOpen(d, failing); }); });
}

} // namespace

// Sales held by another till after this one read its list; 可乐 and 矿泉水 on screen, B3S2 typed over line 1's
// 速记码. F2, F11 or F12 cannot read the held sales: said once, and the sale stays as shown. Once the reads work,
// the same key starts a new sale or brings the held sale it goes to.
TEST(TillFailedReads, F2F11AndF12ThatCannotReadTheHeldSalesLeaveTheSaleOnScreen)
{
    const struct {
        const char *name;
        Qt::Key key;
        Failure failure;
        int heldAfter; // the held sale the key shows once the reads work; -1: a new sale
    } cases[] = {
        {"F2, the server gone", Qt::Key_F2, Failure::ServerGone, -1},
        {"F11, the server gone", Qt::Key_F11, Failure::ServerGone, 0},
        {"F12, the server gone", Qt::Key_F12, Failure::ServerGone, 1},
        {"F2, the read locks held", Qt::Key_F2, Failure::WalLocked, -1},
        {"F11, the read locks held", Qt::Key_F11, Failure::WalLocked, 0},
        {"F12, the read locks held", Qt::Key_F12, Failure::WalLocked, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!runsHere(c.failure)) continue;
        ScreenWithHeldSales screen;
        auto &[f, held, shown] = screen;
        {
            FailingReads failing(f.db, c.failure);
            failing.begin();
            f.prompts.shown.clear();
            f.key(c.key);
            expectSaidOnce(f, c.failure);
            expectShown(f, shown);
        }
        f.prompts.shown.clear();
        f.key(c.key);
        EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
        if (c.heldAfter < 0) {
            EXPECT_EQ(f.gridRows().size(), 1);
            EXPECT_EQ(f.cell(0, 1), QString());
            EXPECT_EQ(f.total(), QStringLiteral("0.00"));
        } else {
            EXPECT_EQ(f.screen->saleNumber(), held[c.heldAfter]);
            EXPECT_EQ(f.total(), QStringLiteral("3.00"));
        }
    }
}

// 取 单 (F9) with 可乐 and 矿泉水 on screen and B3S2 typed over line 1's 速记码. When the held sales cannot be read
// at F9, it says so and the sale stays as shown; when the chosen sale cannot be read (the reads fail, or another till
// paid it while the list was open), it says so and F9's new sale stays, taking the next scan. The next F9 takes the
// held sale once the reads work.
TEST(TillFailedReads, F9ThatCannotReadSaysWhyAndTheTillTakesTheNextScan)
{
    const struct {
        const char *name;
        Failure failure;
        bool whileListed; // the failure comes while the held sales are listed, else before F9
    } cases[] = {
        {"the server gone before F9", Failure::ServerGone, false},
        {"the read locks held before F9", Failure::WalLocked, false},
        {"the server gone while listed", Failure::ServerGone, true},
        {"the read locks held while listed", Failure::WalLocked, true},
        {"the chosen sale paid by another till while listed", Failure::PaidElsewhere, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!runsHere(c.failure)) continue;
        ScreenWithHeldSales screen;
        auto &[f, held, shown] = screen;
        {
            FailingReads failing(f.db, c.failure);
            f.prompts.shown.clear();
            if (c.whileListed) {
                takeFirstHeldSale(f, [&] {
                    if (c.failure == Failure::PaidElsewhere)
                        f.db.exec(QStringLiteral("update 销售主 set 审核标志=1 where 单号=?"), {held[0]});
                    failing.begin();
                });
                expectSaidOnce(f, c.failure); // F9's new sale stays
                EXPECT_EQ(f.gridRows().size(), 1);
                EXPECT_EQ(f.cell(0, 1), QString());
                EXPECT_EQ(f.total(), QStringLiteral("0.00"));
                EXPECT_TRUE(f.screen->toolbar().editing());
            } else {
                failing.begin();
                bool listed = false;
                whenOpen([&listed](QDialog &) { listed = true; });
                f.key(Qt::Key_F9);
                EXPECT_EQ(endWaitingLooks(), 1);
                EXPECT_FALSE(listed);
                expectSaidOnce(f, c.failure);
                expectShown(f, shown);
            }
        }
        if (c.whileListed) {
            f.prompts.shown.clear();
            f.enter(QStringLiteral("6901"));
            EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_EQ(f.cell(0, 1), QStringLiteral("P1"));
            EXPECT_EQ(f.total(), QStringLiteral("3.00"));
        }
        f.prompts.shown.clear();
        takeFirstHeldSale(f, {});
        EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(f.screen->saleNumber(), held[c.failure == Failure::PaidElsewhere ? 1 : 0]);
        EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::Reopened);
    }
}

// F9 whose held sales are read for the new sale but cannot be read for their list (a failing view of the till's own
// connection stands in for the failure between the two): said, and no list of none comes up; F9's new sale stays.
// Once the reads work, the next F9 lists the held sale.
TEST(TillFailedReads, F9WhoseHeldBillsCannotBeListedOpensNoEmptyList)
{
    SQLITE_ONLY();
    SaleScreenFixture f;
    insertHeldSale(f, QStringLiteral("POS20261213090000"), QString(), QString());
    f.db.exec(QStringLiteral("create temp view 销售主 as select 单号,审核标志,日期,时间,操作员,"
                             "金额合计+abs(-9223372036854775807-1) as 金额合计 from main.销售主")); // overflows
    f.prompts.shown.clear();
    bool listed = false;
    whenOpen([&listed](QDialog &) { listed = true; });
    f.key(Qt::Key_F9);
    EXPECT_EQ(endWaitingLooks(), 1);
    EXPECT_FALSE(listed);
    EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_TRUE(f.screen->toolbar().editing());
    f.db.exec(QStringLiteral("drop view temp.销售主"));
    f.prompts.shown.clear();
    takeFirstHeldSale(f, {});
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(f.screen->saleNumber(), QStringLiteral("POS20261213090000"));
}

// A payment cancelled after which the saved sale cannot be read again (a failing view of the till's own connection):
// said, and the sale comes back for editing as it was shown.
TEST(TillFailedReads, ASaleThatCannotBeReadAfterACancelledPaymentIsSaidAndStaysAsShown)
{
    SQLITE_ONLY();
    SaleScreenFixture f;
    f.screen->setSettleHook([&](QWidget *, Tdata &, const TillSettleRequest &) {
        f.db.exec(QStringLiteral("create temp view 销售子 as select * from main.销售子 "
                                 "where abs(-9223372036854775807-1)>0")); // integer overflow: the read fails
        return TillSettleOutcome::Cancelled;
    });
    userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
    typeIntoFocus(QStringLiteral("6901\n6901\n"));
    const QStringList rows = f.gridRows();
    f.prompts.shown.clear();
    f.key(Qt::Key_F8);
    f.db.exec(QStringLiteral("drop view temp.销售子"));
    EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(f.gridRows().join(u'\n').toStdString(), rows.join(u'\n').toStdString());
    EXPECT_EQ(f.total(), QStringLiteral("6.00"));
    EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::Reopened);
}

// 交班 (F6) opened while the reads fail: said, and 交接班 reads again (said again while they still fail) rather than
// finding no one to hand over to; once the reads work it lists the receivers and the shift's takings, and the
// handover stores the takings read.
TEST(TillFailedReads, AHandoverThatCannotReadItsShiftReadsAgainAtItsButton)
{
    for (const Failure failure : {Failure::ServerGone, Failure::WalLocked}) {
        SCOPED_TRACE(wordsOf(failure).toStdString());
        if (!runsHere(failure)) continue;
        SaleScreenFixture f;
        openHandoverWhileReadsFail(f, failure, [&](till::ShiftHandoverDialog &d, FailingReads &failing) {
            expectSaidOnce(f, failure);
            clickButton(d, "RzBitBtn1");
            EXPECT_EQ(f.prompts.shown.size(), 2) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_TRUE(f.prompts.last().contains(wordsOf(failure))) << f.prompts.last().toStdString();
            failing.end();
            clickButton(d, "RzBitBtn1");
            EXPECT_EQ(f.prompts.shown.size(), 2) << f.prompts.shown.join(u'|').toStdString();
            chooseListItem(child<QComboBox>(&d, "receiverBox"), QStringLiteral("王接班"));
            clickButton(d, "RzBitBtn1");
        });
        EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("交班成功"))) << f.prompts.last().toStdString();
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select jeb_option,jb_shoukuan from jiaoban_tab")),
                  QStringLiteral("王接班/3"));
    }
}

// 交班 (F6) whose first read fails: when the failure is said the handover window is not up yet, or up whole; after
// it the window is whole, every control shown at the size its layout asks.
TEST(TillFailedReads, AHandoverWindowWhoseFirstReadFailsIsWholeWhenShown)
{
    for (const Failure failure : {Failure::ServerGone, Failure::WalLocked}) {
        SCOPED_TRACE(wordsOf(failure).toStdString());
        if (!runsHere(failure)) continue;
        SaleScreenFixture f;
        QStringList atTheMessage; // what was missing of a handover window up when the failure was said
        PromptsThatLook looking(f.prompts, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<till::ShiftHandoverDialog *>(w) && w->isVisible()) atTheMessage << whatIsMissing(*w);
        });
        openHandoverWhileReadsFail(f, failure, [&](till::ShiftHandoverDialog &d, FailingReads &) {
            QCoreApplication::processEvents();
            expectSaidOnce(f, failure);
            EXPECT_EQ(atTheMessage.join(u'|').toStdString(), "") << "the window was up without all of it";
            EXPECT_EQ(whatIsMissing(d).toStdString(), "");
            keepPicture(&d, QStringLiteral("till_handover_unread"));
        });
    }
}

// 交接班差额 while the takings cannot be read: 100 typed into 交班金额 shows no difference (not 100 − 0 − 0); once
// 交接班 reads them, the difference is that of the 100 still typed, and it follows what is typed next.
TEST(TillFailedReads, NoHandoverDifferenceIsShownWhileTheTakingsAreUnread)
{
    for (const Failure failure : {Failure::ServerGone, Failure::WalLocked}) {
        SCOPED_TRACE(wordsOf(failure).toStdString());
        if (!runsHere(failure)) continue;
        SaleScreenFixture f;
        openHandoverWhileReadsFail(f, failure, [&](till::ShiftHandoverDialog &d, FailingReads &failing) {
            auto *difference = child<QLabel>(&d, "differenceLabel");
            userClick(child<QLineEdit>(&d, "handedEdit"));
            pressIntoFocus(Qt::Key_End);
            pressIntoFocus(Qt::Key_Backspace);
            typeIntoFocus(QStringLiteral("100"));
            EXPECT_EQ(child<QLineEdit>(&d, "handedEdit")->text(), QStringLiteral("100"));
            EXPECT_EQ(difference->text().toStdString(), "");
            EXPECT_EQ(child<QLabel>(&d, "takingsLabel")->text().toStdString(), "");
            failing.end();
            f.prompts.shown.clear();
            clickButton(d, "RzBitBtn1"); // no receiver chosen: it reads what was not read, and hands nothing over
            EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_EQ(child<QLabel>(&d, "takingsLabel")->text(), QStringLiteral("3"));
            EXPECT_EQ(difference->text().toStdString(), "97");
            userClick(child<QLineEdit>(&d, "handedEdit"));
            pressIntoFocus(Qt::Key_Backspace);
            EXPECT_EQ(difference->text().toStdString(), "7");
        });
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select count(*) from jiaoban_tab")), QStringLiteral("0"));
    }
}

// Keys in the line grid whose effect depends on a read (the cashier's right to change a price, the units of the
// line's product for a unit chosen by a digit): while the reads fail, the key says why and the line stays as it was;
// once they work, the same key changes the line.
TEST(TillFailedReads, GridKeysThatCannotReadSayWhyAndLeaveTheLine)
{
    const struct {
        const char *name;
        const char *barcode;
        int column;
        const char *key;
        const char *after; // the cell once the reads work
    } cases[] = {
        {"a price typed", "6901", 5, "5", "5"},
        {"a unit chosen by a digit", "6902", 2, "1", "件"},
    };
    for (const Failure failure : {Failure::ServerGone, Failure::WalLocked}) {
        if (!runsHere(failure)) continue;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(wordsOf(failure).toStdString());
            SaleScreenFixture f;
            f.db.exec(QStringLiteral("update 权限密码 set 业务员销售明细='1' where 工号='002'"));
            userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
            typeIntoFocus(QString::fromUtf8(c.barcode) + QLatin1Char('\n'));
            auto *grid = child<QTableWidget>(f.screen.get(), "grid1");
            clickCell(grid, 0, c.column);
            const QStringList rows = f.gridRows();
            const QString total = f.total();
            {
                FailingReads failing(f.db, failure);
                failing.begin();
                f.prompts.shown.clear();
                typeIntoFocus(QString::fromUtf8(c.key));
                expectSaidOnce(f, failure);
                EXPECT_EQ(f.gridRows().join(u'\n').toStdString(), rows.join(u'\n').toStdString());
                EXPECT_EQ(f.total(), total);
            }
            f.prompts.shown.clear();
            clickCell(grid, 0, c.column);
            typeIntoFocus(QString::fromUtf8(c.key));
            EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_EQ(f.cell(0, c.column), QString::fromUtf8(c.after));
        }
    }
}

// The salesmen cannot be read when the cashier is admitted: said, and the next new sale (F2) reads them again
// rather than leaving the salesman box without them for the rest of the day.
TEST(TillFailedReads, SalesmenThatCannotBeReadAtTheStartAreReadAgainAtTheNextSale)
{
    SQLITE_ONLY(); // a failing view of the till's own connection stands in for the salesmen's table
    SaleScreenFixture f(QStringLiteral("[currensys]\r\n顾客显示屏开启=0\r\n"), [](TestDatabase &db) {
        db.exec(QStringLiteral("insert into 业务员(业务员姓名) values('王业务')"));
        db.exec(QStringLiteral("create temp view 业务员 as select 业务员姓名 from main.业务员 "
                               "where abs(-9223372036854775807-1)>0")); // integer overflow: the read fails
    });
    auto *salesmen = child<QComboBox>(f.screen.get(), "ComboBox1");
    EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(salesmen->count(), 0);
    f.db.exec(QStringLiteral("drop view temp.业务员"));
    f.prompts.shown.clear();
    f.key(Qt::Key_F2);
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(u'|').toStdString();
    ASSERT_EQ(salesmen->count(), 2);
    EXPECT_EQ(salesmen->itemText(1), QStringLiteral("王业务"));
}
