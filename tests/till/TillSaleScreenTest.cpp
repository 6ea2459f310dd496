#include "tests/support/Pictures.h"
#include "tests/till/SaleScreenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

TEST(TillSaleScreenWindow, ScansAScaleLabelAMemberAndHoldsTakesAndVoidsTheSale)
{
    SaleScreenFixture f;
    ASSERT_TRUE(f.screen->LoginPassed);
    EXPECT_TRUE(f.screen->toolbar().editing());
    EXPECT_EQ(f.screen->saleNumber(), QStringLiteral("POS20261213102030"));
    EXPECT_EQ(f.db.count(QStringLiteral("客户"), QStringLiteral("公司名='商场POS直接客户'")), 1);

    f.enter(QStringLiteral("6901"));
    f.enter(QStringLiteral("6901")); // merged into the first line
    f.enter(QStringLiteral(""));     // nothing
    f.enter(QStringLiteral("2200012012505"));
    f.enter(QStringLiteral("9999"));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("此商品条形码还未登记!"));
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("P1"));
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(f.cell(0, 6), QStringLiteral("6.00"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("苹果"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("012.50"));
    EXPECT_EQ(f.cell(1, 8), QStringLiteral("散装"));
    EXPECT_EQ(f.total(), QStringLiteral("18.50"));

    f.enter(QStringLiteral("[[C001"));
    EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit3")->text(), QStringLiteral("张三"));
    f.enter(QStringLiteral("6902"));
    EXPECT_EQ(f.cell(2, 4), QStringLiteral("0.90"));
    EXPECT_EQ(f.cell(2, 6), QStringLiteral("3.60"));
    EXPECT_EQ(f.total(), QStringLiteral("22.10"));

    keepPicture(f.screen.get(), QStringLiteral("till_sale"));

    f.key(Qt::Key_F10); // hold
    EXPECT_EQ(f.db.count(QStringLiteral("销售主"), QStringLiteral("审核标志=0 and 发票号='C001'")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 3);
    EXPECT_EQ(f.total(), QStringLiteral("0.00"));
    f.clock.advance(5);

    f.key(Qt::Key_F9, [] { // take
        whenOpen<till::HeldBillPicker>([](till::HeldBillPicker &d) {
            QTableWidget *grid = child<QTableWidget>(&d, "DBGridEh1");
            EXPECT_EQ(grid->rowCount(), 1);
            QTest::keyClick(grid, Qt::Key_Return);
        });
    });
    EXPECT_EQ(f.screen->saleNumber(), QStringLiteral("POS20261213102030"));
    EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::Reopened);
    EXPECT_EQ(f.total(), QStringLiteral("22.10"));
    EXPECT_EQ(f.cell(3, 1), QString()); // a blank line to go on with

    f.prompts.answers = {true};
    f.key(Qt::Key_F3); // void
    ASSERT_EQ(f.prompts.questions, QStringList{QStringLiteral("确实要作废本单据吗？")});
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子")), 0);
    EXPECT_NE(f.screen->saleNumber(), QStringLiteral("POS20261213102030"));
}

TEST(TillSaleScreenWindow, SettlingHandsTheSavedSaleOnAndACancelReopensItByNumber)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("6901"));
    f.enter(QStringLiteral("/-")); // return mode
    f.enter(QStringLiteral("6901"));
    f.enter(QStringLiteral("6901"));
    EXPECT_EQ(f.total(), QStringLiteral("-3.00"));
    f.key(Qt::Key_F8);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("合计金额不能小于零!"));
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 0);
    EXPECT_EQ(f.cell(2, 3), QStringLiteral("-1")); // the lines stay
    EXPECT_TRUE(f.settled.isEmpty());

    f.enter(QStringLiteral("/-"));
    f.enter(QStringLiteral("6902"));
    f.enter(QStringLiteral("6902"));
    EXPECT_EQ(f.total(), QStringLiteral("5.00"));
    f.enter(QStringLiteral("//"));
    ASSERT_EQ(f.settled.size(), 1);
    EXPECT_EQ(f.settled[0].saleNumber, QStringLiteral("POS20261213102030"));
    EXPECT_EQ(f.settled[0].amountDue, QStringLiteral("5"));
    EXPECT_EQ(f.settled[0].receiveAccount, QStringLiteral("现金"));
    EXPECT_EQ(f.screen->saleNumber(), QStringLiteral("POS20261213102030")); // cancelled: back for editing
    EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::Reopened);
    EXPECT_TRUE(f.screen->toolbar().editing());

    f.outcome = TillSettleOutcome::Paid;
    f.db.exec(QStringLiteral("update 销售主 set 审核标志=1")); // what the payment step posts
    child<QAbstractButton>(f.screen.get(), "settleButton")->click();
    EXPECT_EQ(f.prompts.last(), QStringLiteral("此单据已经收银或已被删除,不能再修改!"));
    EXPECT_EQ(f.settled.size(), 1);
    f.db.exec(QStringLiteral("update 销售主 set 审核标志=0"));
    child<QAbstractButton>(f.screen.get(), "settleButton")->click();
    ASSERT_EQ(f.settled.size(), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '修改销售单据%'")), 1);
    EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::New);
    EXPECT_EQ(f.total(), QStringLiteral("0.00"));
}

TEST(TillSaleScreenWindow, TypingInTheGridFillsALineAndADigitChoosesTheUnit)
{
    SaleScreenFixture f;
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("P2"));
    QTest::keyClick(grid, Qt::Key_Return); // the code is confirmed: the line is filled
    EXPECT_EQ(f.cell(0, 7), QStringLiteral("啤酒"));
    EXPECT_EQ(f.cell(0, 2), QStringLiteral("个"));
    EXPECT_EQ(f.cell(0, 5), QStringLiteral("4.00"));
    EXPECT_EQ(child<QLabel>(f.screen.get(), "unitHint")->text(), QStringLiteral("单位转换:按1为 件/  按2为 个"));
    QTest::keyClick(grid, Qt::Key_1); // 件: 12 个 at 4.00
    EXPECT_EQ(f.cell(0, 2), QStringLiteral("件"));
    EXPECT_EQ(f.cell(0, 5), QStringLiteral("48.00"));
    QTest::keyClick(grid, Qt::Key_2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("2"));
    EXPECT_EQ(f.cell(0, 6), QStringLiteral("96.00"));
    QTest::keyClick(grid, Qt::Key_5); // the discount column needs the right 业务员销售明细
    EXPECT_EQ(f.cell(0, 4), QStringLiteral("1.00"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return); // on to a new line
    EXPECT_EQ(f.total(), QStringLiteral("96.00"));
    EXPECT_EQ(f.screen->sale().row(), 1);

    QTest::keyClicks(grid, QStringLiteral("P")); // more than one product: the panel opens on the text
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget *panel = child<QWidget>(f.screen.get(), "productPanel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QLineEdit>(panel, "panelSearch")->text(), QStringLiteral("P"));
    QTableWidget *products = child<QTableWidget>(panel, "panelGrid");
    ASSERT_EQ(products->rowCount(), 2);
    for (int r = 0; r < products->rowCount(); ++r) // 批价 beside 售价
        EXPECT_EQ(products->item(r, 4)->text(),
                  QString::number(
                      f.db.value(QStringLiteral("select 批价 from 商品 where 编码=?"), {products->item(r, 0)->text()})
                          .toDouble(),
                      'f', 2));
    products->setCurrentCell(0, 0);
    QTest::keyClick(products, Qt::Key_Return); // the first product onto the line
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(f.cell(1, 1), QStringLiteral("P1"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("可乐"));

    // leaving the panel for the grid hides it
    child<QAbstractButton>(f.screen.get(), "findButton")->click();
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_FALSE(panel->isVisible());
}

// The template's hidden head boxes and switches are there and hold what a held sale's head carries.
TEST(TillSaleScreenWindow, TheHiddenTemplateControlsHoldWhatTheSaleStores)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("6901"));
    f.key(Qt::Key_F10); // hold
    ASSERT_EQ(f.db.count(QStringLiteral("销售主")), 1);
    const auto stored = [&](const char *column) {
        return f.db.value(QStringLiteral("select %1 from 销售主").arg(QString::fromUtf8(column))).toString();
    };
    const struct {
        const char *control, *column;
    } boxes[] = {{"Edit2", "本次收款"}, {"Edit5", "发票号码"}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.control);
        auto *box = child<QLineEdit>(f.screen.get(), b.control);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->text().toDouble(), stored(b.column).toDouble());
        EXPECT_EQ(box->text().isEmpty(), stored(b.column).isEmpty());
    }
    EXPECT_EQ(child<QLineEdit>(f.screen.get(), "Edit6")->text(), QStringLiteral("0"));
    const struct {
        const char *control, *column;
    } lists[] = {{"ComboBox2", "帐户"}, {"ComboBox3", "货位"}, {"ComboBox4", "摘要"}, {"ComboBox5", "备注"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.control);
        auto *box = child<QComboBox>(f.screen.get(), l.control);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->currentText(), stored(l.column));
    }
    for (const char *name : {"CheckBox2", "CheckBox3", "CheckBox5"}) {
        auto *box = child<QCheckBox>(f.screen.get(), name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isChecked()) << name;
        EXPECT_FALSE(box->isVisible()) << name;
    }
}

TEST(TillSaleScreenWindow, ABadScaleKeyIsNamedOnceAndOrdinaryBarCodesKeepWorking)
{
    SaleScreenFixture f(
        QStringLiteral("[currensys]\r\n启用电子秤功能=1\r\n识别码1=abc\r\n识别码2=2\r\n识别码字符=22\r\n"
                       "电子秤条码1=3\r\n电子秤条码2=7\r\n顾客显示屏开启=0\r\n"));
    ASSERT_TRUE(f.screen->LoginPassed);
    const QStringList named = f.prompts.shown.filter(QStringLiteral("识别码1"));
    ASSERT_EQ(named.size(), 1) << f.prompts.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(named.first().contains(QStringLiteral("abc")));
    const qsizetype shown = f.prompts.shown.size();

    f.enter(QStringLiteral("6901"));
    f.enter(QStringLiteral("6902"));
    f.enter(QStringLiteral("2200012012505")); // a scale label is an ordinary bar code now: none carries it
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("P1"));
    EXPECT_EQ(f.cell(1, 1), QStringLiteral("P2"));
    EXPECT_EQ(f.prompts.shown.size(), shown + 1);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("此商品条形码还未登记!"));
}

TEST(TillSaleScreenWindow, TheTotalFollowsEveryTypedChangeOfALine)
{
    SaleScreenFixture f;
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("P2"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_2); // 个 at 4.00; on to the quantity
    // the quantity typed, not yet confirmed: the total already shows it
    QTest::keyClick(grid, Qt::Key_8);
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("8"));
    EXPECT_EQ(f.total(), QStringLiteral("32.00"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_3);
    EXPECT_EQ(f.total(), QStringLiteral("12.00"));
}

TEST(TillSaleScreenWindow, TheDialogsTheScreenOpensKeepTheirOwnReadableTexts)
{
    SaleScreenFixture f;
    // the screen's own labels are white on black
    QLabel *caption = nullptr;
    for (QLabel *l : f.screen->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("总金额")) caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    // a dialog opened over it does not inherit them
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6}) {
        SCOPED_TRACE(int(key));
        int labels = 0;
        const QString opened =
            closeWhatOpens([&] { f.key(key); },
                           [&](QWidget *dialog) {
                               for (QLabel *l : dialog->findChildren<QLabel *>()) {
                                   if (l->text().isEmpty() || !l->isVisible()) continue;
                                   ++labels;
                                   EXPECT_NE(l->palette().color(QPalette::WindowText), QColor(Qt::white))
                                       << l->text().toStdString();
                               }
                               keepPicture(dialog, QStringLiteral("till_dialog_%1").arg(int(key)));
                           });
        EXPECT_FALSE(opened.isEmpty()) << "the key opened nothing";
        EXPECT_GT(labels, 0);
    }
}

// A digit typed over the unit of an earlier line chooses among that line's own product's units, at its own price,
// whatever product was scanned last. P3 面 (6903) comes in 箱 and 提 of 包.
TEST(TillSaleScreenWindow, AnEarlierLinesUnitChoiceUsesItsOwnProduct)
{
    struct Case {
        const char *name;
        const char *scans[2];
        int row;
        Qt::Key digit;
        const char *unit, *price;
        bool refused;
    };
    const Case cases[] = {
        {"1 on the earlier 啤酒: its 件 at 12 × 4.00", {"6902", "6901"}, 0, Qt::Key_1, "件", "48.00", false},
        {"2 on the earlier 可乐: a unit it does not have", {"6901", "6903"}, 0, Qt::Key_2, "个", "3.00", true},
        {"1 on the earlier 可乐: its only unit", {"6901", "6903"}, 0, Qt::Key_1, "个", "3.00", false},
        {"1 on the last 啤酒 still works", {"6901", "6902"}, 1, Qt::Key_1, "件", "48.00", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleScreenFixture f;
        f.db.addProduct(QStringLiteral("P3"), QStringLiteral("面"), 1, QStringLiteral("1箱*4提*6包"),
                        QStringLiteral("箱提包"), 24);
        f.db.exec(QStringLiteral("update 商品 set 单位='包',大包装='箱',售价=2,备注='6903' where 编码='P3'"));
        for (const char *scan : c.scans)
            f.enter(QString::fromUtf8(scan));
        QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
        grid->setFocus();
        for (int r = f.screen->sale().row(); r > c.row; --r)
            QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Right);
        f.prompts.shown.clear();
        QTest::keyClick(grid, c.digit);
        EXPECT_EQ(f.cell(c.row, 2), QString::fromUtf8(c.unit));
        EXPECT_EQ(f.cell(c.row, 5), QString::fromUtf8(c.price));
        EXPECT_EQ(f.prompts.saw(QStringLiteral("此产品没有定义此单位！")), c.refused);
    }
}

// "请输入会员的卡号!" holds on every way a line enters while the member box is ticked and no member was looked
// up: typed into the grid, the find button; nothing enters at the empty (free) discount.
TEST(TillSaleScreenWindow, WithTheMemberBoxTickedNoLineEntersBeforeTheMember)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("<<"));
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("P2"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("请输入会员的卡号!"));
    EXPECT_EQ(f.cell(0, 1), QString());
    f.prompts.shown.clear();
    QTest::mouseClick(child<QToolButton>(f.screen.get(), "findButton"), Qt::LeftButton);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("请输入会员的卡号!"));
    EXPECT_FALSE(child<QWidget>(f.screen.get(), "productPanel")->isVisible());
    f.enter(QStringLiteral("6901"));
    EXPECT_EQ(f.cell(0, 1), QString());
    EXPECT_EQ(f.total(), QStringLiteral("0.00"));

    f.enter(QStringLiteral("[[C001")); // the member looked up: lines take the discount
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("P2"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.cell(0, 4), QStringLiteral("0.90"));
    EXPECT_EQ(f.cell(0, 5), QStringLiteral("4.00"));
}

// A cell takes one number ("5.." stays "5." and the line is 5 at 3.00), and a scale label with a letter in its
// amount is refused with a message instead of selling the goods for nothing.
TEST(TillSaleScreenWindow, ACellTakesOneNumberAndAMalformedScaleLabelIsRefused)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("6901"));
    QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClicks(grid, QStringLiteral("5.."));
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("5."));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.cell(0, 6), QStringLiteral("15.00"));

    f.enter(QStringLiteral("22000120A2505"));
    EXPECT_TRUE(f.prompts.last().contains(QStringLiteral("金额或单价不是数字"))) << f.prompts.last().toStdString();
    EXPECT_EQ(f.cell(1, 1), QString());
    EXPECT_EQ(f.total(), QStringLiteral("15.00"));

    f.enter(QStringLiteral("//")); // saved, the payment cancelled
    ASSERT_EQ(f.settled.size(), 1);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 数量 from 销售子 where 编码='P1'")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 金额合计 from 销售主")).toDouble(), 15);
}

// Two tills starting a sale in the same second share its number: voiding the one never saved here leaves the
// other till's saved sale alone.
TEST(TillSaleScreenWindow, VoidingANewSaleLeavesAnotherTillsSaleOfItsNumber)
{
    SaleScreenFixture f;
    const QString number = f.screen->saleNumber();
    f.db.exec(
        QStringLiteral(
            "insert into 销售主(单号,客户名称,金额合计,审核标志,操作员) values(?,'商场POS直接客户',3,0,'王收银')"),
        {number});
    f.db.exec(QStringLiteral("insert into 销售子(序号,单号,编码,数量,金额) values(1,?,'P1',1,3)"), {number});
    f.enter(QStringLiteral("6901"));
    f.prompts.answers = {true};
    f.key(Qt::Key_F3);
    ASSERT_EQ(f.prompts.questions, QStringList{QStringLiteral("确实要作废本单据吗？")});
    EXPECT_EQ(f.db.count(QStringLiteral("销售主"), QStringLiteral("单号=?"), {number}), 1);
    EXPECT_EQ(f.db.count(QStringLiteral("销售子"), QStringLiteral("单号=?"), {number}), 1);
    EXPECT_EQ(f.total(), QStringLiteral("0.00"));
}

// A bar code scanned into the quantity box is refused there in words; the next scan sells one.
TEST(TillSaleScreenWindow, ABarCodeScannedIntoTheQuantityIsRefused)
{
    SaleScreenFixture f;
    QLineEdit *quantity = child<QLineEdit>(f.screen.get(), "Edit7");
    QTest::mouseClick(quantity, Qt::LeftButton);
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("6901234567890"));
    QTest::keyClick(quantity, Qt::Key_Return);
    EXPECT_EQ(f.prompts.last(), QStringLiteral("数量超出允许的范围(绝对值不能超过100000000)!"));
    EXPECT_EQ(quantity->text(), QStringLiteral("1"));
    f.enter(QStringLiteral("6901"));
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("1"));
    EXPECT_EQ(f.cell(0, 6), QStringLiteral("3.00"));
}

// 取单 opens with its list in the focus: Enter there takes the bill; a delete (Space on 删除当前单据) asks first.
TEST(TillSaleScreenWindow, TheHeldBillListHasTheFocusAndADeleteAsksFirst)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("6901"));
    f.key(Qt::Key_F10);
    f.clock.advance(5);
    f.enter(QStringLiteral("6902"));
    f.key(Qt::Key_F10);
    ASSERT_EQ(f.db.count(QStringLiteral("销售主")), 2);
    f.prompts.answers = {false, true};
    f.key(Qt::Key_F9, [&] {
        whenOpen<till::HeldBillPicker>([&](till::HeldBillPicker &d) {
            d.activateWindow();
            QCoreApplication::processEvents();
            QTableWidget *grid = child<QTableWidget>(&d, "DBGridEh1");
            ASSERT_EQ(QApplication::focusWidget(), grid);
            QAbstractButton *remove = child<QAbstractButton>(&d, "TBO19C");
            for (int tabs = 0; tabs < 3 && QApplication::focusWidget() != remove; ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), remove);
            QTest::keyClick(remove, Qt::Key_Space); // No: the bill stays
            EXPECT_EQ(f.prompts.questions, QStringList{QStringLiteral("确实要删除当前单据吗？")});
            EXPECT_EQ(grid->rowCount(), 2);
            QTest::keyClick(remove, Qt::Key_Space); // Yes: the first (oldest) goes
            EXPECT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(f.db.count(QStringLiteral("销售主")), 1);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), grid);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    });
    EXPECT_EQ(f.screen->DocumentEditMode, till::TillWindow::EditMode::Reopened);
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("P2"));
    EXPECT_EQ(f.total(), QStringLiteral("4.00"));
}

namespace {
// A product line as the screen shows it, in the figures a save stores.
struct ShownLine {
    QString code, unit;
    double quantity = 0, amount = 0;
    bool operator==(const ShownLine &) const = default;
};
void PrintTo(const ShownLine &l, std::ostream *os)
{
    *os << l.code.toStdString() << '/' << l.unit.toStdString() << '/' << l.quantity << '/' << l.amount;
}

struct AddingWay {
    const char *name;
    bool heldBill; // the sale is a held bill of ten lines, taken with F9
    std::function<void(SaleScreenFixture &)> add;
    const char *code;              // the product the way adds; nullptr: none
    const char *quantity, *amount; // what the new line holds when the sale is held
};
} // namespace

// Every way of adding a line, after an earlier line was edited (its 数量 clicked, 5 typed, Enter): the product goes
// onto a line of its own, never over another product's line, and a typed code however it is left fills its line
// from the product (name, unit, price) as Enter does, or clears it when no product matches. What the hold stores is
// what the screen showed. P4 薯片 (6904) is 5.50 a 包, 20 包 to a 箱.
TEST(TillSaleScreenWindow, EveryWayOfAddingALineAfterEditingAnEarlierOneAddsItsOwnLine)
{
    const auto clickCell = [](SaleScreenFixture &f, int row, int column) {
        QTableWidget *grid = child<QTableWidget>(f.screen.get(), "grid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto blankRow = [](SaleScreenFixture &f) { return int(f.screen->sale().lines().size()) - 1; };
    const auto openPanelOnFirstLine = [&](SaleScreenFixture &f) {
        clickCell(f, 0, 1);
        userClick(child<QToolButton>(f.screen.get(), "findButton"));
        ASSERT_TRUE(child<QWidget>(f.screen.get(), "productPanel")->isVisible());
    };
    const auto typeIntoBlankLine = [&](SaleScreenFixture &f, const QString &text) {
        clickCell(f, blankRow(f), 1);
        typeIntoFocus(text);
    };
    const AddingWay ways[] = {
        {"a scan into the bar-code box", false,
         [](SaleScreenFixture &f) {
             userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
             typeIntoFocus(QStringLiteral("6904\n"));
         },
         "P4", "1", "5.50"},
        {"a code typed into the blank line, left by Enter", false,
         [&](SaleScreenFixture &f) { typeIntoBlankLine(f, QStringLiteral("P4\n")); }, "P4", "0", "0"},
        {"a code typed into the blank line, left by Tab", false,
         [&](SaleScreenFixture &f) {
             typeIntoBlankLine(f, QStringLiteral("P4"));
             key(Qt::Key_Tab);
         },
         "P4", "0", "0"},
        {"a code typed into the blank line, left by a click on its 数量, 2 typed", false,
         [&](SaleScreenFixture &f) {
             const int row = blankRow(f);
             typeIntoBlankLine(f, QStringLiteral("P4"));
             clickCell(f, row, 3);
             typeIntoFocus(QStringLiteral("2\n"));
         },
         "P4", "2", "11.00"},
        {"a code typed into the blank line, left by a click on an earlier line", false,
         [&](SaleScreenFixture &f) {
             typeIntoBlankLine(f, QStringLiteral("P4"));
             clickCell(f, 1, 5);
         },
         "P4", "0", "0"},
        {"a code typed into the blank line, left by the 收银 button (payment cancelled)", false,
         [&](SaleScreenFixture &f) {
             typeIntoBlankLine(f, QStringLiteral("P4"));
             userClick(child<QWidget>(f.screen.get(), "settleButton"));
             ASSERT_EQ(f.settled.size(), 1);
         },
         "P4", "0", "0"},
        {"a code no product has, left by a click, clears its line", false,
         [&](SaleScreenFixture &f) {
             typeIntoBlankLine(f, QStringLiteral("ZZ"));
             clickCell(f, 0, 5);
         },
         nullptr, nullptr, nullptr},
        {"the product panel opened beside the first line, Enter on the product", false,
         [&](SaleScreenFixture &f) {
             openPanelOnFirstLine(f);
             typeIntoFocus(QStringLiteral("P4\n")); // the search, then the product grid has the focus
             typeIntoFocus(QStringLiteral("\n"));
         },
         "P4", "0", "0"},
        {"the product panel opened beside the first line, a row clicked and <<导入商品", false,
         [&](SaleScreenFixture &f) {
             openPanelOnFirstLine(f);
             QTableWidget *products = child<QTableWidget>(f.screen.get(), "panelGrid");
             for (int r = 0; r < products->rowCount(); ++r)
                 if (products->item(r, 0)->text() == QStringLiteral("P4"))
                     QTest::mouseClick(products->viewport(), Qt::LeftButton, {},
                                       products->visualRect(products->model()->index(r, 0)).center());
             userClick(child<QWidget>(f.screen.get(), "importButton"));
         },
         "P4", "1", "5.50"},
        {"a held bill of ten lines taken back, then a scan", true,
         [](SaleScreenFixture &f) {
             userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
             typeIntoFocus(QStringLiteral("6904\n"));
         },
         "P4", "1", "5.50"},
    };
    for (const AddingWay &way : ways) {
        SCOPED_TRACE(way.name);
        SaleScreenFixture f;
        f.db.addProduct(QStringLiteral("P4"), QStringLiteral("薯片"), 2, QStringLiteral("1箱*20包"),
                        QStringLiteral("箱包"), 20);
        f.db.exec(QStringLiteral("update 商品 set 单位='包',大包装='箱',售价=5.5,备注='6904' where 编码='P4'"));
        if (way.heldBill) {
            const QString number = QStringLiteral("POS20261213090000");
            for (int i = 1; i <= 10; ++i)
                f.db.exec(QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,大单位,数量,件数量,进率,件售价,"
                                         "金额) values(?,?,?,?,'个','个',1,1,1,?,?)"),
                          {i, number, i % 2 ? QStringLiteral("P1") : QStringLiteral("P2"),
                           i % 2 ? QStringLiteral("可乐") : QStringLiteral("啤酒"), i % 2 ? 3 : 4, i % 2 ? 3 : 4});
            f.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,"
                                     "摘要) values(?,'SCPOS01','商场POS直接客户',35,0,'2026-12-13','09:00:00',"
                                     "'李收银','销售')"),
                      {number});
            f.takeFirstHeldBill();
            ASSERT_EQ(f.cell(9, 1), QStringLiteral("P2"));
            EXPECT_EQ(f.screen->sale().row(), 10); // a blank eleventh line, not the tenth, is selected
        } else {
            f.enter(QStringLiteral("6901"));
            f.enter(QStringLiteral("6902"));
        }
        clickCell(f, 0, 3); // the first line's 数量: 5
        typeIntoFocus(QStringLiteral("5\n"));
        ASSERT_EQ(f.cell(0, 6), QStringLiteral("15.00"));
        QList<ShownLine> expected;
        for (int r = 0; r < f.screen->sale().lines().size(); ++r)
            if (!f.cell(r, 1).isEmpty())
                expected.append({f.cell(r, 1), f.cell(r, 2), f.cell(r, 3).toDouble(), f.cell(r, 6).toDouble()});

        way.add(f);

        for (int r = 0; r < expected.size(); ++r) { // every earlier line as it was
            SCOPED_TRACE(r);
            EXPECT_EQ(f.cell(r, 1), expected[r].code);
            EXPECT_EQ(f.cell(r, 6), QString::number(expected[r].amount, 'f', 2));
        }
        const int added = int(expected.size());
        if (way.code) {
            EXPECT_EQ(f.cell(added, 1), QString::fromUtf8(way.code));
            EXPECT_EQ(f.cell(added, 7), QStringLiteral("薯片"));
            EXPECT_EQ(f.cell(added, 2), QStringLiteral("包"));
            EXPECT_EQ(f.cell(added, 5), QStringLiteral("5.50"));
            expected.append({QString::fromUtf8(way.code), QStringLiteral("包"),
                             QString::fromUtf8(way.quantity).toDouble(), QString::fromUtf8(way.amount).toDouble()});
        }
        for (int r = int(expected.size()); r < f.screen->sale().lines().size(); ++r)
            EXPECT_EQ(f.cell(r, 1), QString()) << "a product line past the expected ones: " << r;

        f.key(Qt::Key_F10); // hold: the stored lines are the lines shown
        QList<ShownLine> stored;
        QSqlQuery q(f.db.data().database());
        ASSERT_TRUE(q.exec(QStringLiteral("select 编码,大单位,件数量,金额 from 销售子 order by 序号")));
        while (q.next())
            stored.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
        EXPECT_EQ(stored, expected);
    }
}

// "]]" puts the focus in the quantity box with its text selected, so the digits typed next replace it; Ctrl+A
// selects it there as in any box.
TEST(TillSaleScreenWindow, TheQuantityCommandAndCtrlALetNewDigitsReplaceTheQuantity)
{
    SaleScreenFixture f;
    QLineEdit *quantity = child<QLineEdit>(f.screen.get(), "Edit7");
    userClick(child<QLineEdit>(f.screen.get(), "Txminput"));
    typeIntoFocus(QStringLiteral("]]\n"));
    ASSERT_EQ(QApplication::focusWidget(), quantity);
    typeIntoFocus(QStringLiteral("3\n")); // Enter goes back to the bar-code box
    EXPECT_EQ(quantity->text(), QStringLiteral("3"));
    typeIntoFocus(QStringLiteral("6901\n"));
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("3"));

    userClick(quantity);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("2\n"));
    EXPECT_EQ(quantity->text(), QStringLiteral("2"));
}

// A reopened member sale's card number stays readable in the card box, which is disabled while the member box is
// off: dark text on the grey box.
TEST(TillSaleScreenWindow, AReopenedSalesCardNumberIsReadableInItsDisabledBox)
{
    SaleScreenFixture f;
    f.enter(QStringLiteral("[[C001"));
    f.enter(QStringLiteral("6901"));
    f.key(Qt::Key_F10);
    f.enter(QStringLiteral("[[")); // the member off: the card box greys
    f.takeFirstHeldBill();
    QLineEdit *card = child<QLineEdit>(f.screen.get(), "Edit1");
    EXPECT_EQ(card->text(), QStringLiteral("C001"));
    EXPECT_FALSE(card->isEnabled());
    const QImage shot = card->grab().toImage();
    keepPicture(card, QStringLiteral("till_reopened_card"));
    const int background = qGray(shot.pixel(shot.width() - 6, shot.height() / 2));
    int ink = 0; // pixels of the number that stand out from the box
    for (int y = 4; y < shot.height() - 4; ++y)
        for (int x = 4; x < shot.width() - 4; ++x)
            if (qAbs(qGray(shot.pixel(x, y)) - background) > 90) ++ink;
    EXPECT_GT(ink, 10);
}
