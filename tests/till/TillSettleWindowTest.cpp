/*
 * Drives one whole member sale through the till window. The cashier logs in, a box is ticked, a
 * member card is entered, one bar code is scanned twice, and F8 opens the payment dialog, which is
 * paid by card. The test then checks the sale, cash, member, stock, receivable and receipt rows in
 * the database. child finds a named widget and reports its name if it is missing. enter types text
 * and presses Return. SettleFixture adds the till defaults, the product's price and bar code,
 * member pricing and a 0.9 discount to the sale fixture, and writes a posset.ini with the display,
 * receipt and drawer keys at 0.
 */
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"
#include "tests/till/TillFixture.h"
#include "tests/till/TillSaleFixture.h"
#include "till/windows/TillPaymentDialog.h"
#include "till/windows/TillWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <typename W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    // EXPECT rather than ASSERT, so a missing widget is reported by name and the test goes on.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void enter(QLineEdit *box, const QString &text)
{
    box->setText(text);
    // The till's fields act on Return, so setting the text alone would not enter it.
    QTest::keyClick(box, Qt::Key_Return);
}

// The till screen of 李收银 on the sale fixture; the till ships from 门店 into 现金, P1 sells at 5 by its bar code.
struct SettleFixture : DeviceMapFixture, TillSaleFixture {
    ScriptedPrompts prompts;
    SettleFixture()
    {
        db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','门店','现金')"));
        db.exec(QStringLiteral("update 商品 set 售价=5,备注='6900001' where 编码='P1'"));
        db.exec(QStringLiteral("update 会员 set 会员售价='金卡会员'"));
        // Two scans at 5 make 10, and 10 × 0.9 gives the 9 that the payment dialog and the sale
        // total are expected to show.
        db.exec(QStringLiteral("insert into 会员活动(会员类型,折扣) values('金卡会员折扣',0.9)"));
        writeGbkFile(db.folder() + QStringLiteral("posset.ini"),
                     QStringLiteral("[currensys]\r\n顾客显示屏开启=0\r\n是否打印小票=0\r\n开钱箱=0\r\n"));
    }
    // loginState is shared by all tests, so it is reset here to keep the logged-in cashier out of
    // the next test.
    ~SettleFixture() { loginState() = LoginState{}; }
};

} // namespace

TEST(TillSettleWindow, F8PaysTheScannedMemberSaleByCardAndStartsANewSale)
{
    SettleFixture f;
    till::TillWindow screen(f.db.data(), f.db.folder());
    screen.show();
    // Lets the login dialog that show() opens appear before the test fills it in.
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen.login());
    child<QComboBox>(screen.login(), "ComboBox1")->setEditText(QStringLiteral("002"));
    child<QLineEdit>(screen.login(), "Edit3")->setText(QStringLiteral("1"));
    child<QAbstractButton>(screen.login(), "SpeedButton1")->click();
    ASSERT_TRUE(screen.LoginPassed);

    child<QCheckBox>(&screen, "CheckBox4")->setChecked(true);
    enter(child<QLineEdit>(&screen, "Edit1"), QStringLiteral("8801"));
    auto *entry = child<QLineEdit>(&screen, "Txminput");
    enter(entry, QStringLiteral("6900001"));
    // The second scan of the same code makes the quantity 2, which is why the three stock tables
    // below are all expected at 98.
    enter(entry, QStringLiteral("6900001"));
    // The sale number is read before paying because the screen starts a new sale afterwards, as
    // the last check shows.
    const QString number = child<QLabel>(&screen, "Label20")->text();

    screen.activateWindow();
    QCoreApplication::processEvents();
    bool shown = false;
    // The handler is registered before F8, because the payment dialog is modal and the key press
    // only returns once the dialog closes.
    whenOpen<till::TillPaymentDialog>([&](till::TillPaymentDialog &d) {
        shown = true;
        EXPECT_EQ(child<QLabel>(&d, "Edit1")->text(), QStringLiteral("9"));
        EXPECT_EQ(child<QLineEdit>(&d, "Edit3")->text(), QStringLiteral("8801"));
        child<QCheckBox>(&d, "CheckBox1")->setChecked(true);
        clickButton(d, "LbSpeedButton3");
    });
    QTest::keyClick(entry, Qt::Key_F8);
    // On failure the last prompt shown is printed, which usually says why the dialog never opened.
    ASSERT_TRUE(shown) << f.prompts.last().toStdString();
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.last().toStdString();

    EXPECT_EQ(f.text(QStringLiteral("select 审核标志||'/'||发票号 from 销售主 where 单号=?"), {number}),
              QStringLiteral("1/8801"));
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 金额合计 from 销售主 where 单号=?"), {number}), 9);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 借方发生 from 现金明细表 where 编码 like 'SK%'")), 9);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 期未额 from 银行帐户表")), 109);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 41);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 邮编 from 会员")), 10); // 9 ÷ 积分 10 earns 0
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P1'")), 98);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from \"门店\" where 编码='P1'")), 98);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存2 where 编码='P1'")), 98);
    EXPECT_EQ(f.text(QStringLiteral("select 付清状态||'/'||客户名称 from 销售应收款表 where 处理单据=?"), {number}),
              QStringLiteral("已付清/王芳"));
    EXPECT_EQ(f.db.count(QStringLiteral("销售收款表"), QStringLiteral("处理单号=? and 审核标志=1"), {number}), 1);
    EXPECT_NE(child<QLabel>(&screen, "Label20")->text(), number); // a new sale started
    screen.close();
}
