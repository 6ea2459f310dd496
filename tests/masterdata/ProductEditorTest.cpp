/*
 * Drives the product editor, the product list and the supplier picker through their widgets by
 * object name, then checks the stored 商品 row and the prompts shown. The fixture seeds one
 * warehouse, two suppliers and the product B3S1, which every change case reopens. Each test builds
 * its editor with openNew or openChange before show, then types, clicks or chooses by keys as a
 * user would. Saving is SpeedButton5. The prompts recorded by ScriptedPrompts tell whether a save
 * was refused and in which words.
 */
#include "masterdata/windows/ProductEditorForm.h"
#include "masterdata/windows/ProductListForm.h"
#include "masterdata/windows/SupplierPicker.h"

#include "MasterdataFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace masterdata;

namespace {

// Unlike a plain findChild, a missing widget also records a test failure naming it, so a renamed
// widget is reported by name before it is used as null.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A unit or category chosen by typing into its box, as a user picks one from the keyboard.
void chooseByKey(QWidget &editor, const char *combo, const QString &text)
{
    // The box gets the focus and the text is typed as keys, so the combo's own keyboard search
    // picks the entry; the check only asks that the chosen text starts with what was typed.
    auto *box = child<QComboBox>(editor, combo);
    box->setFocus();
    typeIntoFocus(text);
    EXPECT_TRUE(box->currentText().startsWith(text)) << combo;
}

} // namespace

class ProductEditor : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        // B3S1 is stored with category B3, shorthand KL, unit 瓶*1 and price 3.5, and 1899-12-30 as
        // its production date, the value the date test shows as an empty box.
        MasterdataFixture::SetUp();
        db.addLocation(QStringLiteral("一号仓库"));
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('G1','甲商行'),('G2','乙商行')"));
        db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"), 2.5, QStringLiteral("1瓶"), QStringLiteral("瓶"));
        db.exec(QStringLiteral("update 商品 set 类别='B3',条码='KL',单位='瓶*1',大包装='瓶',售价=3.5,"
                               "生产日期='1899-12-30' where 编码='B3S1'"));
    }
    // Opens the product for a change, saves it with Yes, and returns the stored column.
    QVariant saveUntouched(const QString &column)
    {
        ProductEditorForm editor(db.data());
        EXPECT_TRUE(editor.openChange(QStringLiteral("B3S1")));
        editor.show();
        clickButton(editor, "SpeedButton5");
        // column is pasted into the SQL as it stands, so callers may pass an expression such as
        // 供应商||'/'||公司名 to read two columns at once.
        return db.value(QStringLiteral("select %1 from 商品 where 编码='B3S1'").arg(column));
    }
    ScriptedPrompts prompts;
};

TEST_F(ProductEditor, PurchasePriceBoxFollowsTheRightInBothModes)
{
    const struct {
        const char *operatorNumber;
        bool newProduct;
        bool shown;
    } cases[] = {{"001", true, true}, {"001", false, true}, {"002", true, false}, {"002", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.operatorNumber) + (c.newProduct ? " new" : " change"));
        loginAs(QString::fromLatin1(c.operatorNumber));
        ProductEditorForm editor(db.data());
        // the mode is set before the editor is shown, as the product list does
        if (c.newProduct)
            editor.openNew();
        else
            ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
        editor.show();
        EXPECT_EQ(child<QLineEdit>(editor, "Edit5")->isVisible(), c.shown);
    }

    loginAs(QStringLiteral("001"));
    ProductEditorForm editor(db.data());
    editor.openNew();
    editor.show();
    auto *category = child<QComboBox>(editor, "ComboBox1");
    category->setCurrentIndex(category->findData(QStringLiteral("B3")));
    // Setting the index alone does not emit activated, so the signal is sent by hand to start the
    // entry the way a user's choice would.
    emit category->activated(category->currentIndex()); // the category chosen starts the entry
    child<QLineEdit>(editor, "Edit3")->setText(QStringLiteral("雪碧"));
    child<QLineEdit>(editor, "Edit2")->setText(QStringLiteral("XB"));
    child<QComboBox>(editor, "ComboBox2")->setCurrentText(QStringLiteral("瓶"));
    // Edit5 is the 进价 box, so the 1.8 typed here is what the query below reads back from 进价.
    child<QLineEdit>(editor, "Edit5")->setText(QStringLiteral("1.8"));
    clickButton(editor, "SpeedButton5");
    ASSERT_TRUE(prompts.saw(QStringLiteral("增加新商品成功！"))) << prompts.last().toStdString();
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 进价 from 商品 where 品名='雪碧'")).toDouble(), 1.8);
}

TEST_F(ProductEditor, SavingUntouchedKeepsTheStoredSupplier)
{
    const struct {
        const char *code;
        const char *name;
    } cases[] = {{"", "老王商行"}, {"G9", "已不在供应商表"}, {"G1", "甲商行"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("update 商品 set 供应商=?,公司名=? where 编码='B3S1'"),
                {QString::fromUtf8(c.code), QString::fromUtf8(c.name)});
        EXPECT_EQ(saveUntouched(QStringLiteral("供应商||'/'||公司名")).toString(),
                  QString::fromUtf8(c.code) + QLatin1Char('/') + QString::fromUtf8(c.name));
    }
}

TEST_F(ProductEditor, ChosenSupplierReplacesCodeAndName)
{
    db.exec(QStringLiteral("update 商品 set 供应商='',公司名='老王商行' where 编码='B3S1'"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    // The supplier name box is read-only, so the only way to change it is the picker.
    EXPECT_TRUE(child<QLineEdit>(editor, "Edit10")->isReadOnly());
    bool picked = false;
    whenOpen<SupplierPicker>([&picked](SupplierPicker &picker) {
        // Suppliers G1 and G2 were inserted in that order, so row 1 is 乙商行, and saving must write
        // both G2 and its name.
        picker.grid()->selectRow(1); // 乙商行
        picker.choose();
        picked = true;
    });
    clickButton(editor, "btnPickSupplier");
    ASSERT_TRUE(picked);
    EXPECT_EQ(child<QLineEdit>(editor, "Edit10")->text(), QStringLiteral("乙商行"));
    clickButton(editor, "SpeedButton5");
    EXPECT_EQ(db.value(QStringLiteral("select 供应商||'/'||公司名 from 商品 where 编码='B3S1'")).toString(),
              QStringLiteral("G2/乙商行"));
}

TEST_F(ProductEditor, ListSearchTakesItsSupplierFromThePicker)
{
    ProductListForm list(db.data());
    list.show();
    // Row 0 is 甲商行; the list puts the chosen supplier's name into its search box Edit4.
    whenOpen<SupplierPicker>([](SupplierPicker &picker) {
        picker.grid()->selectRow(0);
        picker.choose();
    });
    clickButton(list, "btnPickSupplier");
    EXPECT_EQ(child<QLineEdit>(list, "Edit4")->text(), QStringLiteral("甲商行"));
}

TEST_F(ProductEditor, EmptyProductionDateShowsEmptyAndIsKeptAsStored)
{
    const struct {
        const char *stored;
        const char *shown;
        const char *typed; // nullptr: left as shown
        const char *saved;
    } cases[] = {
        {"1899-12-30", "", nullptr, "1899-12-30"},           {"", "", nullptr, ""},
        {"2024-05-01", "2024-05-01", nullptr, "2024-05-01"}, {"2024-05-01", "2024-05-01", "", "1899-12-30"},
        {"1899-12-30", "", "2025-01-02", "2025-01-02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.typed ? c.typed : "untouched"));
        db.exec(QStringLiteral("update 商品 set 生产日期=? where 编码='B3S1'"), {QString::fromLatin1(c.stored)});
        ProductEditorForm editor(db.data());
        ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
        editor.show();
        auto *date = child<QLineEdit>(editor, "Edit12");
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
        if (c.typed) date->setText(QString::fromLatin1(c.typed));
        clickButton(editor, "SpeedButton5");
        EXPECT_EQ(db.value(QStringLiteral("select 生产日期 from 商品 where 编码='B3S1'")).toString(),
                  QString::fromLatin1(c.saved));
    }
}

TEST_F(ProductEditor, PricePageHelpAndPointsHint)
{
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    auto *pages = child<QTabWidget>(editor, "PageControl1");
    child<QLineEdit>(editor, "Edit7")->setText(QStringLiteral("3.8"));
    // Emptying PriceEdit2 before the page opens shows that opening it turns the empty box into 0.
    child<QLineEdit>(editor, "PriceEdit2")->clear();
    clickButton(editor, "btnMorePrices");
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(editor, "editPriceCode")->text(), QStringLiteral("B3S1"));
    // The price page copies the code and the retail price typed into Edit7, and its retail box is
    // read-only, so Edit7 is where the retail price is changed.
    EXPECT_EQ(child<QLineEdit>(editor, "editPriceRetail")->text(), QStringLiteral("3.8"));
    EXPECT_TRUE(child<QLineEdit>(editor, "editPriceRetail")->isReadOnly());
    auto *second = child<QLineEdit>(editor, "PriceEdit2");
    EXPECT_EQ(second->text(), QStringLiteral("0"));
    // 取 消 returns to the first page and keeps what was typed; 确 定 turns empty boxes into 0
    second->setText(QStringLiteral("5"));
    clickButton(editor, "btnPriceCancel");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(second->text(), QStringLiteral("5"));
    pages->setCurrentIndex(1);
    child<QLineEdit>(editor, "PriceEdit3")->clear();
    clickButton(editor, "btnPriceConfirm");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(editor, "PriceEdit3")->text(), QStringLiteral("0"));

    clickButton(editor, "btnHelp");
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("如何正确建立商品资料：\n")));
    // Three line breaks mean the help text is a heading and three more lines.
    EXPECT_EQ(prompts.last().count(QLatin1Char('\n')), 3);
    EXPECT_EQ(child<QLineEdit>(editor, "Edit13")->toolTip(),
              QStringLiteral("比如，填50 则整该单品整单金额达50元可以获取1积分"));
    EXPECT_EQ(child<QLabel>(editor, "labelPoints")->text(),
              QStringLiteral("(整单销售此商品多少钱1积分,若为 0 则按系统默认销售金额来计算)"));
}

TEST_F(ProductEditor, LetterUnitsReopenAsMadeAndATouchedPanelKeepsThem)
{
    // 1箱 = 24kg: the unit list holds "kg", so the product reopens with both units and saves them again
    db.exec(QStringLiteral("insert into 单位(单位名) values('kg')"));
    // 换算数 joins the unit names 箱 and kg, 单位 holds the small unit and its count, and 小包装 the count
    // of small units in one large unit.
    db.exec(QStringLiteral("update 商品 set 柜组='1箱*24kg',换算数='箱kg',单位='kg*24',大包装='箱',小包装=24 "
                           "where 编码='B3S1'"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    ASSERT_TRUE(child<QWidget>(editor, "Panel3")->isVisible());
    EXPECT_EQ(child<QComboBox>(editor, "ComboBox2")->currentText(), QStringLiteral("箱"));
    EXPECT_EQ(child<QComboBox>(editor, "ComboBox3")->currentText(), QStringLiteral("kg"));
    QLineEdit *c1 = child<QLineEdit>(editor, "Edit14");
    EXPECT_EQ(c1->text(), QStringLiteral("24"));
    // Retyping the same count counts as touching the panel; the saved columns must still equal
    // what was stored.
    userClick(c1); // touching the panel: the count typed again
    c1->selectAll();
    typeIntoFocus(QStringLiteral("24"));
    clickButton(editor, "SpeedButton5");
    EXPECT_EQ(db.value(QStringLiteral("select 换算数||'/'||单位||'/'||柜组 from 商品 where 编码='B3S1'")).toString(),
              QStringLiteral("箱kg/kg*24/1箱*24kg"));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 小包装 from 商品 where 编码='B3S1'")).toDouble(), 24);
}

TEST_F(ProductEditor, StockFromAnySourceKeepsTheUnitPanelClosed)
{
    // 48 瓶 put in by a stock adjustment: no document line names the product, its stock does
    db.exec(QStringLiteral("update 库存 set 数量=48 where 编码='B3S1'"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    EXPECT_FALSE(child<QWidget>(editor, "Panel3")->isVisible());
    db.exec(QStringLiteral("update 库存 set 数量=0 where 编码='B3S1'"));
    ProductEditorForm free(db.data());
    ASSERT_TRUE(free.openChange(QStringLiteral("B3S1")));
    free.show();
    EXPECT_TRUE(child<QWidget>(free, "Panel3")->isVisible());
}

TEST_F(ProductEditor, TheClosedUnitPanelLeavesItsHintLineShown)
{
    db.exec(QStringLiteral("update 库存 set 数量=48 where 编码='B3S1'"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    EXPECT_FALSE(child<QWidget>(editor, "Panel3")->isVisible());
    auto *hint = child<QLabel>(editor, "labelUnitPrompt");
    EXPECT_TRUE(hint->isVisible());
    // The hint line stays visible while Panel3 is hidden, and keepPicture stores an image of that
    // state.
    EXPECT_EQ(hint->text(), QStringLiteral("提示：如果你要修改的商品已经开始作为销售数据了,请不要随意修改规格."));
    keepPicture(&editor, QStringLiteral("product-editor-units-closed"));
}

// A new entry by keys: the shorthand follows the trimmed name, also when the production date is typed, and an
// emptied C1 reads "1" again as soon as it is entered.
TEST_F(ProductEditor, EntryStepsByKeysFillC1AndRemakeTheShorthand)
{
    ProductEditorForm editor(db.data());
    editor.openNew();
    editor.show();
    // Typing by key needs an active window for the keys to reach the focused box.
    QApplication::setActiveWindow(&editor);
    chooseByKey(editor, "ComboBox1", QStringLiteral("饮")); // 饮料(B3): the entry starts
    auto *shorthand = child<QLineEdit>(editor, "Edit2");
    ASSERT_TRUE(shorthand->isEnabled());
    userClick(child<QLineEdit>(editor, "Edit3"));
    // The name is typed with spaces around it; the shorthand is built from the trimmed 可乐, giving
    // KL.
    typeIntoFocus(QStringLiteral(" 可乐 "));
    EXPECT_EQ(shorthand->text(), QStringLiteral("KL"));
    userClick(shorthand);
    QTest::keyClick(shorthand, Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("AB"));
    userClick(child<QLineEdit>(editor, "Edit12"));
    // Typing the production date remakes the shorthand from the name, replacing the AB typed over
    // it.
    typeIntoFocus(QStringLiteral("2026-01-05"));
    EXPECT_EQ(shorthand->text(), QStringLiteral("KL"));

    chooseByKey(editor, "ComboBox2", QStringLiteral("箱"));
    chooseByKey(editor, "ComboBox3", QStringLiteral("瓶"));
    auto *c1 = child<QLineEdit>(editor, "Edit14");
    ASSERT_TRUE(c1->isVisible());
    userClick(c1);
    QTest::keyClick(c1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c1, Qt::Key_Backspace);
    // While C1 is empty the preview in Edit16 shows 1箱*瓶 with no count; leaving the box and coming
    // back puts 1 in it, giving 1箱*1瓶.
    EXPECT_EQ(child<QLineEdit>(editor, "Edit16")->text(), QStringLiteral("1箱*瓶"));
    userClick(child<QLineEdit>(editor, "Edit7"));
    userClick(c1);
    EXPECT_EQ(c1->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(editor, "Edit16")->text(), QStringLiteral("1箱*1瓶"));
    keepPicture(&editor, QStringLiteral("product-editor-units-open"));
}

TEST_F(ProductEditor, CountRowsNameTheirUnitsAndNoLargeUnitResetsTheRest)
{
    // Three units: one 件 holds 12 袋 and one 袋 holds 24 包, so 小包装 is 12×24 = 288 包.
    db.exec(QStringLiteral("update 商品 set 柜组='1件*12袋*24包',换算数='件袋包',单位='包*24',大包装='件',小包装=288 "
                           "where 编码='B3S1'"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    QStringList captions;
    for (QLabel *label : child<QWidget>(editor, "Panel3")->findChildren<QLabel *>())
        if (label->isVisible()) captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("1件 ="))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("袋")));
    EXPECT_TRUE(captions.contains(QStringLiteral("1袋 =")));
    EXPECT_TRUE(captions.contains(QStringLiteral("包")));
    // "无单位" as the large unit, chosen by key: the second and third unit go back to "无单位" too
    auto *large = child<QComboBox>(editor, "ComboBox2");
    userClick(child<QLineEdit>(editor, "Edit14"));
    large->setFocus();
    // Home picks the combo's first entry, 无单位, and that choice resets the second and third unit
    // and hides the count box Edit14.
    QTest::keyClick(large, Qt::Key_Home);
    EXPECT_EQ(large->currentText(), QStringLiteral("无单位"));
    EXPECT_EQ(child<QComboBox>(editor, "ComboBox3")->currentText(), QStringLiteral("无单位"));
    EXPECT_EQ(child<QComboBox>(editor, "ComboBox4")->currentText(), QStringLiteral("无单位"));
    EXPECT_FALSE(child<QWidget>(editor, "Edit14")->isVisible());
}

TEST_F(ProductEditor, HintsOfThePricesAndTheCopyBox)
{
    // The editor is neither opened nor shown here, so these tooltips are set when it is built.
    ProductEditorForm editor(db.data());
    for (const char *box : {"Edit5", "Edit6", "Edit7"})
        EXPECT_EQ(child<QLineEdit>(editor, box)->toolTip(), QStringLiteral("填上面最小单位的价格")) << box;
    EXPECT_EQ(child<QWidget>(editor, "CheckBox1")->toolTip(),
              QStringLiteral("有多个SKU，钩选后将直接复制新的商品供编辑"));
}

// However the box is left, the warning gives the focus back to it, and the next digits go to the bar code, not 进价.
TEST_F(ProductEditor, TheBarcodeWarningGivesTheFocusBackToTheBarcode)
{
    db.addProduct(QStringLiteral("B3S2"), QStringLiteral("雪碧"));
    // B3S2's 备注 holds 6901, and typing 6901 as B3S1's bar code raises the duplicate warning.
    db.exec(QStringLiteral("update 商品 set 备注='6901' where 编码='B3S2'"));
    // The warning must appear, and give the focus back, whether the box is left by Enter or by
    // Tab.
    for (const auto &[leftBy, key] : {std::pair{"Enter", Qt::Key_Return}, std::pair{"Tab", Qt::Key_Tab}}) {
        SCOPED_TRACE(leftBy);
        prompts.shown.clear();
        ProductEditorForm editor(db.data());
        ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
        editor.show();
        QApplication::setActiveWindow(&editor);
        auto *barcode = child<QLineEdit>(editor, "Edit4");
        userClick(barcode);
        barcode->selectAll();
        typeIntoFocus(QStringLiteral("6901"));
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(prompts.last(), QStringLiteral("对不起条码有重复，请你重新输入！"));
        EXPECT_EQ(QApplication::focusWidget(), barcode);
        typeIntoFocus(QStringLiteral("7"));
        // The 7 typed after the warning lands in the bar code, giving 69017, while Edit5 keeps its
        // 2.5.
        EXPECT_EQ(barcode->text(), QStringLiteral("69017"));
        EXPECT_EQ(child<QLineEdit>(editor, "Edit5")->text(), QStringLiteral("2.5"));
    }
}

TEST_F(ProductEditor, NoLocationIsSaidBeforeTheQuestion)
{
    // With no 货位 rows left, saving says so at once and asks no question first.
    db.exec(QStringLiteral("delete from 货位"));
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    clickButton(editor, "SpeedButton5");
    EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.saw(QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!")));
}

TEST_F(ProductEditor, TypedPricesAreBoundedAsImportedOnes)
{
    ProductEditorForm editor(db.data());
    ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
    editor.show();
    auto *retail = child<QLineEdit>(editor, "Edit7");
    userClick(retail);
    retail->selectAll();
    // 1000000000 is over the 100000000 bound, so the save is refused and the stored 售价 stays at
    // the 3.5 set in the fixture.
    typeIntoFocus(QStringLiteral("1000000000"));
    clickButton(editor, "SpeedButton5");
    EXPECT_EQ(prompts.last(), QStringLiteral("售价超出允许的范围(绝对值不能超过100000000)!"));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码='B3S1'")).toDouble(), 3.5);
}

// An approved receipt sets 进价 while the product is open: changing only 售价 keeps the receipt's 进价, and a typed
// 进价 is refused in words instead of overwriting it.
TEST_F(ProductEditor, SavingKeepsAPurchasePriceSetSinceOpening)
{
    // Each case changes one box after 进价 was raised from 2.5 to 3 behind the open editor: Edit7
    // (售价) or Edit5 (进价).
    for (const auto &[box, typed] : {std::pair{"Edit7", "4.2"}, std::pair{"Edit5", "2.8"}}) {
        SCOPED_TRACE(box);
        db.exec(QStringLiteral("update 商品 set 进价=2.5,售价=3.5 where 编码='B3S1'"));
        ProductEditorForm editor(db.data());
        ASSERT_TRUE(editor.openChange(QStringLiteral("B3S1")));
        editor.show();
        QApplication::setActiveWindow(&editor);
        // This write comes after openChange, so the editor still holds 2.5 as the 进价 it opened
        // with.
        db.exec(QStringLiteral("update 商品 set 进价=3 where 编码='B3S1'"));
        auto *price = child<QLineEdit>(editor, box);
        userClick(price);
        QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QString::fromLatin1(typed));
        clickButton(editor, "SpeedButton5");
        // In both cases the stored 进价 stays at 3: a 售价-only change saves 4.2 and closes the
        // editor, while a typed 进价 is refused and leaves it open.
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 进价 from 商品 where 编码='B3S1'")).toDouble(), 3);
        if (QByteArray(box) == "Edit7") {
            EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码='B3S1'")).toDouble(), 4.2);
            EXPECT_FALSE(editor.isVisible()) << "a saved change closes the editor";
        } else {
            EXPECT_EQ(prompts.last(), QStringLiteral("商品[可乐]的[进价]在您打开后已被修改,请关闭后重新打开再修改!"));
            EXPECT_TRUE(editor.isVisible());
        }
    }
}

// A new product with 瓶 as the large and the second unit is refused in words; so is one whose category was deleted
// after it was chosen.
TEST_F(ProductEditor, SameUnitTwiceOrADeletedCategoryIsRefusedInWords)
{
    ProductEditorForm editor(db.data());
    editor.openNew();
    editor.show();
    QApplication::setActiveWindow(&editor);
    chooseByKey(editor, "ComboBox1", QStringLiteral("饮")); // 饮料(B3): the entry starts
    userClick(child<QLineEdit>(editor, "Edit3"));
    typeIntoFocus(QStringLiteral("矿泉水"));
    chooseByKey(editor, "ComboBox2", QStringLiteral("瓶"));
    // Choosing 瓶 as both the large and the second unit is refused with a message, and no question
    // is asked before it.
    chooseByKey(editor, "ComboBox3", QStringLiteral("瓶"));
    auto *c1 = child<QLineEdit>(editor, "Edit14");
    userClick(c1);
    QTest::keyClick(c1, Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("24"));
    clickButton(editor, "SpeedButton5");
    EXPECT_EQ(prompts.last(), QStringLiteral("单位[瓶]重复,一个商品的各个单位不能相同,请重新选择!"));
    EXPECT_TRUE(prompts.questions.isEmpty());

    auto *second = child<QComboBox>(editor, "ComboBox3");
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Home); // "无单位": 瓶 alone
    ASSERT_EQ(second->currentText(), QStringLiteral("无单位"));
    // The category is deleted after it was chosen, so the save must be refused and no 矿泉水 row may
    // be stored.
    db.exec(QStringLiteral("delete from 类别 where 编码='B3'"));
    clickButton(editor, "SpeedButton5");
    EXPECT_EQ(prompts.last(), QStringLiteral("品类[B3]已不存在(可能已被删除),请重新选择品类!"));
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("品名='矿泉水'")), 0);
}
