/*
 * Tests the base-settings windows against a test database: a tabbed form whose pages add, change,
 * save and delete rows of small tables, the module-defaults dialog, the company header dialog, the
 * system initialisation dialog, the about box and the window registry. Each test builds a
 * WindowFixture first, which opens the test database's folder as the current account set and logs
 * operator 947 in, so every window reads that state. Widgets are found by object name through
 * child, and the prompts a window shows or asks are scripted and recorded through ScriptedPrompts.
 * Because the fixture is declared before the window, the window is destroyed before the fixture
 * resets the shared state.
 */
#include "foundation/windows/settings/BaseSettingsWindows.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/accountsets/SystemInitDialog.h"
#include "foundation/windows/main/AboutDialog.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "foundation/windows/settings/BaseSettingsForm.h"
#include "foundation/windows/settings/CompanyInfoDialog.h"
#include "foundation/windows/settings/DefaultSettingsDialog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a descendant by type and object name. A missing widget records a non-fatal failure that
// names it, but null is still returned. Callers that dereference the result at once therefore
// depend on the name being right. The default type suits the buttons most lookups are for.
template <typename W = QAbstractButton> W *child(QWidget &w, const QString &name)
{
    W *found = w.findChild<W *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Sets the text directly, so the box sees no key events; the tests use typeIntoFocus where key
// handling matters.
void type(QWidget &w, const QString &name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

// An open set in the test database's folder, logged in as 947 with every right.
struct WindowFixture {
    TestDatabase db;
    ScriptedPrompts prompts;
    // The clock is pinned to one moment so anything the windows stamp with the time stays the same
    // from run to run.
    FixedClock clock{QDateTime(QDate(2026, 5, 31), QTime(10, 0))};
    WindowFixture()
    {
        // Stores operator 947 in the database so the login state set below names an operator that
        // exists there.
        db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), OperatorRights());
        openAccountSet().AccountSetFolder = db.folder();
        loginState().UserOrd = QStringLiteral("947");
        loginState().UserName = QStringLiteral("系统管理员");
    }
    // Resets the global account-set and login state so the next test starts without an open set or
    // a logged-in operator.
    ~WindowFixture()
    {
        openAccountSet() = OpenAccountSet();
        loginState() = LoginState();
    }
};

// The button `name` clicked on its page, the page's tab clicked first when another page is shown.
void clickOnPage(foundation::BaseSettingsForm &window, const QString &name)
{
    // Uses child's default button type, then asserts, because the page search below needs a real
    // widget.
    QWidget *button = child(window, name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTabWidget *pages = window.pages();
    int page = 0;
    // Finds the tab page that holds the button by ancestry. If no page holds it, page ends equal
    // to count, which the assertion below catches.
    while (page < pages->count() && !pages->widget(page)->isAncestorOf(button))
        ++page;
    ASSERT_LT(page, pages->count()) << name.toStdString();
    if (pages->currentIndex() != page) {
        // The tab is switched by a real mouse click at the centre of its tab rectangle, so the
        // window is shown first. The assertion then confirms that the click changed the page.
        if (!window.isVisible()) window.show();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
        ASSERT_EQ(pages->currentIndex(), page) << name.toStdString();
    }
    // A failed ASSERT above returns only from this helper, so the calling test carries on after
    // it.
    clickButton(window, name);
}

} // namespace

// The form opens on page 2. The unit page is left in adding mode while the expense page changes
// and saves a row. The unit page's pending addition is saved afterwards, which shows that each
// page keeps its own mode.
TEST(BaseSettingsWindow, PagesKeepTheirOwnEntryModes)
{
    WindowFixture f;
    f.db.exec(QStringLiteral("insert into 其它支出(编号,账户名称) values('01','房租')"));
    foundation::BaseSettingsForm window(f.db.data(), 2);
    EXPECT_EQ(window.pages()->currentIndex(), 2);

    clickOnPage(window, QStringLiteral("btnAdd0")); // units: adding
    // With the unit table empty, Add proposes code 01.
    EXPECT_EQ(child<QLineEdit>(window, QStringLiteral("editCode0"))->text(), QStringLiteral("01"));
    type(window, QStringLiteral("editName0"), QStringLiteral("箱"));
    clickOnPage(window, QStringLiteral("btnChange2")); // expenses: changing the current row
    type(window, QStringLiteral("editName2"), QStringLiteral("店铺租金"));
    clickOnPage(window, QStringLiteral("btnSave2"));
    // Change then Save updates the one existing row instead of adding another.
    EXPECT_EQ(f.db.count(QStringLiteral("其它支出")), 1) << "saving the change inserts nothing";
    EXPECT_EQ(f.db.value(QStringLiteral("select 账户名称 from 其它支出")).toString(), QStringLiteral("店铺租金"));
    // Saving the expense page writes nothing from the unit page's unsaved addition.
    EXPECT_EQ(f.db.count(QStringLiteral("单位")), 0);
    clickOnPage(window, QStringLiteral("btnSave0"));
    EXPECT_EQ(f.db.value(QStringLiteral("select 单位名 from 单位 where 编号='01'")).toString(), QStringLiteral("箱"));

    // The scripted answer confirms the delete question, which is checked word for word below.
    f.prompts.answers = {true};
    clickOnPage(window, QStringLiteral("btnDelete2"));
    EXPECT_EQ(f.prompts.questions.value(0), QStringLiteral("是否删除此项目名称？"));
    EXPECT_EQ(f.db.count(QStringLiteral("其它支出")), 0);
    clickOnPage(window, QStringLiteral("btnChange2"));
    // With the last expense deleted, Change is refused with a message instead of entering change
    // mode.
    EXPECT_EQ(f.prompts.last(), QStringLiteral("当前没有记录可修改!"));

    // the default-settings page writes bdchange.ini
    child<QSpinBox>(window, QStringLiteral("spinDecimals"))->setValue(3);
    // The typed discount 9 is stored as 0.9, and 3 decimals are stored as the mask 0.000.
    type(window, QStringLiteral("editDiscount"), QStringLiteral("9"));
    clickOnPage(window, QStringLiteral("btnSaveSettings"));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("设置成功!"));
    TAccountSettings settings(f.db.folder());
    EXPECT_EQ(settings.read(TAccountSettings::DecimalMask, {}), QStringLiteral("0.000"));
    EXPECT_EQ(settings.read(TAccountSettings::SaleDefaultDiscount, {}), QStringLiteral("0.9"));
    auto *noStartup = child<QCheckBox>(window, QStringLiteral("checkNoStartup"));
    // The box starts unchecked when no StartupPrompt key exists. Toggling it writes 1 or 0 at
    // once, with no save button pressed.
    EXPECT_FALSE(noStartup->isChecked()) << "no key yet: the window opens at the next start";
    noStartup->setChecked(true);
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, {}), QStringLiteral("1"));
    noStartup->setChecked(false);
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, {}), QStringLiteral("0"));
}

// A unit the stored unit texts cannot hold is refused in words, added or renamed, and nothing is stored.
TEST(BaseSettingsWindow, UnitPageRefusesANameWithADigitStarOrPoint)
{
    // The window is shown and made active so that focus, and the keys typed into it, reach the
    // name box.
    WindowFixture f;
    f.db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','箱',1)"));
    foundation::BaseSettingsForm window(f.db.data(), 0);
    window.show();
    QApplication::setActiveWindow(&window);
    const QString refusal = QStringLiteral("单位名[5L]不能含有数字、\"*\"或\".\",请重新输入!");
    clickButton(window, "btnAdd0");
    // Relies on Add having put the focus on the unit name box.
    typeIntoFocus(QStringLiteral("5L"));
    clickButton(window, "btnSave0");
    EXPECT_TRUE(f.prompts.last().startsWith(refusal)) << f.prompts.last().toStdString();
    // The refused addition leaves the one existing unit as the only row.
    EXPECT_EQ(f.db.count(QStringLiteral("单位")), 1);

    // Cancel leaves adding mode before Change is tried on the stored unit.
    clickButton(window, "btnCancel0");
    clickButton(window, "btnChange0");
    auto *name = child<QLineEdit>(window, QStringLiteral("editName0"));
    ASSERT_EQ(QApplication::focusWidget(), name);
    // Ctrl+A selects the current name so the typed text replaces it instead of being appended.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("5L"));
    clickButton(window, "btnSave0");
    EXPECT_TRUE(f.prompts.last().startsWith(refusal)) << f.prompts.last().toStdString();
    // The refused rename leaves the stored name unchanged.
    EXPECT_EQ(f.db.value(QStringLiteral("select 单位名 from 单位")).toString(), QStringLiteral("箱"));
}

TEST(BaseSettingsWindow, PagesStayInTheWindowAndEscapeClosesTheWindow)
{
    WindowFixture f;
    foundation::BaseSettingsForm window(f.db.data(), 4);
    window.show();
    QWidget *page = window.pages()->currentWidget();
    // The page is a child widget inside the form, not a separate window.
    EXPECT_FALSE(page->isWindow());
    clickButton(window, QStringLiteral("btnAdd4"));
    // On the bank-account page, Add also shows the amount box.
    EXPECT_TRUE(child<QWidget>(window, QStringLiteral("editAmount4"))->isVisible()); // bank accounts show 期初额
    // Escape pressed in an edit box closes the whole form as rejected.
    QTest::keyClick(child<QLineEdit>(window, QStringLiteral("editName4")), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
    // Only the form is hidden; the page widget keeps its own visibility.
    EXPECT_FALSE(page->isHidden()) << "the page itself is not closed";
}

TEST(ModuleDefaultsWindow, SavesTheTillRowAndKeepsTheOthers)
{
    WindowFixture f;
    f.db.addLocation(QStringLiteral("门店"));
    f.db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称) values('01','现金')"));
    f.db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向) values('销售管理','门店','现金')"));
    foundation::DefaultSettingsDialog window(f.db.data());
    // The combo is filled from the stored 销售管理 row.
    EXPECT_EQ(child<QComboBox>(window, QStringLiteral("ComboBox4"))->currentText(), QStringLiteral("现金"));
    // Picks the first entry of each combo, which here are the only location and the only account
    // in the database.
    child<QComboBox>(window, QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    child<QComboBox>(window, QStringLiteral("ComboBox2"))->setCurrentIndex(0);
    clickButton(window, QStringLiteral("BitBtn1"));
    EXPECT_EQ(f.prompts.last(), QStringLiteral("保存设置成功！"));
    // Saving adds a 商场POS row while the 销售管理 row keeps its values, and the table ends with three
    // rows.
    EXPECT_EQ(f.db.count(QStringLiteral("默认资料表")), 3);
    EXPECT_EQ(
        f.db.value(QStringLiteral("select \"POS仓库\"||收款去向 from 默认资料表 where 指针='商场POS'")).toString(),
        QStringLiteral("门店现金"));
    EXPECT_EQ(f.db.value(QStringLiteral("select 收款去向 from 默认资料表 where 指针='销售管理'")).toString(),
              QStringLiteral("现金"));
}

TEST(ModuleDefaultsWindow, ShowsTheTillAndSalesPanelsWhole)
{
    WindowFixture f;
    foundation::DefaultSettingsDialog window(f.db.data());
    window.show();
    auto *panel = window.findChild<QGroupBox *>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), QStringLiteral("前台POS 销售默认设置"));
    EXPECT_TRUE(panel->isVisible());
    auto *sale = window.findChild<QGroupBox *>(QStringLiteral("Panel2"));
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->title(), QStringLiteral("销售管理 默认设置"));
    EXPECT_TRUE(sale->isVisible());
    // the pages the window keeps for their values are out of sight, the print box with them
    EXPECT_FALSE(window.findChild<QWidget *>(QStringLiteral("PageControl1"))->isVisible());
    EXPECT_FALSE(window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisible());
    // The window must be at least as wide as its layout asks, and the first combo at least 200
    // pixels wide.
    EXPECT_GE(window.width(), window.minimumSizeHint().width());
    EXPECT_GE(child<QComboBox>(window, QStringLiteral("ComboBox1"))->width(), 200);
    keepPicture(&window, QStringLiteral("DefaultSettingsDialog"));
}

TEST(CompanyHeaderWindow, SavesTheHeader)
{
    WindowFixture f;
    foundation::CompanyInfoDialog window(f.db.data());
    // With no row in 报表参数, the name box shows a placeholder company name.
    EXPECT_EQ(child<QLineEdit>(window, QStringLiteral("Edit1"))->text(), QStringLiteral("XXXX贸易有限公司"));
    type(window, QStringLiteral("Edit1"), QStringLiteral("惠邻百货"));
    type(window, QStringLiteral("Edit2"), QStringLiteral("0000-1234"));
    clickButton(window, QStringLiteral("BitBtn1"));
    // Save accepts the dialog, and the header is then read back from 报表参数.
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.db.value(QStringLiteral("select 公司名 from 报表参数")).toString(), QStringLiteral("惠邻百货"));
}

TEST(CompanyHeaderWindow, EnterMovesOnAndOnlyTheLastBoxSaves)
{
    WindowFixture f;
    foundation::CompanyInfoDialog window(f.db.data());
    window.show();
    auto *name = child<QLineEdit>(window, QStringLiteral("Edit1"));
    name->setFocus();
    name->selectAll();
    // Enter in the first box moves the focus to Edit2 instead of saving or closing.
    typeIntoFocus(QStringLiteral("惠邻百货\n"));
    EXPECT_TRUE(window.isVisible()) << "Enter in the first box closed the window";
    EXPECT_EQ(f.db.count(QStringLiteral("报表参数")), 0);
    EXPECT_TRUE(child<QLineEdit>(window, QStringLiteral("Edit2"))->hasFocus());
    // Two more presses of Enter move the focus on to Edit4.
    typeIntoFocus(QStringLiteral("\n\n"));
    EXPECT_TRUE(child<QLineEdit>(window, QStringLiteral("Edit4"))->hasFocus());
    // Enter in the last box saves and accepts.
    typeIntoFocus(QStringLiteral("\n"));
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.db.value(QStringLiteral("select 公司名 from 报表参数")).toString(), QStringLiteral("惠邻百货"));
}

TEST(CompanyHeaderWindow, ShowsARealAddressWhole)
{
    WindowFixture f;
    const QString address = QStringLiteral("浙江省杭州市西湖区文三路五百五十三号华星科技大厦十二楼");
    // The address is passed as a bound parameter rather than spliced into the SQL.
    f.db.exec(QStringLiteral("insert into 报表参数(公司名,销售电话,传真,地址) values('惠邻百货','0571-1234','',?)"),
              {address});
    foundation::CompanyInfoDialog window(f.db.data());
    window.show();
    auto *box = child<QLineEdit>(window, QStringLiteral("Edit4"));
    EXPECT_EQ(box->text(), address);
    // The box is wider than the rendered address, so the whole text shows without scrolling.
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(address));
}

TEST(SystemInitialisationWindow, LinksOptionsAndRunsAfterTheQuestion)
{
    WindowFixture f;
    f.db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"));
    f.db.exec(QStringLiteral("insert into 客户(编码) values('K1')"));
    foundation::SystemInitDialog window(f.db.data());
    // Unchecking CheckBox7 unchecks and disables the three boxes linked to it.
    child<QCheckBox>(window, QStringLiteral("CheckBox7"))->setChecked(false); // 保留产品类别
    for (const char *linked : {"CheckBox8", "CheckBox9", "CheckBox2"}) {
        EXPECT_FALSE(child<QCheckBox>(window, QString::fromLatin1(linked))->isChecked()) << linked;
        EXPECT_FALSE(child<QCheckBox>(window, QString::fromLatin1(linked))->isEnabled()) << linked;
    }
    f.prompts.answers = {true};
    clickButton(window, QStringLiteral("BitBtn1"));
    EXPECT_EQ(f.prompts.questions.value(0), QStringLiteral("慎重:请确认是否要初始化系统？？？"));
    // Every question asked during initialisation defaults to No, so Enter alone cannot start it.
    EXPECT_EQ(f.prompts.questionsDefaultNo, f.prompts.questions) << "Enter does not initialise";
    EXPECT_TRUE(f.prompts.last().startsWith(QStringLiteral("已经成功初始化数据!")));
    // After initialisation, products are gone while the customer row is kept.
    EXPECT_EQ(f.db.count(QStringLiteral("商品")), 0);
    EXPECT_EQ(f.db.count(QStringLiteral("客户")), 1);
}

TEST(AboutWindow, ClosesWithItsButton)
{
    foundation::AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于本软件"));
    clickButton(about, QStringLiteral("OKButton"));
    // Result 1 is QDialog::Accepted.
    EXPECT_EQ(about.result(), 1);
}

TEST(BaseSettingsWindows, EveryWindowIsRegistered)
{
    // Registers the windows by class name; each of the nine names listed below must then be found
    // in the registry.
    registerBaseSettingsWindows();
    for (const char *name : {"Tfrm_jczlsz", "Tfrm_Default", "Tfrm_reprot", "Tfrm_syscsh", "Tfrm_option_system_rz",
                             "Tfrm_sell_node", "Tfrm_jjb", "Tjc_login_frm", "Tfrm_About"})
        EXPECT_TRUE(hasRegisteredWindow(QString::fromLatin1(name))) << name;
}
