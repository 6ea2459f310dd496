/*
 * Drives the till's payment dialog and the full checkout through their widgets, scripted prompts
 * and fake devices. CheckoutFixture saves a 33.00 member sale and writes posset.ini and a receipt
 * body into the data folder. It maps LPT1 to a FIFO that receives the drawer bytes and supplies a
 * RecordingPrinter. Its checkout helper registers an action for when TillPaymentDialog opens, then
 * runs runTillCheckout. Tests either go through that path and check the database, output1.txt, the
 * printed lines and the drawer bytes after the commit, or build the dialog alone to check
 * refusals, change, the customer display on a pseudo-terminal and how readable its message boxes
 * are.
 */
#include "foundation/logic/devices/CustomerDisplay.h"
#include "tests/support/FailingReads.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"
#include "tests/till/PseudoTerminal.h"
#include "tests/till/TillFixture.h"
#include "tests/till/TillSaleFixture.h"
#include "till/logic/ReceiptPrinting.h"
#include "till/windows/TillCheckout.h"
#include "till/windows/TillPaymentDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kSale = QStringLiteral("POS20260314102900");

// Finds a named child widget of the given type; a missing one is recorded as a test failure naming
// it, and the null result is returned.
template <typename W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class RecordingPrinter : public till::ReceiptPrinter {
  public:
    Result<void> begin(const QFont &) override
    {
        if (!available) return makeError(QStringLiteral("没有可用的打印机!"));
        return {};
    }
    void drawLine(int, int, const QString &text) override { lines << text; }
    Result<void> end() override { return {}; }
    bool available = true;
    QStringList lines;
};

// A member sale of 33.00 (P1: 25 + 8) in a set folder whose posset.ini prints, opens the drawer on LPT1 (a FIFO
// here) and keeps the display off.
struct CheckoutFixture : DeviceMapFixture, TillSaleFixture {
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    // FIFO in the fixture folder that LPT1 is mapped onto, so the bytes sent to the drawer can be
    // read back.
    Fifo drawer{path(QStringLiteral("lp0"))};

    CheckoutFixture()
    {
        saveSale(kSale,
                 {{QStringLiteral("P1"), QStringLiteral("箱"), 1, 24, 25},
                  {QStringLiteral("P1"), QStringLiteral("个"), 1, 1, 8}},
                 QStringLiteral("8801"));
        // Written in GBK: turns on receipt printing and the drawer, keeps the customer display
        // off, and sets the footer printed after the payment line.
        writeGbkFile(db.folder() + QStringLiteral("posset.ini"),
                     QStringLiteral(
                         "[currensys]\r\n销售单脚注1=谢谢惠顾\r\n是否打印小票=1\r\n开钱箱=1\r\n顾客显示屏开启=0\r\n"));
        // Receipt body; the printer gets its lines before the payment line.
        writeGbkFile(db.folder() + QStringLiteral("output.txt"), QStringLiteral("小票正文\r\n"));
        map(QStringLiteral("LPT1"), path(QStringLiteral("lp0")));
    }
    TillCheckoutRequest request(const QString &card = QStringLiteral("8801"))
    {
        // Checkout request for kSale with 33 due into 现金, the given card number, and the data
        // folder.
        return {kSale, QStringLiteral("33"), QStringLiteral("现金"), card, db.folder(), QStringLiteral("0"), cashier};
    }
    // Runs the checkout, acting on the dialog once it is shown.
    TillCheckoutOutcome checkout(std::function<void(till::TillPaymentDialog *)> act,
                                 const QString &card = QStringLiteral("8801"))
    {
        // Registered before the checkout starts, because the dialog opens inside runTillCheckout;
        // actions that may leave the dialog showing close it through closeIfOpen.
        whenOpen<till::TillPaymentDialog>([act](till::TillPaymentDialog &d) { act(&d); });
        return runTillCheckout(nullptr, db.data(), request(card), printer);
    }
};

void type(till::TillPaymentDialog *d, const QString &received)
{
    // Edit2 is the received box.
    child<QLineEdit>(d, "Edit2")->setText(received);
}
void confirm(till::TillPaymentDialog *d)
{
    // LbSpeedButton3 is the confirm button.
    clickButton(*d, "LbSpeedButton3");
}
void closeIfOpen(till::TillPaymentDialog *d)
{
    // Rejects a dialog that is still showing so runTillCheckout can return; a dialog already
    // accepted is left alone.
    if (d->isVisible()) d->reject();
}

} // namespace

TEST(TillPaymentWindow, CashPaymentWritesTheTailThenPrintsAndOpensTheDrawerAfterTheCommit)
{
    CheckoutFixture f;
    TillCheckoutOutcome outcome = f.checkout([](till::TillPaymentDialog *d) {
        // Edit1 shows the amount due; the card box Edit3 stays disabled until paying by card is
        // ticked.
        EXPECT_EQ(child<QLabel>(d, "Edit1")->text(), QStringLiteral("33"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit5")->text(), QStringLiteral("王芳")); // the member's card is looked up
        EXPECT_FALSE(child<QLineEdit>(d, "Edit3")->isEnabled());
        type(d, QStringLiteral("50"));
        // Label4 follows the received text: 50 - 33 = 17.
        EXPECT_EQ(child<QLabel>(d, "Label4")->text(), QStringLiteral("17"));
        confirm(d);
    });
    ASSERT_TRUE(outcome.paid) << f.prompts.last().toStdString();
    // After the commit, output1.txt holds the GBK payment line, a blank line, the footer from
    // posset.ini and trailing blank lines.
    EXPECT_EQ(fileBytes(f.db.folder() + QStringLiteral("output1.txt")),
              gbk::encode(QStringLiteral("收款： 50 找零：17\r\n \r\n谢谢惠顾\r\n \r\n \r\n \r\n \r\n")));
    // Printed lines start with output.txt's body, then the payment line.
    EXPECT_EQ(f.printer.lines.first(), QStringLiteral("小票正文"));
    EXPECT_EQ(f.printer.lines.at(1), QStringLiteral("收款： 50 找零：17"));
    // The drawer bytes arrive on the FIFO that LPT1 is mapped to.
    EXPECT_EQ(f.drawer.drain(), QByteArray("\x1b\x70\x00\x3c\xff", 5));
    EXPECT_EQ(f.text(QStringLiteral("select 审核标志 from 销售主")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 期未额 from 银行帐户表")), 133);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 50); // paid in cash
}

TEST(TillPaymentWindow, RefusalsKeepTheDialogOpenAndPostNothing)
{
    struct Case {
        const char *name;
        QString account;
        QString received;
        bool byCard;
        QString card;
        bool enter;
        QString message;
    };
    // Every case sets the card balance to 20, so any card payment of 33 fails. Enter in the
    // received box runs the same checks as the confirm button, and each refusal shows its prompt
    // and leaves the dialog open and not accepted.
    const Case cases[] = {
        {"received below due",
         QStringLiteral("现金"),
         "20",
         false,
         {},
         false,
         QStringLiteral("所收款不能小于应收金额!")},
        {"below due by Enter",
         QStringLiteral("现金"),
         "20",
         false,
         {},
         true,
         QStringLiteral("所收款不能小于应收金额!")},
        {"no account", QString(), "50", false, {}, false, QStringLiteral("收款去向不能为空!请先设置->商场POS资料!")},
        {"card 20 for 33", QStringLiteral("现金"), "0", true, QStringLiteral("8801"), false,
         QStringLiteral("会员卡账号余额不足!请充值")},
        {"card 20 for 33 by Enter", QStringLiteral("现金"), "100", true, QStringLiteral("8801"), true,
         QStringLiteral("会员卡账号余额不足!请充值")},
        {"unknown card", QStringLiteral("现金"), "0", true, QStringLiteral("9999"), false,
         QStringLiteral("会员卡账号余额不足!请充值")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutFixture f;
        f.db.exec(QStringLiteral("update 会员 set 购物目的=20"));
        // Built directly rather than through runTillCheckout, so it stays open after a refusal and
        // can be inspected.
        till::TillPaymentDialog dialog(f.db.data(), f.db.folder(), QStringLiteral("0"));
        dialog.setSale(kSale, QStringLiteral("33"), c.account);
        dialog.show();
        if (c.byCard) {
            child<QCheckBox>(&dialog, "CheckBox1")->setChecked(true);
            child<QLineEdit>(&dialog, "Edit3")->setText(c.card);
        }
        type(&dialog, c.received);
        if (c.enter)
            QTest::keyClick(child<QLineEdit>(&dialog, "Edit2"), Qt::Key_Return);
        else
            confirm(&dialog);
        EXPECT_EQ(f.prompts.last(), c.message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

// The received box emptied by keys and Enter pressed: nothing received is less than the amount due.
TEST(TillPaymentWindow, EnterOnAnEmptyReceivedBoxSaysTheAmountIsBelowTheDue)
{
    CheckoutFixture f;
    TillCheckoutOutcome outcome = f.checkout([&](till::TillPaymentDialog *d) {
        // Activating the window and processing events lets focus settle on the received box before
        // keys are sent.
        d->activateWindow();
        QCoreApplication::processEvents();
        QLineEdit *received = child<QLineEdit>(d, "Edit2");
        ASSERT_EQ(QApplication::focusWidget(), received);
        // End then Backspace clear the box by key presses, as the assertion below confirms.
        QTest::keyClick(received, Qt::Key_End);
        QTest::keyClick(received, Qt::Key_Backspace);
        ASSERT_EQ(received->text(), QString());
        QTest::keyClick(received, Qt::Key_Return);
        EXPECT_EQ(f.prompts.last(), QStringLiteral("所收款不能小于应收金额!"));
        EXPECT_TRUE(d->isVisible());
        closeIfOpen(d);
    });
    EXPECT_FALSE(outcome.paid);
}

TEST(TillPaymentWindow, CardByEnterIsChargedTheAmountDue)
{
    CheckoutFixture f;
    TillCheckoutOutcome outcome = f.checkout([](till::TillPaymentDialog *d) {
        // Ticking pay-by-card enables Edit3 and fills it with the member sale's card.
        child<QCheckBox>(d, "CheckBox1")->setChecked(true);
        EXPECT_TRUE(child<QLineEdit>(d, "Edit3")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(d, "Edit3")->text(), QStringLiteral("8801")); // the member sale's card
        // The lookup trims the spaces and fills the balance Edit4 and the phone Edit6.
        child<QLineEdit>(d, "Edit3")->setText(QStringLiteral(" 8801 "));
        EXPECT_EQ(child<QLineEdit>(d, "Edit4")->text(), QStringLiteral("50"));
        EXPECT_EQ(child<QLineEdit>(d, "Edit6")->text(), QStringLiteral("1390000"));
        type(d, QStringLiteral("100"));
        // Enter with 100 typed charges the card only the 33 due: balance 50 - 33 = 17, points 10 +
        // 3 = 13, and the receipt shows 33 received with 0 change.
        QTest::keyClick(child<QLineEdit>(d, "Edit2"), Qt::Key_Return);
        closeIfOpen(d);
    });
    ASSERT_TRUE(outcome.paid) << f.prompts.last().toStdString();
    EXPECT_EQ(outcome.done.received.toString(), QStringLiteral("33"));
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 17);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 邮编 from 会员")), 13);
    EXPECT_EQ(fileBytes(f.db.folder() + QStringLiteral("output1.txt")),
              gbk::encode(QStringLiteral("收款： 33 找零：0\r\n \r\n谢谢惠顾\r\n \r\n \r\n \r\n \r\n")));
}

// The card paying the sale cannot be read as its last digit is typed (the server gone, or another program holding
// the WAL read locks): said once as it begins, not at each key typed while it lasts, with no balance shown (not 0);
// 确认 by Enter reads it again and, failing, says why rather than taking an empty balance; once the reads work, the
// next Enter charges the card.
TEST(TillPaymentWindow, ACardThatCannotBeReadIsSaidNotTakenAsAnEmptyBalance)
{
    // Each kind of read failure is skipped where runsHere says it cannot be produced.
    for (const Failure failure : {Failure::ServerGone, Failure::WalLocked}) {
        SCOPED_TRACE(wordsOf(failure).toStdString());
        if (!runsHere(failure)) continue;
        CheckoutFixture f;
        FailingReads failing(f.db, failure);
        TillCheckoutOutcome outcome = f.checkout([&](till::TillPaymentDialog *d) {
            QCheckBox *byCard = child<QCheckBox>(d, "CheckBox1"); // clicked on its box, left of its caption
            // Clicked at x = 8 so the press lands on the check box indicator.
            QTest::mouseClick(byCard, Qt::LeftButton, {}, QPoint(8, byCard->height() / 2));
            ASSERT_TRUE(byCard->isChecked());
            userClick(child<QLineEdit>(d, "Edit3"));
            // End and Backspace leave 880, which finds no card and shows balance 0 while reads
            // still work.
            pressIntoFocus(Qt::Key_End);
            pressIntoFocus(Qt::Key_Backspace);
            EXPECT_EQ(child<QLineEdit>(d, "Edit4")->text(), QStringLiteral("0")); // 880: no such card
            // Reads fail from here on, and earlier prompts are cleared so that only those raised
            // by the failing lookups are counted.
            failing.begin();
            f.prompts.shown.clear();
            // The last digit makes 8801 and triggers a lookup that fails. The result is one prompt
            // naming the failure, with the balance and name boxes emptied rather than set to 0.
            typeIntoFocus(QStringLiteral("1"));
            EXPECT_EQ(child<QLineEdit>(d, "Edit3")->text(), QStringLiteral("8801"));
            EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_TRUE(f.prompts.last().contains(wordsOf(failure))) << f.prompts.last().toStdString();
            EXPECT_EQ(child<QLineEdit>(d, "Edit4")->text().toStdString(), "");
            EXPECT_EQ(child<QLineEdit>(d, "Edit5")->text().toStdString(), "");
            pressIntoFocus(Qt::Key_Backspace); // read again and failing again: not said at every key
            typeIntoFocus(QStringLiteral("1"));
            EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_EQ(child<QLineEdit>(d, "Edit4")->text().toStdString(), "");
            userClick(child<QLineEdit>(d, "Edit2"));
            f.prompts.shown.clear();
            // Enter reads the card again before charging; when that fails it prompts once with the
            // cause and keeps the dialog open.
            pressIntoFocus(Qt::Key_Return);
            EXPECT_EQ(f.prompts.shown.size(), 1) << f.prompts.shown.join(u'|').toStdString();
            EXPECT_TRUE(f.prompts.last().contains(wordsOf(failure))) << f.prompts.last().toStdString();
            EXPECT_TRUE(d->isVisible());
            // With reads working again, the next Enter charges the card 33, leaving 17.
            failing.end();
            pressIntoFocus(Qt::Key_Return);
            closeIfOpen(d);
        });
        ASSERT_TRUE(outcome.paid) << f.prompts.shown.join(u'|').toStdString();
        EXPECT_EQ(outcome.done.received.toString(), QStringLiteral("33"));
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 17);
    }
}

TEST(TillPaymentWindow, CancelPostsNothingAndAPrintFailureLeavesTheSalePaid)
{
    CheckoutFixture f;
    const QString before = f.snapshot();
    TillCheckoutOutcome cancelled = f.checkout([](till::TillPaymentDialog *d) {
        type(d, QStringLiteral("50"));
        // LbSpeedButton1 cancels; nothing is posted, so the snapshot is unchanged.
        clickButton(*d, "LbSpeedButton1");
    });
    EXPECT_FALSE(cancelled.paid);
    EXPECT_EQ(f.snapshot(), before);

    // The missing printer is met only after the commit, so the sale stays paid and a prompt says
    // the receipt did not print.
    f.printer.available = false;
    TillCheckoutOutcome paid = f.checkout([](till::TillPaymentDialog *d) {
        type(d, QStringLiteral("50"));
        confirm(d);
        closeIfOpen(d);
    });
    EXPECT_TRUE(paid.paid);
    EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("本单已收款，但小票没有打印出来：")))
        << f.prompts.last().toStdString();
    EXPECT_EQ(f.text(QStringLiteral("select 审核标志 from 销售主")), QStringLiteral("1"));
    EXPECT_EQ(f.drawer.drain(), QByteArray("\x1b\x70\x00\x3c\xff", 5)); // the drawer still opens

    // paying the paid sale again (a second press, another till) is refused and posts nothing
    const QString after = f.snapshot();
    // The same request meets the sale that is already paid.
    TillCheckoutOutcome again = f.checkout([](till::TillPaymentDialog *d) {
        type(d, QStringLiteral("50"));
        confirm(d);
        closeIfOpen(d);
    });
    EXPECT_FALSE(again.paid);
    // Compares only the start of the refusal message: 销售单据 followed by the first letters of the
    // sale number.
    EXPECT_EQ(f.prompts.last().left(6), QStringLiteral("销售单据PO").left(6));
    EXPECT_EQ(f.snapshot(), after);
}

TEST(TillPaymentWindow, ChangeShowsZeroBeforeTypingThenWhatIsPaidOverTheDue)
{
    CheckoutFixture f;
    till::TillPaymentDialog dialog(f.db.data(), f.db.folder(), QStringLiteral("0"));
    // A due of 87.5 makes the change, 100 - 87.5 = 12.5, carry a fraction.
    dialog.setSale(kSale, QStringLiteral("87.5"), QStringLiteral("现金"));
    dialog.setCardNumber(QStringLiteral("8801"));
    dialog.show();
    // nothing typed yet: no change, not the amount due below zero
    EXPECT_EQ(child<QLabel>(&dialog, "Label4")->text(), QStringLiteral("0"));
    type(&dialog, QStringLiteral("100"));
    // Saves a picture of the dialog with the change showing.
    keepPicture(&dialog, QStringLiteral("TillPaymentDialog"));
    EXPECT_EQ(child<QLabel>(&dialog, "Label4")->text(), QStringLiteral("12.5"));
}

TEST(TillPaymentWindow, DrivesTheCustomerDisplayOnlyWhileTheSwitchIsOn)
{
    for (const char *switchValue : {"0", "1"}) {
        SCOPED_TRACE(switchValue);
        CheckoutFixture f;
        PseudoTerminal pty;
        // The pseudo-terminal stands in for COM1, which com_init opens at 2400 baud.
        f.map(QStringLiteral("COM1"), pty.slavePath());
        ASSERT_TRUE(com_init(1, 2400));
        {
            // The third constructor argument is the display switch under test; the dialog is
            // destroyed at the end of this block, before the bytes are read.
            till::TillPaymentDialog dialog(f.db.data(), f.db.folder(), QString::fromLatin1(switchValue));
            dialog.setSale(kSale, QStringLiteral("33"), QStringLiteral("现金"));
            dialog.show();                      // amount due, lamp 2
            type(&dialog, QStringLiteral("5")); // received, lamp 3
            type(&dialog, QStringLiteral("50"));
            confirm(&dialog); // change, lamp 4
        }
        // With the switch on, each step sends a value and a lamp number: the due 33 when shown,
        // each received text as set (5, then 50), and the change 17 on confirm.
        const QByteArray sent =
            QByteArray("\x1bQA33\r\x1bs2") + "\x1bQA5\r\x1bs3" + "\x1bQA50\r\x1bs3" + "\x1bQA17\r\x1bs4";
        const QByteArray expected = (switchValue[0] == '1' ? sent : QByteArray()) + "Z";
        ASSERT_TRUE(com_send("Z", 1)); // the marker comes last: with the switch off it is all that arrives
        // Reading exactly the expected length means any display bytes sent ahead of the marker
        // would make the comparison fail.
        EXPECT_EQ(pty.read(int(expected.size())), expected);
        com_rest();
    }
}

namespace {
// Pixels of an image that stand out from its most common grey (its background): what a reader sees as ink.
int inkPixels(const QImage &image)
{
    // Counts pixels per grey level from 0 to 255.
    QMap<int, int> greys;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++greys[qGray(image.pixel(x, y))];
    // The background is the most frequent grey; on a tie the lower level wins, since QMap iterates
    // keys in ascending order and only a strictly larger count replaces it.
    int background = 0;
    for (auto it = greys.cbegin(); it != greys.cend(); ++it)
        if (it.value() > greys.value(background)) background = it.key();
    int ink = 0;
    // Ink is every pixel more than 90 levels from the background: black text (0) on white (255)
    // counts, light grey (200) on white does not.
    for (auto it = greys.cbegin(); it != greys.cend(); ++it)
        if (qAbs(it.key() - background) > 90) ink += it.value();
    return ink;
}
} // namespace

// The dialog's message boxes keep their own look: their words stand out from the box, not white on light grey as
// the dialog's own texts would make them.
TEST(TillPaymentWindow, ItsMessageBoxesAreReadable)
{
    // Each case opens one message box from the dialog: ticking card pay and confirming a due of 80
    // against the balance of 50, or typing 10 and a newline (Enter) into the received box.
    const struct {
        const char *name;
        std::function<void(till::TillPaymentDialog &)> act;
        QString message;
    } cases[] = {
        {"a card short of the amount due",
         [](till::TillPaymentDialog &d) {
             QCheckBox *byCard = child<QCheckBox>(&d, "CheckBox1");
             QTest::mouseClick(byCard, Qt::LeftButton, {}, QPoint(8, byCard->height() / 2)); // on its box
             ASSERT_TRUE(byCard->isChecked());
             clickButton(d, "LbSpeedButton3");
         },
         QStringLiteral("会员卡账号余额不足!请充值")},
        {"less received than due",
         [](till::TillPaymentDialog &d) {
             userClick(child<QLineEdit>(&d, "Edit2"));
             typeIntoFocus(QStringLiteral("10\n"));
         },
         QStringLiteral("所收款不能小于应收金额!")},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TillSaleFixture f; // no scripted prompts: the real message boxes come up
        till::TillPaymentDialog dialog(f.db.data(), f.db.folder(), QStringLiteral("0"));
        // A due of 80 exceeds both the card balance of 50 and the 10 typed.
        dialog.setSale(kSale, QStringLiteral("80"), QStringLiteral("现金"));
        dialog.setCardNumber(QStringLiteral("8801")); // balance 50
        dialog.show();
        // Activated and processed so the clicks and typing reach the dialog's widgets.
        dialog.activateWindow();
        QCoreApplication::processEvents();
        QWidget *parent = nullptr;
        QString text;
        int ink = 0;
        const QString opened =
            closeWhatOpens([&] { c.act(dialog); },
                           [&](QWidget *box) {
                               parent = box->parentWidget();
                               auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                               ASSERT_NE(label, nullptr);
                               text = label->text();
                               const QImage shot = box->grab().toImage();
                               // Grabs the whole box and crops to the label's rectangle, so only
                               // the message's own pixels are measured.
                               ink = inkPixels(shot.copy(QRect(label->mapTo(box, QPoint(0, 0)), label->size())));
                               keepPicture(box, QStringLiteral("till_payment_message_%1").arg(++i));
                           });
        EXPECT_EQ(opened, QStringLiteral("QMessageBox"));
        EXPECT_EQ(parent, &dialog); // the box the dialog's style could reach
        EXPECT_EQ(text, c.message);
        // More than 40 ink pixels means the words stand out from the box's background.
        EXPECT_GT(ink, 40);
    }
}
