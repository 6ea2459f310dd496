// A till sale from the first scan to the paid sale, through the screen and the payment dialog, offscreen.
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/RowsText.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"
#include "tests/till/PseudoTerminal.h"
#include "tests/till/TillFixture.h"
#include "tests/till/TillSaleFixture.h"
#include "till/logic/ReceiptPrinting.h"
#include "till/windows/TillCheckout.h"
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

// Looks up a named child of type W and records a failure naming it when missing; the caller still
// receives the null pointer.
template <typename W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Keeps each drawn text line in order and ignores position and font, so the printed receipt can be
// compared with the text written to the receipt files.
class LinePrinter : public till::ReceiptPrinter {
  public:
    Result<void> begin(const QFont &) override { return {}; }
    void drawLine(int, int, const QString &text) override { lines << text; }
    Result<void> end() override { return {}; }
    QStringList lines;
};

// Every row of a statement: columns joined by "|", rows by "\n".
QString rows(TestDatabase &db, const QString &sql)
{
    return rowsText(db, sql, u'|', u'\n');
}

// Expected customer display bytes: for each value an escape sequence, the value encoded in GBK, a
// carriage return, a second escape sequence and the indicator character.
QByteArray frames(const QList<QPair<QString, char>> &shown)
{
    QByteArray bytes;
    for (const auto &[value, indicator] : shown)
        bytes += QByteArray("\x1bQA") + gbk::encode(value) + "\r\x1bs" + indicator;
    return bytes;
}

} // namespace

// Drives one sale from login through member card, scans, a scale label and payment, then checks
// every table row, both receipt files, the printed lines, the drawer bytes and the display bytes.
TEST(TillEndToEndWindow, ScanScaleLabelMemberF8AndCardPaymentWriteEveryRow)
{
    // ScriptedPrompts records any prompt the screen shows, so a failure can print its text.
    struct Fixture : DeviceMapFixture, TillSaleFixture {
        ScriptedPrompts prompts;
    } f;
    PseudoTerminal display;
    Fifo drawer(f.path(QStringLiteral("lp0")));
    // COM1 is mapped to the pseudo terminal read back as the customer display, LPT1 to the FIFO
    // whose bytes are checked as the drawer's.
    f.map(QStringLiteral("COM1"), display.slavePath());
    f.map(QStringLiteral("LPT1"), f.path(QStringLiteral("lp0")));
    // 门店 and 现金 set here reappear as 出货仓库 in 销售子 and as 收款去向 in 销售收款表.
    f.db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','门店','现金')"));
    f.db.exec(QStringLiteral("update 商品 set 售价=1.5,备注='6900001' where 编码='P1'"));
    // P2's 备注 00012 is the key that the scale label below carries.
    f.db.exec(QStringLiteral("update 商品 set 单位='个',售价=8,备注='00012' where 编码='P2'")); // weighed at the scale
    f.db.exec(QStringLiteral("update 会员 set 会员售价='金卡会员'"));
    f.db.exec(QStringLiteral("insert into 会员活动(会员类型,折扣) values('金卡会员折扣',0.9)"));
    // Worked label: with identifier "22" at position 1 for 2 characters, key at 3..7 and amount at
    // 8..12, the entry 2200012006805 reads key 00012, which is P2, and amount digits 00680, which
    // become 6.80.
    writeGbkFile(
        f.db.folder() + QStringLiteral("posset.ini"),
        QStringLiteral("[currensys]\r\n销售单标题1=示例超市\r\n销售单脚注1=谢谢惠顾\r\n是否打印小票=1\r\n开钱箱=1\r\n"
                       "顾客显示屏开启=1\r\n启用电子秤功能=1\r\n识别码1=1\r\n识别码2=2\r\n识别码字符=22\r\n"
                       "电子秤条码1=3\r\n电子秤条码2=7\r\n电子总金额1=8\r\n电子总金额2=12\r\n"));

    till::TillWindow screen(f.db.data(), f.db.folder());
    LinePrinter printer;
    // The hook stands in for the screen's checkout so that printing goes to LinePrinter; a card
    // number is passed only while a member card is on, and the screen is told Paid only when
    // runTillCheckout reports the sale paid.
    screen.setSettleHook([&printer](QWidget *parent, Tdata &data, const TillSettleRequest &r) {
        const TillCheckoutRequest request{r.saleNumber,
                                          r.amountDue,
                                          r.receiveAccount,
                                          r.memberCard ? r.cardNumber : QString(),
                                          r.accountSetFolder,
                                          r.displaySwitch,
                                          OperatorContext{r.cashierNo, r.cashierName}};
        return runTillCheckout(parent, data, request, printer).paid ? TillSettleOutcome::Paid
                                                                    : TillSettleOutcome::Cancelled;
    });
    screen.show();
    QCoreApplication::processEvents();
    // Logs in as operator 002 through the login dialog's own widgets.
    child<QComboBox>(screen.login(), "ComboBox1")->setEditText(QStringLiteral("002"));
    child<QLineEdit>(screen.login(), "Edit3")->setText(QStringLiteral("1"));
    child<QAbstractButton>(screen.login(), "SpeedButton1")->click();
    ASSERT_TRUE(screen.LoginPassed);
    const QString number = screen.saleNumber();
    // The sale number is POS followed by the fixture clock's date and time to the second.
    EXPECT_EQ(number, QStringLiteral("POS20260314103000"));

    // "[[8801" reads member card 8801, the two scans of 6900001 merge into one P1 line of 2, and
    // the scale label adds P2 at 6.80.
    for (const char *entry : {"[[8801", "6900001", "6900001", "2200012006805"})
        screen.runEntry(QString::fromUtf8(entry));
    EXPECT_EQ(child<QLabel>(&screen, "txtedit")->text(), QStringLiteral("9.50")); // 2 × 1.50 × 0.90 + 6.80

    screen.activateWindow();
    QCoreApplication::processEvents();
    bool paid = false;
    // whenOpen runs while the modal payment dialog is open: it checks the member name filled in
    // Edit5, ticks CheckBox1 and clicks the pay button; the sale counts as paid only if the dialog
    // has closed.
    whenOpen<till::TillPaymentDialog>([&](till::TillPaymentDialog &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "Edit5")->text(), QStringLiteral("王芳"));
        child<QCheckBox>(&d, "CheckBox1")->setChecked(true);
        clickButton(d, "LbSpeedButton3");
        paid = !d.isVisible();
    });
    // F8 in the entry box opens the payment dialog, so the handler above runs during this call.
    QTest::keyClick(child<QLineEdit>(&screen, "Txminput"), Qt::Key_F8);
    ASSERT_TRUE(paid) << f.prompts.last().toStdString();
    // No prompt may have been shown; any that was is printed with the failure.
    EXPECT_TRUE(f.prompts.shown.isEmpty()) << f.prompts.last().toStdString();
    // After payment the screen starts a new sale with a new number.
    EXPECT_NE(screen.saleNumber(), number);

    EXPECT_EQ(rows(f.db, QStringLiteral(
                             "select 单号,发票号,货位,客户编码,客户名称,数量合计,金额合计,审核标志,日期,时间,操作员,"
                             "业务员,帐户,本次收款,摘要,备注,预发生款,发票号码,结算标志 from 销售主")),
              QStringLiteral("POS20260314103000|8801||SCPOS01|商场POS直接客户|0|9.5|1|2026-03-14|10:30:00|李收银|||0|"
                             "销售||0||未付清"));
    EXPECT_EQ(
        rows(f.db, QStringLiteral("select 序号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,"
                                  "备注,成本价,客户编码 from 销售子 order by 序号")),
        QStringLiteral("1|P1|矿泉水|个|0|2|2.7|个|2|0.9|1.5|0|门店||2.5|金卡会员\n"
                       "2|P2|面包|个|0|1|6.8|个|1|0.9|0|0|门店|散装|4|金卡会员"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 日期,时间,操作电脑名,操作员,操作内容,性质,工号 from 日志")),
              QStringLiteral("2026-03-14|10:30:00|本地计算机|李收银|新增销售单据,单据号为:POS20260314103000|重要|002"));
    // The cash ledger balance of 109.5 is a starting 100 plus the 9.5 received.
    EXPECT_EQ(
        rows(f.db, QStringLiteral("select 编码,日期,业务类型,借方发生,贷方发生,余额,备注,审核状态 from 现金明细表")),
        QStringLiteral("SK20260314103000|2026-03-14|销售收款出入|9.5|0|109.5|现金|1"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 账户名称,期未额 from 银行帐户表")), QStringLiteral("现金|109.5"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 卡号,购物目的,邮编 from 会员")), QStringLiteral("8801|40.5|16.8"));
    // P1 falls from 100 and 250 to 98 and 245 (2 at 进价 2.5), P2 from 10 and 40 to 9 and 36; 库存2
    // only has P1's row, and 库存3 gets one movement per line.
    EXPECT_EQ(rows(f.db, QStringLiteral("select 编码,数量,金额 from \"门店\" order by 编码")),
              QStringLiteral("P1|98|245\nP2|9|36"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 编码,数量,金额 from 库存 order by 编码")),
              QStringLiteral("P1|98|245\nP2|9|36"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 编码,数量,金额 from 库存2 order by 编码")),
              QStringLiteral("P1|98|245"));
    EXPECT_EQ(rows(f.db, QStringLiteral("select 货位,编码,数量,金额,日期,标记 from 库存3 order by 编码")),
              QStringLiteral("门店|P1|-2|-5|2026-03-14|0\n门店|P2|-1|-4|2026-03-14|0"));
    EXPECT_EQ(
        rows(f.db,
             QStringLiteral("select 订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,已收款,欠款,"
                            "录入日期,付清状态,发票号 from 销售应收款表")),
        QStringLiteral("8801|POS20260314103000|王芳|YS20260314103000|2026-03-14|2026-03-14|9.5|0|9.5|0|2026-03-14|"
                       "已付清|"));
    EXPECT_EQ(rows(f.db, QStringLiteral(
                             "select 客户名称,收款单编码,收款日期,收款金额,发票号,经手人,收款方式,收款去向,审核标志,"
                             "备注,处理单号 from 销售收款表")),
              QStringLiteral(
                  "王芳|SK20260314103000|2026-03-14|9.5||李收银|现金|现金|1|自动审核生成收款单|POS20260314103000"));

    // The receipt shows the sale number without its POS prefix and first two digits; P2 prints a
    // price of 0.00 because a scale line keeps only its amount.
    const QString body = QStringLiteral(
        "                \r\n示例超市\r\n\r\n-------------------------------\r\n收银员:002       "
        "\r\n单号:260314103000\r\n"
        "日期:2026-03-14  时间:10:30:00\r\n-------------------------------\r\n商品名称    单位  数量 单价 金额\r\n"
        "矿泉水      个  2.0 1.50 2.70\r\n面包        个  1.0 0.00 6.80\r\n-------------------------------\r\n"
        "合计金额:9.50    折扣:0.90\r\n");
    // The body goes to output.txt and the payment line with the footer to output1.txt, both in
    // GBK.
    EXPECT_EQ(fileBytes(f.db.folder() + QStringLiteral("output.txt")), gbk::encode(body));
    EXPECT_EQ(fileBytes(f.db.folder() + QStringLiteral("output1.txt")),
              gbk::encode(QStringLiteral("收款： 9.5 找零：0\r\n \r\n谢谢惠顾\r\n \r\n \r\n \r\n \r\n")));
    // The printer receives the body lines and then the footer lines; the empty piece after the
    // final \r\n is dropped before appending.
    QStringList printed = body.split(QStringLiteral("\r\n"));
    printed.removeLast();
    printed << QStringLiteral("收款： 9.5 找零：0") << QStringLiteral(" ") << QStringLiteral("谢谢惠顾")
            << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    EXPECT_EQ(printer.lines, printed);
    // The explicit length of 5 keeps the zero byte, which a plain C string would end at.
    EXPECT_EQ(drawer.drain(), QByteArray("\x1b\x70\x00\x3c\xff", 5));
    // Displayed in order: 1.50 for each P1 scan, 0.00 for the scale line, 9.5 twice, 0, and 0.0
    // once the next sale starts.
    const QByteArray shown = frames({{QStringLiteral("1.50"), '1'},
                                     {QStringLiteral("1.50"), '1'},
                                     {QStringLiteral("0.00"), '1'},
                                     {QStringLiteral("9.5"), '2'},
                                     {QStringLiteral("9.5"), '3'},
                                     {QStringLiteral("0"), '4'},
                                     {QStringLiteral("0.0"), '1'}});
    // Reads exactly the number of bytes expected, so extra output would go unnoticed rather than
    // block.
    const QByteArray got = display.read(int(shown.size()));
    EXPECT_EQ(got.toStdString(), shown.toStdString());
    screen.close();
    // Resets the shared login state so later tests start from a default LoginState.
    loginState() = LoginState{};
}
