/*
 * Exercises each master-data picker through one call per kind and checks the value it hands back.
 * Each case pairs the call that opens a picker with the clicks a user would make in that dialog.
 * Widgets are found by object name through small helpers, and rows are picked by their place in
 * the grid. The fixture seeds one location, two products, and one customer, supplier and salesman
 * each. Every case then runs against those rows, and an empty result stands for nothing chosen.
 */
#include "masterdata/windows/Pickers.h"
#include "masterdata/windows/CategoryTreeWidget.h"

#include "MasterdataFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace masterdata;

namespace {

// Looks a child widget up by its object name and returns null when there is none; unlike the
// editor tests' helper, it records no failure of its own.
template <typename T> T *child(QDialog &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

// Selects source rows of a grid (with Ctrl after the first), as the user clicks them.
void clickRows(QDialog &w, const char *grid, const QList<int> &rows)
{
    clickGridRows(child<DataGrid>(w, grid), rows);
}

// Scans the grid top-down and returns the first row whose column text equals value, or -1 when no
// row matches, so a case can click CD's row wherever the grid has put it.
int rowOf(QDialog &w, const char *grid, const QString &column, const QString &value)
{
    DataGrid *g = child<DataGrid>(w, grid);
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, column).toString() == value) return r;
    return -1;
}

} // namespace

// Seeds the rows the cases expect back: location 01 一号仓库, two products that share the unit 瓶*24
// and the price 2.5, and one customer, supplier and salesman each.
class Pickers : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        db.addLocation(QStringLiteral("一号仓库"));
        db.exec(QStringLiteral("update 货位 set 货位编码='01'"));
        db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
        db.addProduct(QStringLiteral("B3S2"), QStringLiteral("雪碧"));
        db.exec(QStringLiteral("update 商品 set 单位='瓶*24', 售价=2.5"));
        db.exec(QStringLiteral("insert into 客户(编码,公司名,性质,电话一) values('CD','城东店','批价','东路1号')"));
        db.exec(
            QStringLiteral("insert into 供应商(编码,公司名,电话一,联系人) values('FS','丰收粮油','粮油市场','刘')"));
        db.exec(
            QStringLiteral("insert into 业务员(客服代号,业务员姓名,电话,所属片区) values('Y1','王明','5551','城东')"));
    }
    ScriptedPrompts prompts;
};

// One case per picker kind: what the user does in the picker, and the choice the one call hands back ("" for
// nothing), written as "code|name" (products: one entry a line).
TEST_F(Pickers, EachPickerReturnsItsChoiceFromOneCall)
{
    // Both lambdas turn an empty optional into an empty QString, so a picker that hands back
    // nothing compares equal to a case's expected "".
    const auto party = [](const std::optional<PartyChoice> &c) { return c ? c->code + '|' + c->name : QString(); };
    const auto named = [](const std::optional<NameChoice> &c) { return c ? c->code + '|' + c->name : QString(); };
    // Each case holds a trace name, the picker call returning its choice as text, the steps run on
    // the open dialog, and the text expected back.
    const struct {
        const char *name;
        std::function<QString(Tdata &)> pick;
        std::function<void(QDialog &)> user;
        QString expected;
    } cases[] = {
        {"customer, chosen", [&](Tdata &d) { return party(pickCustomer(d, PartyWants::CodeAndName)); },
         [](QDialog &w) {
             clickRows(w, "DBGrid1", {rowOf(w, "DBGrid1", QStringLiteral("编码"), QStringLiteral("CD"))});
             clickButton(w, "btnChoose");
         },
         QStringLiteral("CD|城东店")},
        {"customer, closed", [&](Tdata &d) { return party(pickCustomer(d, PartyWants::Name)); },
         [](QDialog &w) { clickButton(w, "btnClose"); }, QString()},
        {"supplier, searched and chosen", [&](Tdata &d) { return party(pickSupplier(d, PartyWants::CodeAndName)); },
         [](QDialog &w) {
             // Only one supplier is seeded, so after the search for its contact 刘, row 0 of the
             // grid is FS.
             child<QLineEdit>(w, "Edit4")->setText(QStringLiteral("刘"));
             clickRows(w, "DBGrid1", {0});
             clickButton(w, "btnChoose");
         },
         QStringLiteral("FS|丰收粮油")},
        {"products, two selected",
         [&](Tdata &d) {
             QStringList entries;
             for (const ProductChoice &c : pickProducts(d, QStringLiteral("一号仓库")))
                 entries << c.code + '|' + c.name + '|' + c.unit + '|' + c.location + '|' + c.price;
             return entries.join('\n');
         },
         [](QDialog &w) {
             clickRows(w, "DBGridEh1", {0, 1});
             clickButton(w, "SpeedButton1");
         },
         QStringLiteral("B3S1|可乐|瓶|一号仓库|2.5\nB3S2|雪碧|瓶|一号仓库|2.5")},
        {"products, none selected", [&](Tdata &d) { return QString::number(pickProducts(d, QString()).size()); },
         [](QDialog &w) { clickButton(w, "SpeedButton1"); }, QStringLiteral("0")},
        {"category",
         [&](Tdata &d) {
             const auto c = pickCategory(d);
             return c ? c->code + '|' + c->name : QString();
         },
         [](QDialog &w) {
             auto *tree = child<CategoryTreeWidget>(w, "TreeView1");
             // The tree is expanded and scrolled first, so that the item found by code B3 has an
             // on-screen rect for the mouse click to land on.
             tree->expandEverything();
             QTreeWidgetItem *item = tree->findCode(QStringLiteral("B3"));
             tree->scrollToItem(item);
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
             clickButton(w, "BitBtn1");
         },
         QStringLiteral("B3|饮料")},
        {"category, cancelled", [&](Tdata &d) { return pickCategory(d) ? QStringLiteral("chosen") : QString(); },
         [](QDialog &w) { clickButton(w, "BitBtn2"); }, QString()},
        {"location", [&](Tdata &d) { return named(pickLocation(d)); },
         [](QDialog &w) {
             clickRows(w, "DBGrid1", {0});
             clickButton(w, "btnChoose");
         },
         QStringLiteral("01|一号仓库")},
        {"salesman", [&](Tdata &d) { return named(pickSalesman(d)); },
         [](QDialog &w) {
             clickRows(w, "DBGrid1", {0});
             clickButton(w, "btnChoose");
         },
         QStringLiteral("Y1|王明")},
        {"salesman, nothing chosen yet", [&](Tdata &d) { return named(pickSalesman(d)); },
         [](QDialog &w) { clickButton(w, "btnChoose"); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The user's steps go to whenOpen before pick runs, because pick itself opens the picker
        // and returns the choice; SCOPED_TRACE names the failing case.
        whenOpen(c.user);
        EXPECT_EQ(c.pick(db.data()), c.expected);
    }
}
