/*
 * Drives the party windows through their widgets, the way a user would, against a TestDatabase.
 * The windows are the customer, supplier, location and salesman forms and the customer delete/sort
 * dialog. Session sets up an operator with three rights, the matching login state and
 * ScriptedPrompts, which records shown messages and questions and answers questions from its
 * answers list. Widgets are found by object name: box(w, n) is the line edit Editn and listOf is
 * the DataGrid DBGrid1. Each test checks the prompts, the database rows and the list after button
 * clicks, keypresses or row selections.
 */
#include "masterdata/windows/PartyWindows.h"
#include "masterdata/windows/CustomerDeleteSortDialog.h"
#include "masterdata/windows/CustomerForm.h"
#include "masterdata/windows/LocationForm.h"
#include "masterdata/windows/SalesmanForm.h"
#include "masterdata/windows/SupplierForm.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "printing/windows/ReportPreview.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/RowsText.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// prompts must outlive every window in the test, so messages and questions the windows raise are
// recorded and answered from its answers list.
struct Session {
    TestDatabase db;
    ScriptedPrompts prompts;
    Session()
    {
        db.addOperator(
            QStringLiteral("001"), QStringLiteral("张三"),
            {QStringLiteral("客户资料查询"), QStringLiteral("供应商信息管理"), QStringLiteral("仓库货位增加")});
        // The login state names the same operator added to the database, so right checks look up
        // 001.
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张三");
    }
};

QLineEdit *box(QWidget &w, int n)
{
    // Returns null when the window has no Edit<n>; callers dereference it directly.
    return w.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n));
}
DataGrid *listOf(QWidget &w)
{
    return w.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
}

} // namespace

TEST(CustomerWindow, NewCustomerThenUpdateAfterTheQuestion)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名) values('OLD','老客户')"));
    CustomerForm window(s.db.data());
    // On opening, the list shows existing rows and the boxes are disabled until 新增 or 查询.
    EXPECT_EQ(listOf(window)->rowCount(), 1);
    EXPECT_FALSE(box(window, 1)->isEnabled());

    clickButton(window, "btnNew");
    box(window, 1)->setText(QStringLiteral("CDBLD"));
    box(window, 2)->setText(QStringLiteral("城东便利店"));
    // With ComboBox1 (性质) empty, the save is refused with the required-box message and nothing is
    // asked.
    clickButton(window, "btnSave"); // 性质 empty
    EXPECT_EQ(s.prompts.last(), QStringLiteral("请你确保带 [*] 的资料不为空!"));
    window.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("批价"));
    clickButton(window, "btnSave");
    EXPECT_EQ(s.prompts.questions.last(), QStringLiteral("是否保存此客户？"));
    // No question asked with a default of no, so Enter on this question confirms the save.
    EXPECT_TRUE(s.prompts.questionsDefaultNo.isEmpty()) << "Enter saves the customer";
    EXPECT_EQ(s.prompts.last(), QStringLiteral("保存成功！"));
    EXPECT_EQ(s.db.count(QStringLiteral("客户"), QStringLiteral("编码='CDBLD' and 性质='批价'")), 1);
    ASSERT_EQ(listOf(window)->rowCount(), 1); // the new customer alone
    EXPECT_FALSE(box(window, 1)->isEnabled());

    // Selecting the row fills the boxes from it, as the name check shows.
    listOf(window)->selectRow(0);
    EXPECT_EQ(box(window, 2)->text(), QStringLiteral("城东便利店"));
    clickButton(window, "btnNew");
    box(window, 1)->setText(QStringLiteral("CDBLD"));
    box(window, 2)->setText(QStringLiteral("城东便利店"));
    box(window, 8)->setText(QStringLiteral("王老板"));
    window.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("售价"));
    // The duplicate-code question is answered no, so the first save writes nothing.
    s.prompts.answers = {false};
    clickButton(window, "btnSave");
    EXPECT_TRUE(s.prompts.last().startsWith(QStringLiteral("此客户编码已经存在")));
    EXPECT_EQ(s.db.count(QStringLiteral("客户"), QStringLiteral("联系人='王老板'")), 0);
    // The queued answer is used up; this second save goes through as an update of CDBLD.
    clickButton(window, "btnSave");
    EXPECT_EQ(s.prompts.last(), QStringLiteral("修改成功！"));
    EXPECT_EQ(s.db.count(QStringLiteral("客户"), QStringLiteral("联系人='王老板' and 性质='售价'")), 1);

    // 查询: every change of a box reloads the list.
    clickButton(window, "btnSearch");
    EXPECT_EQ(listOf(window)->rowCount(), 2);
    box(window, 2)->setText(QStringLiteral("老"));
    EXPECT_EQ(listOf(window)->rowCount(), 1);
}

TEST(SupplierWindow, NewSupplierWithTheSelectedCodeIsAskedNotSavedOver)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 供应商(编码,公司名,联系人) values('XY','新源食品','陈')"));
    SupplierForm window(s.db.data());
    // A supplier row is selected before 新增, and the new one reuses its code XY.
    listOf(window)->selectRow(0);
    clickButton(window, "btnNew");
    box(window, 1)->setText(QStringLiteral("XY"));
    box(window, 2)->setText(QStringLiteral("另一家"));
    s.prompts.answers = {false};
    // Answered no, the duplicate-code question leaves the stored supplier's name as it was.
    clickButton(window, "btnSave");
    EXPECT_TRUE(s.prompts.last().startsWith(QStringLiteral("此供应商编码已经存在")));
    EXPECT_EQ(s.db.value(QStringLiteral("select 公司名 from 供应商")).toString(), QStringLiteral("新源食品"));

    box(window, 1)->setText(QStringLiteral("FS"));
    box(window, 2)->setText(QStringLiteral("丰收粮油"));
    // A fresh code saves as an insert; afterwards the list holds both suppliers and the boxes are
    // cleared.
    clickButton(window, "btnSave");
    EXPECT_EQ(s.prompts.last(), QStringLiteral("保存成功！"));
    EXPECT_EQ(listOf(window)->rowCount(), 2);
    EXPECT_TRUE(box(window, 1)->text().isEmpty()); // ready for the next one

    // A 进货主 row naming supplier XY makes it undeletable.
    s.db.exec(QStringLiteral("insert into 进货主(单号,供应商,公司名) values('J1','XY','新源食品')"));
    // Selects the XY row whichever position the list gives it.
    listOf(window)->selectRow(listOf(window)->value(0, QStringLiteral("编码")) == QStringLiteral("XY") ? 0 : 1);
    clickButton(window, "btnDelete");
    EXPECT_EQ(s.prompts.last(), QStringLiteral("已经从该供应商处进过货，不能删除!"));
    EXPECT_EQ(s.db.count(QStringLiteral("供应商")), 2);
}

TEST(PartyWindows, ARenameCarriesTheOpenRowsAndAnOpenRowRefusesTheDelete)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名,性质) values('CDBLD','城东便利店','售价')"));
    s.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称) values('X1','CDBLD','城东便利店')"));
    // One sale and one receivable row carry the customer's current name.
    s.db.exec(QStringLiteral("insert into 销售应收款表(处理单据,客户名称,欠款) values('X1','城东便利店',2775.1)"));
    {
        CustomerForm window(s.db.data());
        clickButton(window, "btnSearch");
        clickGridRows(listOf(window), {0});
        // Clicks into the name box; End moves the cursor to the end, so the typed 总店 is appended,
        // giving 城东便利店总店.
        userClick(box(window, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        typeIntoFocus(QStringLiteral("总店"));
        s.prompts.answers = {true};
        clickButton(window, "btnSave");
        EXPECT_EQ(s.prompts.last(), QStringLiteral("修改成功！"));
    }
    // The rename also rewrites the name in both 销售应收款表 and 销售主.
    EXPECT_EQ(s.db.value(QStringLiteral("select 客户名称 from 销售应收款表")).toString(),
              QStringLiteral("城东便利店总店"));
    EXPECT_EQ(s.db.value(QStringLiteral("select 客户名称 from 销售主")).toString(), QStringLiteral("城东便利店总店"));

    s.db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('QQ','清泉纸品厂')"));
    // An unsettled payable of -9 under the supplier's name; even a negative amount blocks the
    // delete.
    s.db.exec(QStringLiteral("insert into 采购应付款表(处理单据,供应商,还欠进货款) values('CH1','清泉纸品厂',-9)"));
    SupplierForm window(s.db.data());
    clickGridRows(listOf(window), {0});
    s.prompts.answers = {true};
    clickButton(window, "btnDelete");
    // The refusal counts one open row and shows the sum with two decimals: -9.00.
    EXPECT_EQ(s.prompts.last(), QStringLiteral("此供应商还有 1 笔未结清的欠款，合计 -9.00 元，不能删除!"));
    EXPECT_EQ(s.db.count(QStringLiteral("供应商")), 1);
}

TEST(PartyWindows, ANameAnotherPartyOfTheSideCarriesIsRefusedInWords)
{
    const struct {
        const char *name;
        std::function<QDialog *(Tdata &)> open;
        const char *table, *debts;
        // The customer and supplier forms place 联系人 in different boxes, Edit8 and Edit3.
        int contactBox; // the Edit of 联系人
        const char *refusal;
    } cases[] = {
        {"customers", [](Tdata &d) -> QDialog * { return new CustomerForm(d); }, "客户",
         "insert into 销售应收款表(处理单据,客户名称,欠款) values(?,?,5)", 8,
         "客户名称[幸福小区超市]已被编码为 XFXQCS 的客户使用，不能重名!"},
        {"suppliers", [](Tdata &d) -> QDialog * { return new SupplierForm(d); }, "供应商",
         "insert into 采购应付款表(处理单据,供应商,还欠进货款) values(?,?,5)", 3,
         "供应商名称[幸福小区超市]已被编码为 XFXQCS 的供应商使用，不能重名!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const QString table = QString::fromUtf8(c.table);
        // Two parties, HLXGD and XFXQCS; the refusals below concern XFXQCS's name.
        s.db.exec(QStringLiteral("insert into %1(编码,公司名,联系人) values('HLXGD','惠邻鲜果店','何'),"
                                 "('XFXQCS','幸福小区超市','赵')")
                      .arg(table));
        if (table == QStringLiteral("客户")) s.db.exec(QStringLiteral("update 客户 set 性质='批价'"));
        // A debt row for HLXGD's name, with document number ysk1, shows that no refused save
        // rewrites debt names.
        s.db.exec(QString::fromUtf8(c.debts), {QStringLiteral("ysk1"), QStringLiteral("惠邻鲜果店")});
        // Text snapshot of all parties, compared with before after each refused save.
        const auto parties = [&] {
            return rowsText(s.db, QStringLiteral("select 编码,公司名,联系人 from %1 order by 编码").arg(table));
        };
        const QString before = parties();
        std::unique_ptr<QDialog> window(c.open(s.db.data()));
        // Clicks the box, selects all with Ctrl+A, then types, so the text replaces the box
        // content.
        const auto retype = [&](int n, const QString &text) {
            userClick(box(*window, n));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            typeIntoFocus(text);
        };
        // A refusal must show the message, ask no question, change no row, and return focus to the
        // name box Edit2.
        const auto saveRefused = [&] {
            const int questions = s.prompts.questions.size();
            clickButton(*window, "btnSave");
            EXPECT_EQ(s.prompts.last(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(s.prompts.questions.size(), questions); // refused before anything is asked
            EXPECT_EQ(parties(), before);
            EXPECT_EQ(QApplication::focusWidget(), box(*window, 2));
        };

        // a rename of HLXGD onto XFXQCS's name
        clickButton(*window, "btnSearch");
        DataGrid *list = listOf(*window);
        // Selects the HLXGD row whichever position the list gives it.
        clickGridRows(list, {list->value(0, QStringLiteral("编码")) == QStringLiteral("HLXGD") ? 0 : 1});
        retype(2, QStringLiteral("幸福小区超市"));
        saveRefused();

        // its own name kept, another box changed: saved
        retype(2, QStringLiteral("惠邻鲜果店"));
        retype(c.contactBox, QStringLiteral("何小红"));
        s.prompts.answers = {true};
        clickButton(*window, "btnSave");
        EXPECT_EQ(s.prompts.last(), QStringLiteral("修改成功！"));
        EXPECT_EQ(s.db.count(table, QStringLiteral("编码='HLXGD' and 公司名='惠邻鲜果店' and 联系人='何小红'")), 1);

        // a new party with the taken name
        s.db.exec(QStringLiteral("update %1 set 联系人='何' where 编码='HLXGD'").arg(table));
        clickButton(*window, "btnNew");
        retype(1, QStringLiteral("XFCS"));
        retype(2, QStringLiteral("幸福小区超市"));
        // Only the customer form has ComboBox1; choosing 售价 fills that required box, so the
        // refusal can only come from the name. For suppliers findChild returns null and this is
        // skipped.
        if (auto *kinds = window->findChild<QComboBox *>(QStringLiteral("ComboBox1")))
            chooseListItem(kinds, QStringLiteral("售价"));
        saveRefused();
        // Only one of the two debt tables holds a row in each case, and its name is still the
        // original 惠邻鲜果店.
        EXPECT_EQ(
            s.db.value(QStringLiteral("select 客户名称 from 销售应收款表 union all select 供应商 from 采购应付款表"))
                .toString(),
            QStringLiteral("惠邻鲜果店"));
    }
}

TEST(PartyWindows, SupplierAndSalesmanSavesKeepTheBoxes)
{
    const struct {
        const char *name;
        std::function<QDialog *(Tdata &)> open;
        const char *insert;
        bool keptAfterInsert;
    } cases[] = {
        {"supplier", [](Tdata &d) -> QDialog * { return new SupplierForm(d); },
         "insert into 供应商(编码,公司名,联系人) values('XY','新源食品','陈')", false},
        {"salesman", [](Tdata &d) -> QDialog * { return new SalesmanForm(d); },
         "insert into 业务员(客服代号,业务员姓名) values('XY','王晓明')", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.db.exec(QString::fromUtf8(c.insert));
        std::unique_ptr<QDialog> window(c.open(s.db.data()));
        clickButton(*window, "btnSearch");
        listOf(*window)->selectRow(0);
        // Edit3 is changed on the selected row, making the save an update.
        box(*window, 3)->setText(QStringLiteral("改过"));
        clickButton(*window, "btnSave");
        EXPECT_EQ(s.prompts.last(), QStringLiteral("修改成功！"));
        // After an update, both forms reload the list but keep the boxes as typed.
        EXPECT_EQ(box(*window, 1)->text(), QStringLiteral("XY")); // the list reloads, the boxes stay
        EXPECT_EQ(box(*window, 3)->text(), QStringLiteral("改过"));

        clickButton(*window, "btnNew");
        box(*window, 1)->setText(QStringLiteral("NEW"));
        box(*window, 2)->setText(QStringLiteral("新来的"));
        clickButton(*window, "btnSave");
        EXPECT_EQ(s.prompts.last(), QStringLiteral("保存成功！"));
        // After an insert, the supplier form clears the boxes, while the salesman form keeps them.
        EXPECT_EQ(box(*window, 1)->text().isEmpty(), !c.keptAfterInsert);
    }
}

TEST(LocationWindow, CreatesAndDeletesALocationWithItsTable)
{
    Session s;
    s.db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    LocationForm window(s.db.data());
    clickButton(window, "btnNew");
    box(window, 1)->setText(QStringLiteral("03"));
    box(window, 2)->setText(QStringLiteral("三号仓库"));
    // SpeedButton5 is this form's save button.
    clickButton(window, "SpeedButton5");
    EXPECT_EQ(s.prompts.questions.last(), QStringLiteral("是否保存此货位信息？"));
    // Saving a location also creates a table named after it; here it holds one row.
    EXPECT_EQ(s.db.count(QStringLiteral("三号仓库")), 1);
    ASSERT_EQ(listOf(window)->rowCount(), 1);

    box(window, 1)->setText(QStringLiteral("04"));
    box(window, 2)->setText(QStringLiteral("库存"));
    // The name 库存 is refused with the message below, and 货位 still holds one row.
    clickButton(window, "SpeedButton5");
    EXPECT_TRUE(
        s.prompts.last().startsWith(QStringLiteral("保存失败！系统不允许你用此货位名称,请用其它的货位名称试试。")));
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);

    listOf(window)->selectRow(0);
    // With CheckBox1 unchecked, the delete below asks no question before removing the location.
    window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(false);
    const int questions = s.prompts.questions.size();
    clickButton(window, "SpeedButton6");
    EXPECT_EQ(s.prompts.questions.size(), questions); // not asked
    EXPECT_EQ(s.prompts.last(), QStringLiteral("删除成功！"));
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 0);
    // The location's own table is dropped together with its 货位 row.
    EXPECT_EQ(int(s.db.hasTable(QStringLiteral("三号仓库"))), 0);
}

TEST(LocationWindow, TheBoxesStayEmptyUntilARowIsClicked)
{
    Session s;
    s.db.addLocation(QStringLiteral("一号仓库"));
    s.db.exec(QStringLiteral("update 货位 set 货位编码='01',管理人员='张三'"));
    LocationForm window(s.db.data());
    // Shown and activated, so the window gives focus to its list as in real use.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(listOf(window)->rowCount(), 1);
    // the opened window gives the list the focus (the boxes are disabled): no row is clicked yet
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(box(window, n)->text().isEmpty()) << n;
    QTableView *view = listOf(window)->view();
    // A real mouse click on row 0, column 1, through the viewport is what fills the boxes.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    EXPECT_EQ(box(window, 2)->text(), QStringLiteral("一号仓库"));
    EXPECT_EQ(box(window, 4)->text(), QStringLiteral("张三"));
}

TEST(SalesmanWindow, SearchNewAndDelete)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 业务员(客服代号,业务员姓名) values('WXM','王晓明'),('ZL','赵丽')"));
    SalesmanForm window(s.db.data());
    // Before 查询, the boxes are disabled and typing into them does not filter.
    box(window, 2)->setText(QStringLiteral("赵")); // disabled boxes do not filter
    EXPECT_EQ(listOf(window)->rowCount(), 2);
    clickButton(window, "btnSearch");
    box(window, 2)->setText(QStringLiteral("赵"));
    EXPECT_EQ(listOf(window)->rowCount(), 1);

    clickButton(window, "btnNew");
    box(window, 1)->setText(QStringLiteral("LQ"));
    box(window, 2)->setText(QStringLiteral("李强"));
    box(window, 5)->setText(QStringLiteral("新人"));
    emit box(window, 5)->returnPressed(); // Enter in 备注 saves
    EXPECT_EQ(s.prompts.last(), QStringLiteral("保存成功！"));
    ASSERT_EQ(listOf(window)->rowCount(), 3);

    listOf(window)->selectRow(0); // sorted by code: LQ first
    clickButton(window, "btnDelete");
    EXPECT_EQ(s.prompts.questions.last(), QStringLiteral("是否删除当前业务员？"));
    EXPECT_EQ(s.db.count(QStringLiteral("业务员"), QStringLiteral("客服代号='LQ'")), 0);
    // Two 日志 rows: one from saving LQ, one from deleting it.
    EXPECT_EQ(s.db.count(QStringLiteral("日志")), 2);
}

TEST(PartyWindows, TheSettlementDayColumnIsWideEnoughForItsValueAndTitle)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名,结账方式,结账日) values('K1','城东店','月结','每月25日')"));
    CustomerForm customers(s.db.data());
    // A realistic window size, so column widths are laid out as on screen.
    customers.resize(1280, 760);
    customers.show();
    DataGrid *list = listOf(customers);
    const int day = list->columnOf(QStringLiteral("结账日"));
    ASSERT_GE(day, 0);
    const QFontMetrics metrics(list->view()->font());
    // The 结账日 column must fit both the value 每月25日 in the list font and the title in the header
    // font.
    EXPECT_GE(list->view()->columnWidth(day), metrics.horizontalAdvance(QStringLiteral("每月25日")));
    EXPECT_GE(list->view()->columnWidth(day),
              list->view()->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("结账日")));
    keepPicture(&customers, QStringLiteral("CustomerForm"));
}

TEST(PartyWindowRegistry, RegistersTheMainWindowEntries)
{
    registerMasterdataPartyWindows();
    // Every one of the four class names must be registered after registerMasterdataPartyWindows.
    for (const char *name : {"Tfrm_khzl", "Tfrm_prvice", "Tfrm_hwxx_info", "Tfrm_ywy_info"})
        EXPECT_TRUE(hasRegisteredWindow(QString::fromLatin1(name))) << name;
}

TEST(CustomerWindow, SortOrdersTheListAndDeleteRemovesAnUnsoldCustomerWithItsPrices)
{
    Session s;
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名,结账日) values('A','甲店','05'),('B','乙店','20')"));
    s.db.exec(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价) values('P1','A',2)"));
    CustomerForm window(s.db.data());
    // whenOpen runs the handler on the next CustomerDeleteSortDialog; here btnSort opens it, the
    // handler picks 结账日 descending, and BitBtn3 confirms the sort.
    whenOpen<CustomerDeleteSortDialog>([](CustomerDeleteSortDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("结账日"));
        d.findChild<QComboBox *>(QStringLiteral("ComboBox2"))->setCurrentText(QStringLiteral("降序"));
        clickButton(d, "BitBtn3");
    });
    clickButton(window, "btnSort");
    ASSERT_EQ(listOf(window)->rowCount(), 2);
    // Descending by 结账日, B (20) comes before A (05).
    EXPECT_EQ(listOf(window)->value(0, QStringLiteral("编码")).toString(), QStringLiteral("B"));

    // After the sort, row 1 is A, 甲店.
    listOf(window)->selectRow(1); // 甲店
    // The delete dialog shows the selected name in Edit1; both boxes are checked, so the customer
    // and its prices go, and BitBtn1 confirms.
    whenOpen<CustomerDeleteSortDialog>([](CustomerDeleteSortDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QStringLiteral("甲店"));
        d.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        d.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
        clickButton(d, "BitBtn1");
    });
    clickButton(window, "btnDelete");
    EXPECT_EQ(s.prompts.questions.last(), QStringLiteral("确定删除此客户？"));
    // The delete question defaults to no, so Enter keeps the customer.
    EXPECT_EQ(s.prompts.questionsDefaultNo, QStringList{QStringLiteral("确定删除此客户？")})
        << "Enter keeps the customer";
    EXPECT_EQ(s.prompts.last(), QStringLiteral("删除成功！"));
    EXPECT_EQ(s.db.count(QStringLiteral("客户")), 1);
    // A's 客户售价 row is removed with it.
    EXPECT_EQ(s.db.count(QStringLiteral("客户售价")), 0);
    EXPECT_EQ(listOf(window)->rowCount(), 1);
    // The deleted customer no longer stands in the boxes, which are back to browsing.
    EXPECT_TRUE(box(window, 2)->text().isEmpty());
    EXPECT_FALSE(box(window, 2)->isEnabled());

    // B now has a sale, so its delete is refused before the dialog opens; no whenOpen handler is
    // queued.
    s.db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称) values('X1','B','乙店')"));
    listOf(window)->selectRow(0);
    clickButton(window, "btnDelete"); // refused before the dialog opens
    EXPECT_EQ(s.prompts.last(), QStringLiteral("已经销售过商品给此顾客，资料不能删除！"));
    EXPECT_EQ(s.db.count(QStringLiteral("客户")), 1);
}

TEST(CustomerWindow, PriceTypeListIsHinted)
{
    Session s;
    CustomerForm window(s.db.data());
    auto *kinds = window.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->toolTip(), QStringLiteral("销售开单时,默认对应的商品价格"));
}

TEST(CustomerWindow, TheQuestionMarkStandsBesideThePriceTypeListAndExplainsIt)
{
    Session s;
    CustomerForm window(s.db.data());
    window.resize(1280, 760);
    window.show();
    auto *kinds = window.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *explain = window.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(explain, nullptr);
    // Both rectangles are mapped to window coordinates so they can be compared.
    const QRect list(kinds->mapTo(&window, QPoint(0, 0)), kinds->size());
    const QRect mark(explain->mapTo(&window, QPoint(0, 0)), explain->size());
    // The mark must stand right of the list, at most 20 px away, with centres no more than 3 px
    // apart vertically.
    EXPECT_GE(mark.left(), list.right());
    EXPECT_LE(mark.left() - list.right(), 20);
    EXPECT_NEAR(mark.center().y(), list.center().y(), 3);
    clickButton(window, "SpeedButton1");
    EXPECT_TRUE(s.prompts.last().startsWith(QStringLiteral("什么叫：授予客户商品销售价格")))
        << s.prompts.last().toStdString();
}

TEST(CustomerWindow, DeleteDialogShowsTheWholeNameInAReadOnlyBox)
{
    TestDatabase db;
    const QString name = QStringLiteral("杭州市西湖区文三路惠邻百货连锁有限公司第十二分店");
    CustomerDeleteSortDialog dialog(db.data(), CustomerDeleteSortDialog::Panel::Delete, QStringLiteral("HL12"), name);
    dialog.show();
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    // The read-only box is painted with the window colour instead of the edit colour.
    EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
    // The box must be wider than the full name in its own font.
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(name));
}

TEST(PartyPrintout, CustomerAndSupplierListsPreviewTheLastSearch)
{
    // The templates as shipped in the repository (the build copies them into the program folder).
    const QString savedFolder = ProgramFolder();
    // Points the program folder at the source tree's templates; the saved folder is put back at
    // the end.
    setProgramFolder(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/"));
    Session s;
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名) values('A','甲店'),('B','乙店')"));
    s.db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('S','新源食品')"));
    CustomerForm customers(s.db.data());
    clickButton(customers, "btnPrint");
    // Without 客户资料打印, printing shows the no-right message.
    EXPECT_EQ(s.prompts.last(), QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    s.db.exec(QStringLiteral("update 权限密码 set 客户资料打印='1'"));
    clickButton(customers, "btnSearch");
    // The preview follows this last search, which lists only 乙店.
    box(customers, 2)->setText(QStringLiteral("乙"));
    const int shown = s.prompts.shown.size();
    clickButton(customers, "btnPrint");
    auto *preview = customers.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr) << s.prompts.last().toStdString();
    // No message is shown when the preview opens.
    EXPECT_EQ(s.prompts.shown.size(), shown);
    EXPECT_EQ(s.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='打印客户资料'")), 1);
    // The customer preview offers page setup; the supplier preview below does not.
    EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(PreviewPageSetup::Offered));

    // the supplier list's preview offers zoom, print and close only
    SupplierForm suppliers(s.db.data());
    clickButton(suppliers, "btnPrint");
    auto *supplierPreview = suppliers.findChild<ReportPreview *>();
    ASSERT_NE(supplierPreview, nullptr) << s.prompts.last().toStdString();
    EXPECT_EQ(shownPreviewButtons(*supplierPreview), expectedPreviewButtons(PreviewPageSetup::NotOffered));
    setProgramFolder(savedFolder);
}

TEST(PartyExport, TheSupplierListExportsAfterTheRight)
{
    Session s;
    ScriptedFileDialogs files;
    QTemporaryDir dir;
    // Grants the export right the supplier list checks before exporting.
    s.db.exec(QStringLiteral("update 权限密码 set 导出数据到excel='1'"));
    s.db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('S','新源食品')"));
    SupplierForm suppliers(s.db.data());
    // The scripted file dialog returns a path without an extension; the file is expected with .xls
    // appended.
    files.answers = {dir.filePath(QStringLiteral("供应商"))};
    clickButton(suppliers, "btnExport");
    ASSERT_FALSE(files.proposed.isEmpty());
    // The proposed file name contains 供商信息.
    EXPECT_TRUE(files.proposed.first().contains(QStringLiteral("供商信息")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("供应商.xls"))));
    EXPECT_EQ(s.prompts.last(), QStringLiteral("导出成功"));
}
