// A cash sale of the sales window set up on a new set by mouse and keys: 本单现金收款 sends the user to
// 默认资料设置, whose 销售管理 account is chosen there; and the approval right asked before any money is typed.
#include "tests/sales/CustomerWindowFixture.h"

#include "finance/windows/SaleCashDialog.h"
#include "sales/windows/SaleForm.h"

#include "tests/till/TillFixture.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/CashSaleDialog.h"
#include "foundation/windows/settings/BaseSettingsWindows.h"
#include "foundation/windows/settings/DefaultSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

// The fixture's shop on a set whose 默认资料表 is still empty, with one account 现金 (100.00) to take the money.
class SaleCashSetupWindow : public CustomerWindowFixture {
  protected:
    void SetUp() override
    {
        CustomerWindowFixture::SetUp();
        db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,100)");
        setProgramFolder(program.path() + QLatin1Char('/'));
        registerBaseSettingsWindows();
        finance::registerCashSaleHooks();
    }
    void TearDown() override
    {
        setCashSaleDialog({});
        CustomerWindowFixture::TearDown();
    }
    // 新增, the customer and 4 × S1 (4.00 each) typed in.
    static void typeSale(sales::SaleForm &window)
    {
        window.show();
        clickButton(window, "TBO5B");
        window.findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus("K01\n");
        typeIntoFocus("S1\n");
        G *grid = window.lineGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, G::Quantity));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        typeIntoFocus("4\n");
    }
    static void clickCashBox(sales::SaleForm &window)
    {
        auto *box = window.findChild<QCheckBox *>("CheckBox5");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }

    QTemporaryDir program;
    DeviceMapFixture devices;
};

} // namespace

TEST_F(SaleCashSetupWindow, FromANewSetToAPaidCashSaleByClicks)
{
    ASSERT_EQ(db.count("默认资料表"), 0);
    sales::SaleForm window(db.data(), engine);
    typeSale(window);
    auto *cash = window.findChild<QCheckBox *>("CheckBox5");

    // no account yet: the box sends the user to 默认资料设置, where the 销售管理 account is chosen
    whenOpen<foundation::DefaultSettingsDialog>([](foundation::DefaultSettingsDialog &defaults) {
        auto *location = defaults.findChild<QComboBox *>("ComboBox3");
        auto *account = defaults.findChild<QComboBox *>("ComboBox4");
        ASSERT_TRUE(location->isVisible() && account->isVisible());
        QTest::keyClick(location, Qt::Key_Down);
        QTest::keyClick(account, Qt::Key_Down);
        EXPECT_EQ(account->currentText(), "现金");
        clickButton(defaults, "BitBtn1");
    });
    clickCashBox(window);
    EXPECT_TRUE(prompts.saw("请先设置销售出库的默认基础资料!"));
    EXPECT_TRUE(prompts.saw("保存设置成功！"));
    EXPECT_FALSE(cash->isChecked());
    EXPECT_EQ(db.value("select 收款去向 from 默认资料表 where 指针='销售管理'").toString(), "现金");
    EXPECT_EQ(db.value("select \"POS仓库\" from 默认资料表 where 指针='销售管理'").toString(), "一号仓库");

    // ticked again it stays, and 保存 takes the money: 14.00 due, 20 received, the sale approved and paid
    clickCashBox(window);
    ASSERT_TRUE(cash->isChecked());
    const QString number = window.currentNumber();
    whenOpen<finance::SaleCashDialog>([](finance::SaleCashDialog &dialog) {
        auto *received = dialog.findChild<QLineEdit *>("Edit2");
        received->selectAll();
        QTest::keyClicks(received, "20");
        clickButton(dialog, "Button2");
    });
    clickButton(window, "SBO1BC");
    EXPECT_FALSE(window.isEditing());
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=1 and 结算标志='已付清'", {number}), 1);
    EXPECT_EQ(db.count("销售收款表", "处理单号=? and 审核标志=1 and 收款金额=14 and 收款去向='现金'", {number}), 1);
    EXPECT_EQ(db.count("销售应收款表", "处理单据=? and 欠款=0", {number}), 1);
    EXPECT_DOUBLE_EQ(db.value("select 期未额 from 银行帐户表 where 账户名称='现金'").toDouble(), 114);
}

// Without 审核单据 the box is refused at once; losing the right after ticking it, the save keeps the sale
// unpaid and no cash dialog comes up.
TEST_F(SaleCashSetupWindow, TheApprovalRightIsAskedBeforeAnyMoneyIsTyped)
{
    db.exec("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('销售管理','一号仓库','现金')");
    db.exec("update 权限密码 set 审核单据='0' where 工号='001'");
    sales::SaleForm window(db.data(), engine);
    typeSale(window);
    auto *cash = window.findChild<QCheckBox *>("CheckBox5");
    clickCashBox(window);
    EXPECT_FALSE(cash->isChecked());
    EXPECT_EQ(prompts.last(), "对不起,你没有操作此功能的权限,请您联系-系统管理员");

    db.exec("update 权限密码 set 审核单据='1' where 工号='001'");
    clickCashBox(window);
    ASSERT_TRUE(cash->isChecked());
    db.exec("update 权限密码 set 审核单据='0' where 工号='001'");
    const QString number = window.currentNumber();
    EXPECT_EQ(closeWhatOpens([&] { clickButton(window, "SBO1BC"); }), "");
    EXPECT_EQ(prompts.last(), "对不起,你没有审核单据的权限,本单已保存,不能现金收款,请您联系-系统管理员");
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=0", {number}), 1);
    EXPECT_EQ(db.count("现金明细表"), 0);
}
