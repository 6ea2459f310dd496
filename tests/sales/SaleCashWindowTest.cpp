#include "finance/logic/CashSaleBooking.h"
#include "finance/windows/SaleCashDialog.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "sales/windows/SaleForm.h"

#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"
#include "tests/till/PseudoTerminal.h"
#include "tests/till/TillFixture.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/logic/documents/CashSaleHooks.h"
#include "foundation/windows/dialogs/CashSaleDialog.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kEsc("\x1b");

// The cashier's keys in the received box, which has the focus with its "0" selected when the dialog comes up:
// Backspace empties it, then the amount.
void typeReceived(const QString &received)
{
    // the modal dialog that came up gets the keys, as a window system activates it
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !modal->isActiveWindow()) {
        modal->activateWindow();
        QCoreApplication::processEvents();
    }
    typeIntoFocus("\b" + received);
}

// The sales window's cash sale: account A (100.00) receives the takings, posset.ini of the program folder
// opens the drawer on LPT1 (a FIFO), the display is COM1 (a pseudo-terminal).
class SaleCashWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator("001", "张经理", {"审核单据", "反审单据", "出货单开票"});
        loginState().UserOrd = "001";
        loginState().UserName = "张经理";
        db.exec("insert into 客户(编码,公司名,性质) values('K01','东方超市','售价')");
        db.addProduct("S1", "可乐", 2.5, "1个", "个");
        db.exec("update 商品 set 单位='个',售价=3.5");
        db.addLocation("一号仓库");
        db.exec("update 一号仓库 set 数量=20");
        db.exec("update 库存 set 数量=20");
        db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','A',100,100)");
        db.exec("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('销售管理','一号仓库','A')");
        setProgramFolder(program.path() + QLatin1Char('/'));
        writeGbkFile(ProgramFolder() + "posset.ini",
                     "[currensys]\r\n开钱箱=1\r\n打印机端口=LPT1\r\n销售单脚注1=谢谢\r\n");
        devices.map("LPT1", devices.path("lp0"));
        devices.map("COM1", pty.slavePath());
        finance::registerCashSaleHooks();
    }
    void TearDown() override
    {
        setCashSaleDialog({});
        com_rest();
        loginState() = LoginState();
    }

    // Sells 4 × S1 (14.00) with 本单现金收款 ticked and lets `pay` act on the cash dialog.
    QString cashSale(sales::SaleForm &window, std::function<void(finance::SaleCashDialog &)> pay)
    {
        clickButton(window, "TBO5B");
        const QString number = window.currentNumber();
        userClick(window.findChild<QLineEdit *>("Edit3"));
        typeIntoFocus("东方\n"); // the one customer found
        whenOpen([](QDialog &picker) {
            clickGridRows(picker.findChild<DataGrid *>("DBGridEh1"), {0});
            clickButton(picker, "SpeedButton1");
        });
        clickButton(window, "BitBtn2");
        clickButton(window, "LbSpeedButton3");
        DocumentLineGrid *grid = window.lineGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, DocumentLineGrid::Quantity)).center());
        typeIntoFocus("4\n");
        if (!window.findChild<QCheckBox *>("CheckBox5")->isChecked()) clickButton(window, "CheckBox5");
        whenOpen<finance::SaleCashDialog>(pay);
        clickButton(window, "SBO1BC");
        return number;
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    QTemporaryDir program;
    DeviceMapFixture devices;
    PseudoTerminal pty;
    Fifo drawer{devices.path("lp0")};
};

} // namespace

// What 确定收银 hands back, or refuses, by the amounts and the account; output1.txt is written first every time.
// The cashier pays by keys (Enter in the received box moves to 确定收银, Enter there pays) or clicks 确定收银.
TEST_F(SaleCashWindowTest, ConfirmationChecksTheAmountsAndTheAccount)
{
    struct Case {
        const char *name;
        const char *account, *received;
        bool byKeys;
        const char *message; // nullptr: accepted
        const char *tailLine;
    };
    const Case cases[] = {
        {"received equal to the amount due", "A", "35.5", true, nullptr, "收款： 35.5 找零：0"},
        {"received below", "A", "30", false, "所收款不能小于应收金额!", "收款： 30 找零：-5.5"},
        {"received box empty", "A", "", false, "所收款不能小于应收金额!", "收款：  找零：0"},
        {"no account", " ", "40", true, "收款去向不能为空!请先设置->商场POS资料!", "收款： 40 找零：4.5"},
        {"more than due", "A", "40", true, nullptr, "收款： 40 找零：4.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        finance::SaleCashDialog dialog(db.data(), {});
        dialog.setSale(Money::fromCents(3550), QString::fromUtf8(c.account));
        dialog.show();
        prompts.shown.clear();
        typeReceived(QString::fromUtf8(c.received));
        if (c.byKeys) {
            typeIntoFocus("\n");
            ASSERT_TRUE(dialog.findChild<QWidget *>("Button2")->hasFocus());
            typeIntoFocus("\n");
        } else {
            clickButton(dialog, "Button2");
        }
        EXPECT_EQ(dialog.payment().has_value(), c.message == nullptr);
        EXPECT_EQ(dialog.isVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(prompts.last(), QString::fromUtf8(c.message));
        }
        const QByteArray tail = fileBytes(ProgramFolder() + "output1.txt");
        EXPECT_TRUE(tail.startsWith(gbk::encode(QString::fromUtf8(c.tailLine) + "\r\n"))) << tail.toStdString();
        if (!c.message) {
            ASSERT_TRUE(dialog.payment());
            EXPECT_TRUE(dialog.payment()->receiptNumber.startsWith("SK"));
            EXPECT_EQ(dialog.payment()->amount, Money::fromCents(3550)); // the amount due, not the amount received
            EXPECT_TRUE(dialog.payment()->openDrawer);
        }
    }
    { // Enter below the amount due stays in the box with its warning; nothing is paid
        finance::SaleCashDialog below(db.data(), {});
        below.setSale(Money::fromCents(3550), "A");
        below.show();
        typeReceived("30\n");
        EXPECT_EQ(prompts.last(), "所收款不能小于应收金额!");
        EXPECT_TRUE(below.findChild<QWidget *>("Edit2")->hasFocus());
        typeIntoFocus("\n");
        EXPECT_FALSE(below.payment().has_value());
    }

    // the takings: 100 + 35.5 → 135.5 on the account and on the journal row
    finance::SaleCashDialog dialog(db.data(), {});
    dialog.setSale(Money::fromCents(3550), "A");
    dialog.show();
    typeReceived("50\n\n");
    ASSERT_TRUE(dialog.payment());
    {
        TransactionScope tx(db.data());
        const CashSalePayment &paid = *dialog.payment();
        ASSERT_TRUE(finance::bookPaidSale(db.data(), {finance::CashEvent::CashSale,
                                                      "X1",
                                                      {},
                                                      {},
                                                      paid.account,
                                                      {},
                                                      "2026-03-05",
                                                      paid.amount,
                                                      paid.receiptNumber})
                        .ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_DOUBLE_EQ(db.value("select 期未额 from 银行帐户表 where 账户名称='A'").toDouble(), 135.5);
    EXPECT_EQ(db.value("select 业务类型||'/'||编码||'/'||备注||'/'||借方发生||'/'||余额 from 现金明细表").toString(),
              "销售收款出入/" + dialog.payment()->receiptNumber + "/A/35.5/135.5");
}

TEST_F(SaleCashWindowTest, TheDisplayGetsItsFramesInOrder)
{
    finance::SaleCashDialog dialog(db.data(), {});
    dialog.setSale(Money::fromCents(3550), "A");
    dialog.show(); // the first send opens the display on port 1
    const QByteArray shown = kEsc + "QA35.5\r" + kEsc + "s2";
    EXPECT_EQ(pty.read(int(shown.size())), shown);
    // a received box without a number sends no frame: emptied, a lone ".", emptied again
    typeIntoFocus("\b.\b40");
    const QByteArray typed = kEsc + "QA4\r" + kEsc + "s3" + kEsc + "QA40\r" + kEsc + "s3";
    EXPECT_EQ(pty.read(int(typed.size())), typed);
    typeIntoFocus("\n\n");
    const QByteArray change = kEsc + "QA4.5\r" + kEsc + "s4";
    EXPECT_EQ(pty.read(int(change.size())), change);
    EXPECT_FALSE(dialog.isVisible());
}

// Through the sales window: the paid sale is posted once, then the drawer opens; 取 消 leaves the sale unposted.
TEST_F(SaleCashWindowTest, ACashSaleIsPaidPostedAndOpensTheDrawerAfterwards)
{
    sales::SaleForm window(db.data(), engine);
    const QString paid = cashSale(window, [](finance::SaleCashDialog &d) {
        EXPECT_EQ(d.findChild<QLabel *>("Edit1")->text(), "14");
        typeReceived("20\n\n"); // Enter moves to 确定收银, Enter pays
    });
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=1", {paid}), 1);
    EXPECT_EQ(db.count("销售收款表", "处理单号=? and 审核标志=1 and 收款金额=14 and 收款方式='现金'", {paid}), 1);
    EXPECT_EQ(db.count("销售应收款表", "处理单据=? and 付清状态='已付清' and 欠款=0", {paid}), 1);
    EXPECT_EQ(db.count("现金明细表", "业务类型='销售收款出入' and 借方发生=14 and 余额=114"), 1);
    EXPECT_EQ(drawer.drain(), QByteArray("\x1bp\x00\x3c\xff", 5));

    const QString cancelled = cashSale(window, [](finance::SaleCashDialog &d) { clickButton(d, "Button1"); });
    EXPECT_NE(cancelled, paid);
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=0", {cancelled}), 1);
    EXPECT_EQ(db.count("销售收款表"), 1);
    EXPECT_EQ(db.count("现金明细表"), 1);
    EXPECT_EQ(drawer.drain(), QByteArray());

    // a drawer port that fails is shown; the sale stays paid
    devices.map("LPT1", devices.path("no-such-port"));
    const QString third = cashSale(window, [](finance::SaleCashDialog &d) {
        typeReceived("14");
        clickButton(d, "Button2");
    });
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=1", {third}), 1);
    EXPECT_EQ(db.count("销售收款表"), 2);
}

// The dialog shows the amount due, the amount typed and the change in full, under their captions, with its three
// buttons and without the account box; kept as a picture when STORELEDGER_PICTURES names a folder.
TEST_F(SaleCashWindowTest, TheDialogShowsTheFiguresInFull)
{
    finance::SaleCashDialog dialog(db.data(), {});
    dialog.setSale(Money::fromCents(123450), "A");
    dialog.show();
    typeReceived("2000");
    const QList<std::pair<const char *, const char *>> figures = {
        {"Edit1", "1234.5"}, {"Edit2", "2000"}, {"Label4", "765.5"}};
    for (const auto &[name, text] : figures) {
        SCOPED_TRACE(name);
        auto *shown = dialog.findChild<QWidget *>(name);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        const QString value = qobject_cast<QLabel *>(shown) ? qobject_cast<QLabel *>(shown)->text()
                                                            : qobject_cast<QLineEdit *>(shown)->text();
        EXPECT_EQ(value, text);
        EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(value)) << "cut off";
        EXPECT_TRUE(dialog.rect().contains(QRect(shown->mapTo(&dialog, QPoint()), shown->size())));
    }
    QStringList captions;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisible()) captions << label->text();
    for (const char *caption : {"应收金额：", "收    款：", "找    零："})
        EXPECT_TRUE(captions.contains(caption)) << caption;
    const QList<std::pair<const char *, const char *>> buttons = {
        {"Button2", "确定收银"}, {"Button1", "取 消"}, {"Button3", "打印报表"}};
    for (const auto &[name, text] : buttons) {
        auto *b = dialog.findChild<QAbstractButton *>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_EQ(b->text(), text);
    }
    EXPECT_FALSE(dialog.findChild<QWidget *>("ComboBox1")->isVisible());
    keepPicture(&dialog, "SaleCashDialog");
}
