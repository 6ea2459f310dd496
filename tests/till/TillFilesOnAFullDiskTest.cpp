// The till's files on a full disk: its settings and its receipt files are written whole or stay as they were, and the
// cashier is told the disk is full, never that all went well.
#include "foundation/logic/database/Tdata.h"
#include "tests/support/RowsText.h"
#include "tests/support/SmallDisk.h"
#include "tests/till/SaleScreenFixture.h"
#include "till/logic/ReceiptPrinting.h"
#include "till/windows/TillCheckout.h"
#include "till/windows/TillPaymentDialog.h"
#include "till/windows/TillSettingsDialog.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

const QString kPosset = QStringLiteral("[currensys]\r\n销售单标题1=示例超市\r\n销售单脚注1=谢谢惠顾\r\n打印机类型=1\r\n"
                                       "打印机端口=LPT1\r\n是否打印小票=0\r\n开钱箱=0\r\n顾客显示屏开启=0\r\n");

QStringList logged;
void keepLogged(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

// What the program logs while `act` runs.
QString logOf(const std::function<void()> &act)
{
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLogged);
    act();
    qInstallMessageHandler(previous);
    return logged.join(QLatin1Char('\n'));
}

class NoPrinter : public till::ReceiptPrinter {
  public:
    Result<void> begin(const QFont &) override { return {}; }
    void drawLine(int, int, const QString &) override {}
    Result<void> end() override { return {}; }
};

const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

} // namespace

// 设置[F5], a title typed, 确定 with the disk full: the disk is said to be full (not the restart message), posset.ini
// is as it was and the till goes on; the system's reason is in the log.
TEST(TillSettingsWindow, OkOntoAFullDiskSaysTheDiskIsFullAndLeavesTheSettings)
{
    SmallDisk disk(256 * 1024);
    if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
    SaleScreenFixture f(kPosset, {}, disk.folder());
    QSignalSpy ended(f.screen.get(), &till::TillWindow::tillEnded);
    bool stayed = false;
    QString log;
    f.key(Qt::Key_F5, [&] {
        whenOpen<till::TillSettingsDialog>([&](till::TillSettingsDialog &d) {
            d.activateWindow();
            QCoreApplication::processEvents();
            QLineEdit *title = child<QLineEdit>(&d, "Edit2");
            userClick(title);
            QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
            typeIntoFocus(QStringLiteral("新店"));
            ASSERT_EQ(title->text(), QStringLiteral("新店"));
            writeOntoFullDisk(disk, disk.folder() + QStringLiteral("posset.ini"),
                              [&] { log = logOf([&] { clickButton(d, "Button1"); }); });
            stayed = d.isVisible();
            clickButton(d, "Button2");
        });
    });
    EXPECT_EQ(f.prompts.last(), fullDiskSentence());
    EXPECT_FALSE(f.prompts.shown.contains(QStringLiteral("变更设置后，请重启前台系统，方可生效!")));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(log.contains(kNoSpace)) << log.toStdString();
}

// A sale's F8 with the disk full is refused in the full-disk words, nothing stored and the last receipt's output.txt
// whole; with room it is saved, and the payment's 确认 with the disk full is said the same way, output1.txt whole and
// nothing paid, until 确认 with room pays.
TEST(TillSaleWindow, ASaleAndItsPaymentOntoAFullDiskSayTheDiskIsFullAndLeaveTheReceiptFiles)
{
    SmallDisk disk(256 * 1024);
    if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
    SaleScreenFixture f(kPosset, {}, disk.folder());
    writeGbkFile(disk.folder() + QStringLiteral("output.txt"), QStringLiteral("示例超市\r\n合计金额:9.50\r\n"));
    writeGbkFile(disk.folder() + QStringLiteral("output1.txt"), QStringLiteral("收款： 10 找零：0.5\r\n"));
    f.db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',0,0)"));
    NoPrinter printer;
    f.screen->setSettleHook([&](QWidget *parent, Tdata &data, const TillSettleRequest &r) {
        const TillCheckoutRequest request{r.saleNumber,
                                          r.amountDue,
                                          r.receiveAccount,
                                          QString(),
                                          r.accountSetFolder,
                                          r.displaySwitch,
                                          OperatorContext{r.cashierNo, r.cashierName}};
        return runTillCheckout(parent, data, request, printer).paid ? TillSettleOutcome::Paid
                                                                    : TillSettleOutcome::Cancelled;
    });
    f.enter(QStringLiteral("6901"));
    const auto sales = [&f] { return rowsText(f.db, QStringLiteral("select 单号,审核标志 from 销售主")); };

    QString log, opened;
    writeOntoFullDisk(disk, disk.folder() + QStringLiteral("output.txt"),
                      [&] { log = logOf([&] { opened = closeWhatOpens([&] { f.key(Qt::Key_F8); }); }); });
    EXPECT_EQ(opened, QString()); // no payment follows
    EXPECT_EQ(f.prompts.last(), fullDiskSentence());
    EXPECT_TRUE(log.contains(kNoSpace)) << log.toStdString();
    EXPECT_EQ(sales(), QString());

    f.prompts.shown.clear();
    bool stayed = false;
    QString unpaid;
    f.key(Qt::Key_F8, [&] {
        whenOpen<till::TillPaymentDialog>([&](till::TillPaymentDialog &d) {
            QLineEdit *received = child<QLineEdit>(&d, "Edit2");
            received->selectAll();
            QTest::keyClicks(received, QStringLiteral("10"));
            writeOntoFullDisk(disk, disk.folder() + QStringLiteral("output1.txt"),
                              [&] { log = logOf([&] { clickButton(d, "LbSpeedButton3"); }); });
            stayed = d.isVisible();
            unpaid = sales();
            clickButton(d, "LbSpeedButton3");
        });
    });
    ASSERT_FALSE(f.prompts.shown.isEmpty());
    EXPECT_EQ(f.prompts.shown.first(), fullDiskSentence());
    EXPECT_TRUE(log.contains(kNoSpace)) << log.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(unpaid, QStringLiteral("POS20261213102030/0"));
    EXPECT_EQ(sales(), QStringLiteral("POS20261213102030/1")) << f.prompts.last().toStdString();
    EXPECT_EQ(fileBytes(disk.folder() + QStringLiteral("output1.txt")),
              gbk::encode(QStringLiteral("收款： 10 找零：7\r\n \r\n谢谢惠顾\r\n \r\n \r\n \r\n \r\n")));
}
