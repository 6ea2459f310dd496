#pragma once

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/operators/LoginDialog.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"
#include "tests/till/TillFixture.h"
#include "till/windows/HeldBillPicker.h"
#include "till/windows/TillWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

template <typename W> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A till set with cashier 002 李收银 (password "1"), the location 门店 and three products: P1 可乐 (bar code
// 6901, 售价 3), P2 啤酒 (6902, 售价 4, 件 of 12 个) and S1 苹果 (scale key 00012); member C001 张三 of class
// 黄金会员 at 0.90. Scale labels: "22" + key (5) + amount (5) + check digit.
struct SaleScreenFixture : DeviceMapFixture {
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    ScriptedPrompts prompts;
    TestDatabase db;
    QString tillFolder;
    std::unique_ptr<till::TillWindow> screen;
    QList<TillSettleRequest> settled;
    TillSettleOutcome outcome = TillSettleOutcome::Cancelled;

    // `possetText`: the till settings of the set (the scale layout above unless given); `beforeLogin` runs on the set
    // once it holds the above, before the screen opens; `folder`: where the till keeps its files, the set's folder
    // unless given
    explicit SaleScreenFixture(const QString &possetText = QStringLiteral(
                                   "[currensys]\r\n启用电子秤功能=1\r\n识别码1=1\r\n识别码2=2\r\n识别码字符=22\r\n"
                                   "电子秤条码1=3\r\n电子秤条码2=7\r\n电子总金额1=8\r\n电子总金额2=12\r\n"
                                   "顾客显示屏开启=0\r\n"),
                               const std::function<void(TestDatabase &)> &beforeLogin = {}, const QString &folder = {})
        : tillFolder(folder.isEmpty() ? db.folder() : folder)
    {
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")},
                       QStringLiteral("1"));
        db.exec(QStringLiteral("insert into 货位(货位名称) values('门店')"));
        db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('商场POS','门店','现金')"));
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"), 1.5);
        db.addProduct(QStringLiteral("P2"), QStringLiteral("啤酒"), 2, QStringLiteral("1件*12个"),
                      QStringLiteral("件个"), 12);
        db.addProduct(QStringLiteral("S1"), QStringLiteral("苹果"), 4);
        db.exec(QStringLiteral("update 商品 set 单位='个',售价=3,批价=2.75,备注='6901' where 编码='P1'"));
        db.exec(QStringLiteral("update 商品 set 单位='个',大包装='件',售价=4,备注='6902' where 编码='P2'"));
        db.exec(QStringLiteral("update 商品 set 单位='斤',售价=6,备注='00012' where 编码='S1'"));
        db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,会员售价) values('C001','张三','黄金会员')"));
        db.exec(QStringLiteral("insert into 会员活动(会员类型,折扣) values('黄金会员折扣',0.9)"));
        writeGbkFile(tillFolder + QStringLiteral("posset.ini"), possetText);
        if (beforeLogin) beforeLogin(db);
        screen = std::make_unique<till::TillWindow>(db.data(), tillFolder);
        screen->setSettleHook([this](QWidget *, Tdata &, const TillSettleRequest &r) {
            settled << r;
            return outcome;
        });
        screen->show();
        QCoreApplication::processEvents();
        foundation::LoginDialog *login = screen->login();
        child<QComboBox>(login, "ComboBox1")->setEditText(QStringLiteral("002"));
        child<QLineEdit>(login, "Edit3")->setText(QStringLiteral("1"));
        child<QAbstractButton>(login, "SpeedButton1")->click();
        screen->activateWindow(); // the function keys are the window's shortcuts
        QCoreApplication::processEvents();
    }
    ~SaleScreenFixture()
    {
        screen.reset();
        loginState() = LoginState{};
    }
    void enter(const QString &text)
    {
        QLineEdit *box = child<QLineEdit>(screen.get(), "Txminput");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString cell(int row, int column)
    {
        QTableWidgetItem *item = child<QTableWidget>(screen.get(), "grid1")->item(row, column);
        return item ? item->text() : QString();
    }
    QString total() { return child<QLabel>(screen.get(), "txtedit")->text(); }
    // Every row of the line grid as shown, its cells joined by "|".
    QStringList gridRows()
    {
        QTableWidget *grid = child<QTableWidget>(screen.get(), "grid1");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << cell(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // F9, then Enter in the held-bill list: the oldest held bill comes back for editing.
    void takeFirstHeldBill()
    {
        key(Qt::Key_F9, [] {
            whenOpen<till::HeldBillPicker>([](till::HeldBillPicker &d) {
                d.activateWindow();
                QCoreApplication::processEvents();
                typeIntoFocus(QStringLiteral("\n"));
            });
        });
    }
    // A function key pressed into the screen's focused box; `whileOpen` answers the modal window the key opens.
    void key(Qt::Key k, const std::function<void()> &whileOpen = {})
    {
        screen->activateWindow(); // a closed dialog gives the activation back late
        QCoreApplication::processEvents();
        if (whileOpen) whileOpen();
        pressIntoFocus(k);
    }
};

// An unapproved till sale of 李收银 holding one 可乐 at 3.00, with its card and salesman.
inline void insertHeldSale(SaleScreenFixture &f, const QString &number, const QString &card, const QString &salesman)
{
    f.db.exec(
        QStringLiteral("insert into 销售主(单号,发票号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,业务员,"
                       "摘要) values(?,?,'SCPOS01','商场POS直接客户',3,0,'2026-12-13','09:00:00','李收银',?,"
                       "'销售')"),
        {number, card, salesman});
    f.db.exec(QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,大单位,数量,件数量,进率,件售价,金额) "
                             "values(1,?,'P1','可乐','个','个',1,1,1,3,3)"),
              {number});
}
