/*
 * Tests of the lending form and its lookup, driven by simulated clicks and typing against the
 * fixture's database, checking the stored rows and the prompts shown. SetUp grants the lending
 * right and adds two borrowers. `lend` creates and saves a one-line loan of S1 and returns its
 * number, so tests can build loans quickly. The first test lends, switches the kind to 归还,
 * approves, and checks stock and the head choices carried into the next document. The others open
 * the form through the window registry and check the lookup's sorting, column titles and hand-over
 * of a document.
 */
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/LendingForm.h"
#include "sales/windows/LendingLookup.h"
#include "sales/windows/SalesWindows.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/WindowRegistry.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The lending window on the customer windows' shop: borrowers J01 赵大 and K09 钱三, S1 sold at 4; the operator
// may also lend.
class LendingWindow : public CustomerWindowFixture {
  protected:
    // The base SetUp runs first because it builds the database the two statements below change.
    void SetUp() override
    {
        CustomerWindowFixture::SetUp();
        // The right is granted here, before any test constructs its form.
        db.exec("update 权限密码 set 借还货管理='1' where 工号='001'");
        // The codes and names sort in opposite orders: J01 comes first by code, while the lookup
        // test expects K09 first by 借货人名.
        db.exec("insert into 借货人表(编码,联系人,电话,住址) values('J01','赵大','138','城东'),"
                "('K09','钱三','139','城西')");
    }
    // A new loan of S1 to the borrower found by `name`, saved; its number.
    QString lend(sales::LendingForm &window, const QString &name, double quantity)
    {
        clickButton(window, "TBO5B");
        // Enter in Edit3 looks up the borrower; `lend` passes codes such as J01 here, while the
        // first test passes the name part 赵.
        userClick(window.findChild<QLineEdit *>("Edit3"));
        typeIntoFocus(name + "\n");
        G *grid = window.lineGrid();
        clickCell(grid, 0, G::Code);
        typeIntoFocus("S1\n");
        clickCell(grid, 0, G::Quantity);
        typeIntoFocus(QString::number(quantity) + "\n");
        clickButton(window, "SBO1BC");
        // A failed save leaves the form editing, and the last prompt says why.
        EXPECT_FALSE(window.isEditing()) << prompts.last().toStdString();
        return window.currentNumber();
    }
};

TEST_F(LendingWindow, ALoanIsLentThenReturnedAndApproved)
{
    sales::LendingForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    EXPECT_EQ(window.findChild<QPushButton *>("BitBtn1"), nullptr); // no customer picker beside the borrower
    userClick(window.findChild<QLineEdit *>("Edit3"));
    typeIntoFocus("赵\n");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit4")->text(), "J01");
    // The prompt comes from picking a borrower with no open loans.
    EXPECT_EQ(prompts.last(), "此人没有欠货!");
    auto *kindBox = window.findChild<QComboBox *>("ComboBox2");
    chooseListItem(kindBox, "借出");
    chooseListItem(window.findChild<QComboBox *>("ComboBox5"), "三天内");
    chooseListItem(window.findChild<QComboBox *>("ComboBox6"), "其它");
    G *grid = window.lineGrid();
    clickCell(grid, 0, G::Code);
    typeIntoFocus("S1\n");
    EXPECT_EQ(grid->cell(0, G::Price), "4.00"); // the product's 售价, not the customer K01's 价格六
    EXPECT_EQ(grid->cell(0, G::Location), "一号仓库");
    clickCell(grid, 0, G::Quantity);
    typeIntoFocus("3\n");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();

    // still lent: refused before anything is asked
    prompts.questions.clear();
    // Approval is refused while the kind is still 借出.
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.last(), "如果你要审核单据请你先将管理性质设为：归还!");
    EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(' ').toStdString();
    EXPECT_EQ(head("归还主", number, "审核标志"), "0");

    // TBO18C reopens the saved loan for change, and the saved kind becomes 归还.
    clickButton(window, "TBO18C");
    chooseListItem(kindBox, "归还");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    grab(window, "LendingForm");
    // A queued `true` answers the confirmation question, so the approval goes ahead.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.questions.contains("单据审核后将不能修改数据,您确实要审核单据吗？？"));
    EXPECT_EQ(db.count("归还主", "单号=? and 审核标志=1 and 帐户='归还' and 备注='三天内' and 摘要='其它'", {number}),
              1);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 一号仓库 where 编码='S1'").toDouble(), 20);
    EXPECT_EQ(db.count("库存3"), 0);

    // the next loan starts with the kind, the promised period and the remark of the one shown
    clickButton(window, "TBO5B");
    EXPECT_EQ(kindBox->currentText(), "归还");
    EXPECT_EQ(window.findChild<QComboBox *>("ComboBox5")->currentText(), "三天内");
    EXPECT_EQ(window.findChild<QComboBox *>("ComboBox6")->currentText(), "其它");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit1")->text(), "");
}

// `whenOpen` inspects the dialog while it is open; `opened` becomes true only for the expected
// object name.
TEST_F(LendingWindow, TheMenuOpensItModalWithoutTouchingTheOrderWindowsFlag)
{
    registerSalesWindows();
    bool opened = false;
    whenOpen([&](QDialog &dialog) {
        opened = dialog.objectName() == "frm_spjcgh_new";
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.findChild<QToolButton *>("TBO7B")->toolTip(), "借货人查询");
        EXPECT_EQ(dialog.findChild<QToolButton *>("Label33"), nullptr); // no design entry
    });
    ASSERT_TRUE(openRegisteredWindow("Tfrm_spjcgh_new", nullptr, db.data()));
    EXPECT_TRUE(opened);
    // Opening this window leaves the main window's CustomerOrderFormOpen flag at "0".
    EXPECT_EQ(mainWindowFlags().CustomerOrderFormOpen, "0");
}

TEST_F(LendingWindow, TheLookupSortsByBorrowerAndHandsADocumentOverWithoutChangingIt)
{
    sales::LendingForm window(db.data(), engine);
    const QString zhao = lend(window, "J01", 1);
    // Advancing the fixture clock means the two loans are not saved at the same instant.
    clock.advance(1);
    const QString qian = lend(window, "K09", 2);
    db.exec("update 归还主 set 日期='2026-05-10' where 单号=?", {zhao}); // dated before 钱三's
    // There is no where clause, so both heads get the same 备注 and 摘要.
    db.exec("update 归还主 set 备注='一周内', 摘要='已经损坏'");

    sales::LendingLookup lookup(db.data(), engine, &window);
    // nothing listed yet: the toggle says there is nothing to hand over
    userClick(lookup.findChild<QLineEdit *>("Edit1"));
    // A number that matches nothing empties the list before BitBtn4 is tried.
    typeIntoFocus("无此单号");
    clickButton(lookup, "BitBtn1");
    clickButton(lookup, "BitBtn4");
    EXPECT_EQ(prompts.last(), "当前无单据可修改或审核");
    userClick(lookup.findChild<QLineEdit *>("Edit1"));
    // Ctrl+A then Delete clears the number filter, so both loans are listed by the searches below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    auto *sort = lookup.findChild<QComboBox *>("ComboBox1");
    auto *heads = lookup.findChild<DataGrid *>("DBGrid1");
    struct Case {
        const char *sortItem;
        QStringList order;
    };
    // An empty sort item orders like 借货人名. 日期 puts J01's loan first because its date was moved
    // earlier. 单号 puts it first because it was lent first.
    for (const Case &c : {Case{"", {qian, zhao}}, Case{"借货人名", {qian, zhao}}, Case{"借货人编码", {zhao, qian}},
                          Case{"日期", {zhao, qian}}, Case{"单号", {zhao, qian}}}) {
        SCOPED_TRACE(c.sortItem);
        chooseListItem(sort, QString::fromUtf8(c.sortItem));
        ASSERT_GE(sort->currentIndex(), 0);
        clickButton(lookup, "BitBtn1");
        ASSERT_EQ(heads->rowCount(), 2);
        QStringList shown;
        for (int row = 0; row < heads->rowCount(); ++row) {
            // Clicking a row makes it current, and `currentNumber` reads that row's 单号.
            clickGridRows(heads, {row});
            shown << lookup.currentNumber();
        }
        EXPECT_EQ(shown, c.order);
    }
    // the borrower's titles, kept over every reload; 摘要 shows as 备注 and 备注 as 归还日期
    const QStringList titles = heads->columnTitles();
    for (const char *title : {"借货人编码", "借货人名", "管理性质", "归还日期"})
        EXPECT_EQ(titles.count(QString::fromUtf8(title)), 1) << title;
    ASSERT_EQ(titles.count("备注"), 1);
    const QAbstractItemModel *shownRows = heads->view()->model();
    // Row 0 is J01's loan, since the last sort was by 单号.
    EXPECT_EQ(shownRows->index(0, titles.indexOf("归还日期")).data().toString(), "一周内");
    EXPECT_EQ(shownRows->index(0, titles.indexOf("备注")).data().toString(), "已经损坏");
    for (const char *field : {"客户编码", "客户名称", "帐户", "摘要"})
        EXPECT_FALSE(titles.contains(QString::fromUtf8(field))) << field;
    clickGridRows(heads, {0}); // by 单号
    ASSERT_EQ(lookup.currentNumber(), zhao);
    const QStringList lineTitles = lookup.findChild<DataGrid *>("DBGrid2")->columnTitles();
    EXPECT_TRUE(lineTitles.contains("折扣"));
    EXPECT_FALSE(lineTitles.contains("进率"));
    EXPECT_EQ(lineTitles.indexOf("出货仓库") + 1, lineTitles.indexOf("备注")); // the line's remark last
    // BitBtn5 hands the current document to the lending form.
    clickButton(lookup, "BitBtn5");
    EXPECT_EQ(window.currentNumber(), zhao);
    EXPECT_FALSE(window.isEditing()); // the lending window's own 修改 starts a change
    EXPECT_TRUE(window.findChild<QToolButton *>("TBO18C")->isEnabled());
}
