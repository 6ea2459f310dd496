// The till after the server ended its connection (a restart, a network cut): F8 connects again and saves the sale
// on screen; F4 connects again and lists the products. After a save whose answer was lost, 废单 leaves nothing of the
// sale stored; while the server is gone, a code typed into a line is never dropped as an unknown one, and 上单 or 下单
// leaves the sale on screen as it was.
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/Pictures.h"
#include "tests/support/RowsText.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"
#include "tests/till/SaleScreenFixture.h"
#include "tests/till/TillFixture.h"
#include "till/windows/TillPaymentDialog.h"
#include "till/windows/TillSettingsDialog.h"
#include "till/windows/TillWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

// Gives the set the cashier 002 (password "1") and 可乐 (bar code 6901) in 门店, a till without a customer display.
void stockTillSet(TestDatabase &db)
{
    db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")},
                   QStringLiteral("1"));
    db.exec(QStringLiteral("insert into 货位(货位名称) values('门店')"));
    db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','门店','现金')"));
    db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"), 1.5);
    db.exec(QStringLiteral("update 商品 set 单位='个',售价=3,备注='6901' where 编码='P1'"));
    writeGbkFile(db.folder() + QStringLiteral("posset.ini"), QStringLiteral("[currensys]\r\n顾客显示屏开启=0\r\n"));
}

// The screen shown and the cashier logged in.
void logInAt(till::TillWindow &screen)
{
    screen.show();
    QCoreApplication::processEvents();
    foundation::LoginDialog *login = screen.login();
    login->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("002"));
    login->findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("1"));
    login->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->click();
    screen.activateWindow();
    QCoreApplication::processEvents();
}

// A server set stocked as above; the till's own connection, over `transport`.
struct TillOnServer {
    explicit TillOnServer(Transport transport = Transport::LocalEnglish) : db(transport)
    {
        stockTillSet(db);
        EXPECT_TRUE(till.open(db.source()).ok());
    }
    ~TillOnServer() { loginState() = LoginState{}; }
    void logIn(till::TillWindow &screen) { logInAt(screen); }

    DeviceMapFixture devices;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    ScriptedPrompts prompts;
    TestDatabase db;
    Tdata till;
};

// The till's screen on a set, the cashier logged in: every payment it asks for is noted as "number/amount" and paid.
struct PayingScreen {
    explicit PayingScreen(TillOnServer &f) : screen(f.till, f.db.folder())
    {
        screen.setSettleHook([this](QWidget *, Tdata &, const TillSettleRequest &request) {
            settled << request.saleNumber + QLatin1Char('/') + request.amountDue;
            return TillSettleOutcome::Paid;
        });
        f.logIn(screen);
    }
    till::TillWindow screen;
    QStringList settled;
};

// The one sale stored is the one paid, with its two 可乐.
void expectOneSaleOfTwoPaid(TestDatabase &db, const QStringList &settled)
{
    EXPECT_EQ(rowsText(db, QStringLiteral("select 单号 from 销售主")), settled.value(0).section(u'/', 0, 0));
    EXPECT_EQ(db.value(QStringLiteral("select sum(数量) from 销售子")).toDouble(), 2);
}

} // namespace

TEST(TillLostConnection, F8AfterTheServerEndedTheConnectionSavesTheSaleOnScreen)
{
    SERVER_ONLY();
    TillOnServer f;
    int settled = 0;
    {
        till::TillWindow screen(f.till, f.db.folder());
        screen.setSettleHook([&settled](QWidget *, Tdata &, const TillSettleRequest &) {
            ++settled;
            return TillSettleOutcome::Cancelled;
        });
        f.logIn(screen);
        auto *box = screen.findChild<QLineEdit *>(QStringLiteral("Txminput"));
        for (int i = 0; i < 2; ++i) {
            box->setText(QStringLiteral("6901"));
            QTest::keyClick(box, Qt::Key_Return);
        }
        EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("txtedit"))->text(), QStringLiteral("6.00"));

        ASSERT_TRUE(testserver::endConnection(f.till).ok());
        QTest::keyClick(&screen, Qt::Key_F8);
        EXPECT_EQ(settled, 1) << f.prompts.shown.join(QLatin1Char('\n')).toStdString();
        for (const QString &shown : f.prompts.shown) {
            EXPECT_FALSE(shown.contains(QStringLiteral("数据库正忙"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("连接已断开"))) << shown.toStdString();
        }
    }
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1);
    EXPECT_EQ(f.db.value(QStringLiteral("select sum(数量) from 销售子")).toDouble(), 2);
}

// The server's answer to F8's save is lost after it stored the sale, over each transport: the cashier is told the
// connection was lost and the save's outcome not known yet, however the client library worded the loss, scans one
// more, and the next F8 goes on to the payment with the stored sale, its lines as the screen shows them, storing no
// second sale.
TEST(TillLostConnection, F8AgainAfterTheSavesAnswerWasLostPaysTheStoredSale)
{
    SERVER_ONLY();
    for (const Transport transport : usableTransports()) {
        SCOPED_TRACE(transportName(transport));
        TillOnServer f(transport);
        QStringList settled;
        {
            PayingScreen paying(f);
            till::TillWindow &screen = paying.screen;
            const QString number = screen.findChild<QLabel *>(QStringLiteral("Label20"))->text();
            userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("6901\n"));
            {
                LostCommit lost;
                QTest::keyClick(&screen, Qt::Key_F8);
            }
            EXPECT_TRUE(paying.settled.isEmpty());
            EXPECT_TRUE(saidAsALostAnswer(f.prompts.last()));
            userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("6901\n"));
            QTest::keyClick(&screen, Qt::Key_F8);
            settled = paying.settled;
            EXPECT_EQ(settled, QStringList{number + QStringLiteral("/6")}) << f.prompts.shown.join(u'\n').toStdString();
        }
        expectOneSaleOfTwoPaid(f.db, settled);
    }
}

// F8's save reaches the server but its COMMIT is still running there when the till loses the answer (late on a slow
// link, slow on a busy disk): said as such; F8 again meanwhile says the first save is still undecided, stores nothing
// and asks for no payment; F8 once the server ended that COMMIT goes on to the payment of the one stored sale, its
// lines as the screen shows them.
TEST(TillLostConnection, F8WhileTheFirstSavesCommitStillRunsStoresNothingAndTheSaleIsPaidOnce)
{
    SERVER_ONLY();
    TillOnServer f;
    QStringList settled;
    {
        PayingScreen paying(f);
        till::TillWindow &screen = paying.screen;
        const QString number = screen.saleNumber();
        userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(QStringLiteral("6901\n6901\n"));
        {
            HeldCommit held(f.db, f.till);
            QTest::keyClick(&screen, Qt::Key_F8);
            EXPECT_TRUE(saidAsALostAnswer(f.prompts.last()));
            f.prompts.shown.clear();
            QTest::keyClick(&screen, Qt::Key_F8);
            EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("上次保存的结果还不能确定")))
                << f.prompts.last().toStdString();
            EXPECT_TRUE(paying.settled.isEmpty());
            EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
        }
        QTest::keyClick(&screen, Qt::Key_F8);
        settled = paying.settled;
        EXPECT_EQ(settled, QStringList{number + QStringLiteral("/6")}) << f.prompts.shown.join(u'|').toStdString();
    }
    expectOneSaleOfTwoPaid(f.db, settled);
}

// 废单 → 是 whose own answer is lost: on a new sale a save of which (its answer lost) stored it, or on a sale
// reopened after its payment was cancelled; the void's COMMIT lost after the server committed, before it reached the
// server, or still running there until the test lets it end. The till says the void's outcome is not known and tells
// to void again, never to save. Doing so (废单 → 是), or pressing F8 instead, leaves the sale voided: nothing of it
// stored, held or asked to be paid; while the void still runs either key says it is undecided and changes nothing.
TEST(TillLostConnection, AVoidWhoseAnswerWasLostStaysAVoidWhateverKeyFollows)
{
    SERVER_ONLY();
    enum class VoidLoss { AfterCommit, BeforeCommit, StillRunning };
    const struct {
        const char *name;
        bool reopened;
        VoidLoss loss;
        Qt::Key next;
    } cases[] = {
        {"a new sale, the void's answer lost after the commit, voided again", false, VoidLoss::AfterCommit, Qt::Key_F3},
        {"a new sale, the void lost before the commit, voided again", false, VoidLoss::BeforeCommit, Qt::Key_F3},
        {"a new sale, the void still running, voided again", false, VoidLoss::StillRunning, Qt::Key_F3},
        {"a new sale, the void's answer lost after the commit, then F8", false, VoidLoss::AfterCommit, Qt::Key_F8},
        {"a new sale, the void still running, then F8", false, VoidLoss::StillRunning, Qt::Key_F8},
        {"a reopened sale, the void's answer lost after the commit, voided again", true, VoidLoss::AfterCommit,
         Qt::Key_F3},
        {"a reopened sale, the void's answer lost after the commit, then F8", true, VoidLoss::AfterCommit, Qt::Key_F8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TillOnServer f;
        int asked = 0; // payments asked for
        till::TillWindow screen(f.till, f.db.folder());
        screen.setSettleHook([&asked](QWidget *, Tdata &, const TillSettleRequest &) {
            ++asked;
            return TillSettleOutcome::Cancelled;
        });
        f.logIn(screen);
        userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(QStringLiteral("6901\n"));
        if (c.reopened) {
            QTest::keyClick(&screen, Qt::Key_F8);
            ASSERT_EQ(asked, 1) << f.prompts.shown.join(u'|').toStdString();
        } else {
            LostCommit lost;
            QTest::keyClick(&screen, Qt::Key_F8);
        }
        ASSERT_EQ(f.db.count(QStringLiteral("销售主")), 1);
        const int askedBefore = asked;
        f.prompts.shown.clear();
        {
            std::optional<LostCommit> lost;
            std::optional<HeldCommit> held;
            if (c.loss == VoidLoss::StillRunning)
                held.emplace(f.db, f.till);
            else
                lost.emplace(c.loss == VoidLoss::AfterCommit ? commit_seam::Loss::AfterCommit
                                                             : commit_seam::Loss::BeforeCommit);
            QTest::keyClick(&screen, Qt::Key_F3);
            const QString told = f.prompts.last();
            EXPECT_TRUE(saidAsALostAnswer(told));
            EXPECT_TRUE(told.contains(QStringLiteral("再作废一次"))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("保存一次"))) << told.toStdString();
            if (held) {
                f.prompts.shown.clear();
                QTest::keyClick(&screen, c.next);
                EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("上次作废的结果还不能确定")))
                    << f.prompts.shown.join(u'|').toStdString();
                EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1); // the void not ended yet
            }
        }
        f.prompts.shown.clear();
        QTest::keyClick(&screen, c.next);
        EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0) << f.prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 0);
        EXPECT_EQ(asked, askedBefore);
        if (c.next == Qt::Key_F3 || !c.reopened) {
            EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("txtedit"))->text(), QStringLiteral("0.00"));
        }
        if (c.next == Qt::Key_F8 && !c.reopened) {
            EXPECT_EQ(f.prompts.shown, QStringList{QStringLiteral("此单据已经作废!")});
        }
    }
}

// The answer to F8's payment is lost after the server stored it: once the till finds the sale paid, it is done with as
// after a payment, never left on screen to be changed: the next scan starts a new sale and adds nothing to the paid
// one.
TEST(TillLostConnection, ASaleFoundPaidAfterItsPaymentsAnswerWasLostIsDoneWithAndTheNextScanStartsANewSale)
{
    SERVER_ONLY();
    TillOnServer f;
    f.db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',0,0)"));
    till::TillWindow screen(f.till, f.db.folder());
    f.logIn(screen);
    auto *number = screen.findChild<QLabel *>(QStringLiteral("Label20"));
    const QString paid = number->text();
    userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
    typeIntoFocus(QStringLiteral("6901\n"));
    std::optional<LostCommit> lost;
    bool shown = false;
    whenOpen<till::TillPaymentDialog>([&](till::TillPaymentDialog &d) {
        shown = true;
        d.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setFocus();
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("Edit2")), QStringLiteral("5"));
        lost.emplace(); // the payment's COMMIT, the next one
        clickButton(d, "LbSpeedButton3");
    });
    QTest::keyClick(&screen, Qt::Key_F8);
    lost.reset();
    ASSERT_TRUE(shown) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(f.db.count(QStringLiteral("销售主"), QStringLiteral("单号=? and 审核标志=1"), {paid}), 1)
        << f.prompts.shown.join(u'|').toStdString();
    EXPECT_TRUE(f.prompts.saw(QStringLiteral("此单据已经收银或已被删除!"))) << f.prompts.shown.join(u'|').toStdString();
    EXPECT_NE(number->text(), paid);
    EXPECT_EQ(screen.DocumentEditMode, till::TillWindow::EditMode::New);

    userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
    typeIntoFocus(QStringLiteral("6901\n"));
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("txtedit"))->text(), QStringLiteral("3.00"));
    EXPECT_EQ(f.db.count(QStringLiteral("销售子"), QStringLiteral("单号=?"), {paid}), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1);
}

// A payment that fails because the server is gone leaves the sale on the screen as it was: the empty line does
// not come back as a line of zeros, and a second F8 that fails the same way adds none.
TEST(TillLostConnection, AFailedPaymentLeavesNoLineOfZerosOnTheSale)
{
    SERVER_ONLY();
    TillOnServer f;
    till::TillWindow screen(f.till, f.db.folder());
    int settled = 0;
    screen.setSettleHook([&](QWidget *, Tdata &data, const TillSettleRequest &) {
        ++settled; // the server goes while the payment dialog is open: the payment fails and posts nothing
        EXPECT_TRUE(testserver::allowConnections(f.db.source(), false).ok());
        EXPECT_TRUE(testserver::endConnection(data).ok());
        return TillSettleOutcome::Cancelled;
    });
    f.logIn(screen);
    userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
    typeIntoFocus(QStringLiteral("6901\n"));
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("grid1"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QTest::keyClick(&screen, Qt::Key_F8);
        ASSERT_TRUE(testserver::allowConnections(f.db.source(), true).ok());
        ASSERT_EQ(settled, attempt) << f.prompts.shown.join(QLatin1Char('\n')).toStdString();
        QStringList codes;
        for (int r = 0; r < grid->rowCount(); ++r)
            codes << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
        EXPECT_EQ(codes.join(QLatin1Char('|')), QStringLiteral("P1|")) << codes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("txtedit"))->text(), QStringLiteral("3.00"));
    }
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 1);
}

// The first F4 after the server came back lists the products; nothing is said.
TEST(TillLostConnection, F4AfterTheServerEndedTheConnectionListsTheProducts)
{
    SERVER_ONLY();
    TillOnServer f;
    till::TillWindow screen(f.till, f.db.folder());
    f.logIn(screen);
    ASSERT_TRUE(testserver::endConnection(f.till).ok());
    int listed = -1;
    whenOpen([&listed](QDialog &list) {
        if (auto *grid = list.findChild<DataGrid *>(QStringLiteral("DBGridEh1"))) listed = grid->rowCount();
    });
    QTest::keyClick(&screen, Qt::Key_F4);
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.shown.join(QLatin1Char('\n')).toStdString();
}

// F8's save loses its connection at the COMMIT, after the server committed or before, over each transport, said as
// such, and 废单 → 是 follows: the screen starts a new sale and nothing of the voided sale stays on the server, held
// unpaid for 上单 and 下单 to bring back; another till's sale under the number the screen showed stays. The next sale
// is stored by itself.
TEST(TillLostConnection, VoidAfterTheSavesAnswerWasLostLeavesNothingOfTheSaleStored)
{
    SERVER_ONLY();
    const struct {
        const char *name;
        commit_seam::Loss loss;
        bool otherTillFirst; // another till stored a sale under the screen's number before F8
    } cases[] = {
        {"the answer lost after the commit", commit_seam::Loss::AfterCommit, false},
        {"the connection lost before the commit", commit_seam::Loss::BeforeCommit, false},
        {"the answer lost, another till's sale under the screen's number", commit_seam::Loss::AfterCommit, true},
    };
    for (const Transport transport : usableTransports())
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(transportName(transport));
            TillOnServer f(transport);
            QStringList settled;
            till::TillWindow screen(f.till, f.db.folder());
            screen.setSettleHook([&settled](QWidget *, Tdata &, const TillSettleRequest &request) {
                settled << request.saleNumber;
                return TillSettleOutcome::Paid;
            });
            f.logIn(screen);
            const QString shown = screen.saleNumber();
            if (c.otherTillFirst)
                f.db.exec(
                    QStringLiteral("insert into 销售主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,摘要) "
                                   "values(?,'SCPOS01','商场POS直接客户',0,0,'2026-12-13','10:20:30','王收银','销售')"),
                    {shown});
            userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("6901\n"));
            {
                LostCommit lost(c.loss);
                QTest::keyClick(&screen, Qt::Key_F8);
            }
            ASSERT_TRUE(saidAsALostAnswer(f.prompts.last()));
            f.prompts.shown.clear();
            QTest::keyClick(&screen, Qt::Key_F3);
            EXPECT_EQ(f.prompts.shown, QStringList{QStringLiteral("确实要作废本单据吗？")});
            EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("txtedit"))->text(), QStringLiteral("0.00"));
            const QString others = c.otherTillFirst ? shown : QString();
            EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号 from 销售主")), others);
            EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 0);

            userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
            typeIntoFocus(QStringLiteral("6901\n6901\n"));
            QTest::keyClick(&screen, Qt::Key_F8);
            ASSERT_EQ(settled.size(), 1) << f.prompts.shown.join(u'\n').toStdString();
            EXPECT_EQ(f.db.count(QStringLiteral("销售主")), c.otherTillFirst ? 2 : 1);
            EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号,数量 from 销售子")),
                      settled[0] + QStringLiteral("/2"));
        }
}

// On a server set, 可乐 scanned, 啤酒's code P2 typed over its 速记码 without Enter, then the server gone (it takes
// no connection). Each way of leaving the typed cell, pressed twice, reads the products and fails: it says why the
// connection could not be made again and leaves every line, the total and the sale as shown, and the till open;
// a failed read is never taken for an unknown code. With the server back, F8 stores the line the typed code makes.
TEST(TillLostConnection, EveryWayOfLeavingACodeTypedWhileTheServerIsGoneRefusesAndKeepsTheLine)
{
    SERVER_ONLY();
    const auto grid = [](SaleScreenFixture &f) { return child<QTableWidget>(f.screen.get(), "grid1"); };
    const auto scan = [](SaleScreenFixture &f, const QString &code) {
        userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
        typeIntoFocus(code + QLatin1Char('\n'));
    };
    const struct {
        const char *name;
        std::function<void(SaleScreenFixture &)> leave;
    } ways[] = {
        {"a click on the next line", [&](SaleScreenFixture &f) { clickCell(grid(f), 1, 1); }},
        {"Down", [](SaleScreenFixture &) { pressIntoFocus(Qt::Key_Down); }},
        {"End", [](SaleScreenFixture &) { pressIntoFocus(Qt::Key_End); }},
        {"Tab", [](SaleScreenFixture &) { pressIntoFocus(Qt::Key_Tab); }},
        {"Enter", [](SaleScreenFixture &) { pressIntoFocus(Qt::Key_Return); }},
        {"F8", [](SaleScreenFixture &f) { f.key(Qt::Key_F8); }},
        {"F10", [](SaleScreenFixture &f) { f.key(Qt::Key_F10); }},
        {"a scan of 啤酒", [&](SaleScreenFixture &f) { scan(f, QStringLiteral("6902")); }},
        {"F5, then 确定",
         [](SaleScreenFixture &f) {
             f.key(Qt::Key_F5, [] {
                 whenOpen<till::TillSettingsDialog>([](till::TillSettingsDialog &d) {
                     child<QComboBox>(&d, "lpt")->setCurrentText(QStringLiteral("LPT2"));
                     clickButton(d, "Button1");
                 });
             });
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        SaleScreenFixture f;
        scan(f, QStringLiteral("6901"));
        clickCell(grid(f), 0, 1);
        typeIntoFocus(QStringLiteral("P2"));
        const QStringList rows = f.gridRows();
        ASSERT_EQ(rows.value(0).section(u'|', 0, 1), QStringLiteral("1|P2"));
        const QString total = f.total(), number = f.screen->saleNumber();
        ASSERT_TRUE(testserver::allowConnections(f.db.source(), false).ok());
        ASSERT_TRUE(testserver::endConnection(f.db.data()).ok());
        {
            const auto back =
                qScopeGuard([&f] { EXPECT_TRUE(testserver::allowConnections(f.db.source(), true).ok()); });
            for (int press = 1; press <= 2; ++press) {
                SCOPED_TRACE(press);
                f.prompts.shown.clear();
                way.leave(f);
                // the reconnect's refusal says its cause, as an opening does
                EXPECT_EQ(f.prompts.shown.filter(QStringLiteral("暂不接受连接")).size(), 1)
                    << f.prompts.shown.join(u'|').toStdString();
                EXPECT_TRUE(f.prompts.last().contains(QStringLiteral("暂不接受连接")))
                    << f.prompts.last().toStdString();
                EXPECT_EQ(f.gridRows().join(u'\n').toStdString(), rows.join(u'\n').toStdString());
                EXPECT_EQ(f.total(), total);
                EXPECT_EQ(f.screen->saleNumber(), number);
                EXPECT_FALSE(f.screen->ended());
                EXPECT_FALSE(child<QWidget>(f.screen.get(), "productPanel")->isVisible());
                if (&way == &ways[0] && press == 1)
                    keepPicture(f.screen.get(), QStringLiteral("till-code-kept-server-gone"));
            }
        }
        EXPECT_TRUE(f.settled.isEmpty());
        f.key(Qt::Key_F8);
        EXPECT_EQ(f.settled.size(), 1) << f.prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 单号 from 销售主")), number);
        EXPECT_EQ(rowsText(f.db, QStringLiteral("select 编码,件数量,金额 from 销售子")), QStringLiteral("P2/1/4"));
    }
}

// Three sales held by keys (可乐; 可乐 + 啤酒; 啤酒), then on a reopened held sale or a new one, 苹果's code S1
// typed over line 1's 速记码 (可乐) without Enter. 上单 or 下单 cannot read the sale it goes to: the server is gone,
// the link is cut, or another till paid that sale meanwhile. It says why in words and leaves the sale on screen as
// it was: lines, typed code in its cell, number, total, mode and toolbar. F8 then stores the typed code as 苹果 at its
// own price, under the sale's number.
TEST(TillLostConnection, F11AndF12ThatCannotReadTheSaleLeaveTheSaleOnScreen)
{
    enum class Failure { ServerGone, LinkCut, PaidElsewhere };
    const struct {
        const char *name;
        Qt::Key key;
        bool reopened; // the sale on screen is the held 可乐 + 啤酒, else a new 可乐
        Failure failure;
    } cases[] = {
        {"F11 on a reopened sale, the server gone", Qt::Key_F11, true, Failure::ServerGone},
        {"F12 on a reopened sale, the server gone", Qt::Key_F12, true, Failure::ServerGone},
        {"F11 on a new sale, the server gone", Qt::Key_F11, false, Failure::ServerGone},
        {"F12 on a new sale, the server gone", Qt::Key_F12, false, Failure::ServerGone},
        {"F11 on a reopened sale, the link cut", Qt::Key_F11, true, Failure::LinkCut},
        {"F12 on a new sale, the link cut", Qt::Key_F12, false, Failure::LinkCut},
        {"F12 on a reopened sale, the next sale paid elsewhere", Qt::Key_F12, true, Failure::PaidElsewhere},
        {"F11 on a new sale, the first sale paid elsewhere", Qt::Key_F11, false, Failure::PaidElsewhere},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure != Failure::PaidElsewhere && !testserver::enabled()) continue;
        SaleScreenFixture f;
        const auto scan = [&f](const QString &codes) {
            userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
            typeIntoFocus(codes);
        };
        for (const QString &codes :
             {QStringLiteral("6901\n"), QStringLiteral("6901\n6902\n"), QStringLiteral("6902\n")}) {
            scan(codes);
            f.key(Qt::Key_F10);
        }
        const QStringList held = rowsText(f.db, QStringLiteral("select 单号 from 销售主 order by 单号")).split(u' ');
        ASSERT_EQ(held.size(), 3) << f.prompts.shown.join(u'|').toStdString();
        if (c.reopened) {
            f.key(Qt::Key_F12);
            ASSERT_EQ(f.screen->saleNumber(), held[1]);
        } else {
            scan(QStringLiteral("6901\n"));
        }
        auto *grid = child<QTableWidget>(f.screen.get(), "grid1");
        clickCell(grid, 0, 1);
        typeIntoFocus(QStringLiteral("S1"));
        const QStringList rows = f.gridRows();
        ASSERT_EQ(rows.value(0).section(u'|', 0, 1), QStringLiteral("1|S1"));
        const QString total = f.total(), number = f.screen->saleNumber();
        const auto mode = f.screen->DocumentEditMode;
        const till::TillToolbar toolbar = f.screen->toolbar();
        QString refusal = QStringLiteral("与数据库的连接已断开");
        if (c.failure == Failure::PaidElsewhere) {
            const QString gone = c.key == Qt::Key_F11 ? held[0] : held[2];
            f.db.exec(QStringLiteral("update 销售主 set 审核标志=1 where 单号=?"), {gone});
            refusal = QStringLiteral("此单据已经收银或已被删除!");
        } else {
            if (c.failure == Failure::ServerGone) {
                ASSERT_TRUE(testserver::allowConnections(f.db.source(), false).ok());
                refusal = QStringLiteral("暂不接受连接"); // the reconnect's cause, as an opening says it
            }
            ASSERT_TRUE(testserver::endConnection(f.db.data()).ok());
            if (c.failure == Failure::LinkCut) // the read's new connection is cut as well
                connect_seam::onNextConnect(
                    [](const Tdata &data) { EXPECT_TRUE(testserver::endConnection(data).ok()); });
        }
        {
            const auto back = qScopeGuard([&] {
                connect_seam::onNextConnect({});
                if (c.failure == Failure::ServerGone) {
                    EXPECT_TRUE(testserver::allowConnections(f.db.source(), true).ok());
                }
            });
            f.prompts.shown.clear();
            f.key(c.key);
            EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_TRUE(f.prompts.last().contains(refusal)) << f.prompts.last().toStdString();
            EXPECT_EQ(f.gridRows().join(u'\n').toStdString(), rows.join(u'\n').toStdString());
            EXPECT_EQ(grid->currentRow(), 0);
            EXPECT_EQ(grid->currentColumn(), 1);
            EXPECT_EQ(f.total(), total);
            EXPECT_EQ(f.screen->saleNumber(), number);
            EXPECT_EQ(f.screen->DocumentEditMode, mode);
            EXPECT_EQ(f.screen->toolbar().TBO5B, toolbar.TBO5B);
            EXPECT_EQ(f.screen->toolbar().TBO18C, toolbar.TBO18C);
            EXPECT_EQ(f.screen->toolbar().SBO1BC, toolbar.SBO1BC);
        }
        f.key(Qt::Key_F8);
        ASSERT_EQ(f.settled.size(), 1) << f.prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(f.settled[0].saleNumber, number);
        EXPECT_EQ(f.settled[0].amountDue, c.reopened ? QStringLiteral("10") : QStringLiteral("6"));
        EXPECT_EQ(
            rowsText(f.db,
                     QStringLiteral("select 编码,件数量,金额 from 销售子 where 单号='%1' order by 序号").arg(number)),
            c.reopened ? QStringLiteral("S1/1/6 P2/1/4") : QStringLiteral("S1/1/6"));
    }
}

// The till logged in to a set on a server over the network, a sale of 可乐 on screen; then the link goes silent (its
// packets dropped, as a cable cut beyond the switch). A scan gives up within the door's time, says the connection was
// lost and keeps the sale as shown; with the link back the next scan adds its 可乐.
TEST(TillLostConnection, AScanOverALinkGoneSilentGivesUpWithinTheDoorsTimeAndTheNextScanWorks)
{
    SERVER_ONLY();
    ServerBehindLink server;
    if (!server.unusable().isEmpty()) GTEST_SKIP() << server.unusable().toStdString();
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    const QString name = QStringLiteral("till_link");
    ASSERT_TRUE(server.makeSet(name).ok());
    DeviceMapFixture devices;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    ScriptedPrompts prompts;
    TestDatabase db(server.here(name));
    stockTillSet(db);
    FromServersNetwork there(server);
    ASSERT_TRUE(there.ok());
    Tdata till;
    ASSERT_TRUE(till.open(server.overNetwork(name)).ok());
    const auto loggedOut = qScopeGuard([] { loginState() = LoginState{}; });
    till::TillWindow screen(till, db.folder());
    logInAt(screen);
    auto *total = screen.findChild<QLabel *>(QStringLiteral("txtedit"));
    const auto scan = [&screen] {
        userClick(screen.findChild<QLineEdit *>(QStringLiteral("Txminput")));
        typeIntoFocus(QStringLiteral("6901\n"));
    };
    scan();
    ASSERT_EQ(total->text(), QStringLiteral("3.00")) << prompts.shown.join(u'|').toStdString();
    const QString number = screen.saleNumber();

    ASSERT_TRUE(server.setLink(false));
    prompts.shown.clear();
    QElapsedTimer waited;
    waited.start();
    bool cut = false;
    {
        // the till as it was waited a quarter of an hour: its connection is cut here after two and a half minutes
        SilenceWatchdog watchdog(till, std::chrono::seconds(150));
        scan();
        cut = watchdog.fired();
    }
    const qint64 elapsed = waited.elapsed();
    ASSERT_TRUE(server.setLink(true));
    EXPECT_FALSE(cut) << "the scan still waited on the silent server after two and a half minutes";
    // the statement's own wait and a margin, never a connection's and a ping's after it
    EXPECT_LT(elapsed, (serverdoor::kSilentSeconds + 5) * 1000);
    EXPECT_EQ(prompts.shown.size(), 1) << prompts.shown.join(u'|').toStdString();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("与数据库的连接已断开"))) << prompts.last().toStdString();
    EXPECT_EQ(total->text(), QStringLiteral("3.00"));
    EXPECT_EQ(screen.saleNumber(), number);
    EXPECT_FALSE(screen.ended());

    prompts.shown.clear();
    scan();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(total->text(), QStringLiteral("6.00"));
}
