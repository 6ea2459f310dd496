/*
 * Exercises the product store through a product's life. productFromForm checks a ProductForm and
 * turns it into a ProductRecord. createProduct, updateProduct, copyProduct and deleteProducts
 * write it with its stock rows and add log rows, and loadProduct and formOf read it back into a
 * form. The tests cover the unit columns for one, two and three units, code numbering, rights,
 * refusals that leave nothing written, what freezes the units, and saves that race with another
 * connection.
 */
#include "masterdata/logic/ProductStore.h"
#include "masterdata/logic/ProductRemoval.h"

#include "masterdata/logic/CategoryStore.h"

#include "MasterdataFixture.h"

#include "foundation/logic/database/Tdata.h"

#include <thread>

namespace {

// Every field but the units is fixed, so all products made from it share one bar code; the bar
// code check relies on that. Two price levels are set, at index 0 and index 19.
ProductForm formFor(const UnitPanel &units)
{
    ProductForm f;
    f.category = QStringLiteral("B3");
    f.name = QStringLiteral("可乐500ml");
    f.shorthand = QStringLiteral("KL500ml");
    f.barcode = QStringLiteral("6900000000017");
    f.purchasePrice = QStringLiteral("2.1");
    f.wholesalePrice = QStringLiteral("2.5");
    f.retailPrice = QStringLiteral("3");
    f.lowerLimit = QStringLiteral("5");
    f.prices[0] = QStringLiteral("2.85");
    f.prices[19] = QStringLiteral("1.5");
    f.units = units;
    return f;
}

// Expected columns for a UnitPanel of large, second and third unit with their counts. spec is the
// 柜组 text, unitText is the smallest unit with its count, unitNames is the names run together, and
// packSize is the product of the counts. For example, 12 and 24 give 288 包 in 1件*12袋*24包.
struct UnitCase {
    const char *name;
    UnitPanel panel;
    const char *spec, *unitText, *unitNames, *largeUnit;
    double packSize;
};

// 无单位 marks an unused unit slot, and its count is left empty.
const UnitCase kUnitCases[] = {
    {"one unit",
     {QStringLiteral("台"), QStringLiteral("无单位"), QStringLiteral("无单位"), QStringLiteral("1"), {}},
     "1台",
     "台*1",
     "台",
     "台",
     1},
    {"two units",
     {QStringLiteral("件"), QStringLiteral("袋"), QStringLiteral("无单位"), QStringLiteral("12"), {}},
     "1件*12袋",
     "袋*12",
     "件袋",
     "件",
     12},
    {"three units",
     {QStringLiteral("件"), QStringLiteral("袋"), QStringLiteral("包"), QStringLiteral("12"), QStringLiteral("24")},
     "1件*12袋*24包",
     "包*24",
     "件袋包",
     "件",
     288},
};

} // namespace

class ProductStore : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        // Each location has its own stock table, so a new product gets 4 stock rows counting 库存.
        for (const char *l : {"门店仓库", "一号仓库", "二号仓库"})
            db.addLocation(QString::fromUtf8(l));
    }
    // nullptr as the stored record makes productFromForm treat the form as a new product; a
    // failure is reported and gives an empty code.
    QString create(const UnitPanel &units)
    {
        Result<ProductRecord> record = productFromForm(formFor(units), nullptr);
        EXPECT_TRUE(record.ok()) << (record ? "" : record.error().message.toStdString());
        Result<QString> code = createProduct(db.data(), by, *record);
        EXPECT_TRUE(code.ok()) << (code ? "" : code.error().message.toStdString());
        return code.valueOr(QString());
    }
    // Location rows count only when they start at quantity 0 and amount 0 with 货位 set to their own
    // location, so 4 means a whole, fresh set.
    int stockRows(const QString &code)
    {
        int rows = db.count(QStringLiteral("库存"), QStringLiteral("编码=?"), {code});
        for (const char *l : {"门店仓库", "一号仓库", "二号仓库"})
            rows += db.count(QString::fromUtf8(l), QStringLiteral("编码=? and 数量=0 and 金额=0 and 货位=?"),
                             {code, QString::fromUtf8(l)});
        return rows;
    }
};

TEST_F(ProductStore, CreateChangeCopyDeleteWithOneTwoAndThreeUnits)
{
    for (const UnitCase &c : kUnitCases) {
        SCOPED_TRACE(c.name);
        // Each pass ends with every product deleted, so the 商品 count starts from 0 in the next
        // case.
        const int logsBefore = logRows();
        const QString code = create(c.panel);
        Result<ProductRecord> stored = loadProduct(db.data(), code);
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored->spec.toStdString(), c.spec);
        EXPECT_EQ(stored->unitText.toStdString(), c.unitText);
        EXPECT_EQ(stored->unitNames.toStdString(), c.unitNames);
        EXPECT_EQ(stored->largeUnit.toStdString(), c.largeUnit);
        EXPECT_DOUBLE_EQ(stored->packSize, c.packSize);
        EXPECT_DOUBLE_EQ(stored->prices[0], 2.85);
        EXPECT_DOUBLE_EQ(stored->prices[19], 1.5);
        EXPECT_EQ(stored->retired, QStringLiteral("否"));
        // A form with no 保质期 or 生产日期 stores 0 and the fallback date, whereas the import turns an
        // empty 保质期 into 365.
        EXPECT_EQ(stored->productionDate, QStringLiteral("1899-12-30"));
        EXPECT_EQ(stored->shelfLife, QStringLiteral("0"));
        EXPECT_EQ(
            db.value(QStringLiteral("select 货位||'/'||日期||'/'||组合库存 from 库存 where 编码=?"), {code}).toString(),
            QStringLiteral("库存/2026-03-15/0"));
        EXPECT_EQ(stockRows(code), 4);
        EXPECT_EQ(logRows(), logsBefore + 1);

        // A change without touching the units keeps the five unit columns and moves 库存.货位 to the first location.
        ProductForm change = formOf(*stored);
        // formOf turns the stored record back into a form; passing the stored record to
        // productFromForm makes the result a change of that product rather than a new one.
        change.name = QStringLiteral("可乐600ml");
        change.retailPrice = QStringLiteral("3.5");
        Result<ProductRecord> changed = productFromForm(change, &*stored);
        ASSERT_TRUE(changed.ok());
        ASSERT_TRUE(updateProduct(db.data(), by, *stored, *changed).ok());
        Result<ProductRecord> after = loadProduct(db.data(), code);
        EXPECT_EQ(after->name, QStringLiteral("可乐600ml"));
        EXPECT_DOUBLE_EQ(after->retailPrice, 3.5);
        EXPECT_EQ(after->spec.toStdString(), c.spec);
        EXPECT_DOUBLE_EQ(after->packSize, c.packSize);
        EXPECT_EQ(db.value(QStringLiteral("select 货位 from 库存 where 编码=?"), {code}).toString(),
                  QStringLiteral("二号仓库"));

        // A copy is a new product with its own code and stock rows.
        Result<QString> copy = copyProduct(db.data(), by, code);
        // copyProduct takes only the code and reads the product itself.
        ASSERT_TRUE(copy.ok());
        EXPECT_NE(*copy, code);
        EXPECT_EQ(loadProduct(db.data(), *copy)->spec.toStdString(), c.spec);
        EXPECT_EQ(stockRows(*copy), 4);

        // A 期初库存表 row does not hold the deletion back; deleteProducts removes it with the product.
        db.exec(QStringLiteral("insert into 期初库存表(编码,期初库存) values(?,5)"), {code});
        Result<int> deleted = deleteProducts(db.data(), by, {code, *copy});
        ASSERT_TRUE(deleted.ok());
        EXPECT_EQ(db.count(QStringLiteral("商品")), 0);
        EXPECT_EQ(stockRows(code) + stockRows(*copy), 0);
        EXPECT_EQ(db.count(QStringLiteral("期初库存表")), 0);
        EXPECT_EQ(logRows(), logsBefore + 5); // create, change, copy, two deletions
    }
}

TEST_F(ProductStore, CodeIsCategoryPlusNumberNeverReused)
{
    const UnitPanel units = kUnitCases[0].panel;
    // An empty 商品 table gives number 1: B3S1.
    EXPECT_EQ(create(units), QStringLiteral("B3S1"));
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名) values(41,'B1S41','旧商品')"));
    // The row at autoid 41 moves the number on to 42, and the prefix is the form's category B3,
    // not that row's B1.
    EXPECT_EQ(create(units), QStringLiteral("B3S42"));
    ASSERT_TRUE(deleteProducts(db.data(), by, {QStringLiteral("B3S42")}).ok());
    // Deleting B3S42 does not free 42, so the next code is B3S43.
    EXPECT_EQ(create(units), QStringLiteral("B3S43"));
    // A code that an import already gave away is skipped.
    db.exec(QStringLiteral("insert into 商品(编码,品名) values('B3S45','导入商品')"));
    db.exec(QStringLiteral("delete from 商品 where 编码='B3S45'"));
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名) values(100,'B3S44','导入商品')"));
    db.exec(QStringLiteral("delete from 商品 where autoid=100"));
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名) values(7,'B3S101','导入商品')"));
    // After the row at autoid 100 the next number is 101, but B3S101 is held by the row at autoid
    // 7, so the code moves on to B3S102.
    EXPECT_EQ(create(units), QStringLiteral("B3S102"));
}

TEST_F(ProductStore, AFailureLeavesNothing)
{
    const int logsBefore = logRows();
    // The trigger fires once the 二号仓库 row is in, so the product and its other rows were already
    // inserted and must be rolled back with it.
    db.exec(QStringLiteral(
        "create temp trigger fail_last after insert on \"二号仓库\" begin select raise(abort,'injected'); end"));
    Result<ProductRecord> record = productFromForm(formFor(kUnitCases[1].panel), nullptr);
    EXPECT_FALSE(createProduct(db.data(), by, *record).ok());
    EXPECT_EQ(db.count(QStringLiteral("商品")), 0);
    EXPECT_EQ(db.count(QStringLiteral("库存")), 0);
    EXPECT_EQ(db.count(QStringLiteral("门店仓库")), 0);
    EXPECT_EQ(logRows(), logsBefore);
    db.exec(QStringLiteral("drop trigger fail_last"));

    const QString code = create(kUnitCases[1].panel);
    // The deletion fails at its 期初库存表 step; the checks show the product and its four stock rows
    // survive it.
    db.exec(QStringLiteral(
        "create temp trigger fail_delete before delete on 期初库存表 begin select raise(abort,'injected'); end"));
    db.exec(QStringLiteral("insert into 期初库存表(编码) values(?)"), {code});
    EXPECT_FALSE(deleteProducts(db.data(), by, {code}).ok());
    EXPECT_EQ(stockRows(code), 4);
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1);
}

// A set the first versions made with locations of 19 and 25 Chinese characters (names they allowed, 50 GBK bytes, whose
// index name no longer fits the 63 bytes of the program's names), opened and so upgraded: a new product gets its row at
// 0 in every location's stock table. The server held such names of up to 20 characters.
TEST_F(ProductStore, ANewProductGetsItsRowInEveryLocationOfASetTheFirstVersionsMadeWithLongNames)
{
    const SqlDialect dialect = db.data().dialect();
    QStringList names{QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬")};
    // The 25-character name is made only when the server is not in use.
    if (!dialect.isServer()) names << QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    for (const QString &name : names)
        addLocationAsFirstMade(db.data(), name, QStringLiteral("ux_%1_编码").arg(name));
    if (dialect.isServer()) db.exec(QStringLiteral("delete from storeledger_schema"));
    db.exec(dialect.writeVersion(2));
    db.data().close();
    ASSERT_TRUE(db.data().open(db.source()).ok());

    const QString code = create(kUnitCases[0].panel);
    ASSERT_FALSE(code.isEmpty());
    // stockRows counts only 库存 and the fixture's three locations, so each long-named table is
    // checked one by one below.
    EXPECT_EQ(stockRows(code), 4);
    for (const QString &name : names)
        EXPECT_EQ(db.count(name, QStringLiteral("编码=? and 数量=0 and 金额=0 and 货位=?"), {code, name}), 1)
            << name.toStdString();
}

TEST_F(ProductStore, RefusedWithoutRightOrLocationOrTable)
{
    const QString code = create(kUnitCases[0].panel);
    // User 002 lacks the right for creation, deletion and category change alike, and each is
    // refused with the same message.
    loginAs(QStringLiteral("002"));
    const QString refusal = QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员");
    Result<ProductRecord> record = productFromForm(formFor(kUnitCases[0].panel), nullptr);
    EXPECT_EQ(createProduct(db.data(), by, *record).error().message, refusal);
    EXPECT_EQ(deleteProducts(db.data(), by, {code}).error().message, refusal);
    EXPECT_EQ(changeProductsCategory(db.data(), by, {code}, QStringLiteral("B1")).error().message, refusal);
    // User 001 has the right again for the rest of the test.
    loginAs(QStringLiteral("001"));

    // A location whose stock table is missing stops the creation instead of leaving the product without rows.
    db.exec(QStringLiteral("insert into 货位(货位名称) values('三号仓库')"));
    EXPECT_FALSE(createProduct(db.data(), by, *record).ok());
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1);
    db.exec(QStringLiteral("delete from 货位"));
    EXPECT_EQ(createProduct(db.data(), by, *record).error().message,
              QStringLiteral("对不起,当前没有一个仓库信息,请您先增加一个仓库!"));
}

TEST_F(ProductStore, BadNumbersAreRefusedBeforeAnythingIsWritten)
{
    // productFromForm checks the whole form before anything reaches the database. The 价格 label
    // counts levels from 1, so prices[5] is 价格6. A count of 0 and a large unit of 无单位 are refused
    // like the rest.
    const struct {
        const char *name;
        void (*spoil)(ProductForm &);
        const char *message;
    } cases[] = {
        {"price", [](ProductForm &f) { f.retailPrice = QStringLiteral("3..5"); },
         "[售价]必须是不小于0的数字,请重新输入!"},
        {"price level", [](ProductForm &f) { f.prices[5] = QStringLiteral("abc"); },
         "[价格6]必须是不小于0的数字,请重新输入!"},
        {"negative limit", [](ProductForm &f) { f.lowerLimit = QStringLiteral("-1"); },
         "[库存下限]必须是不小于0的数字,请重新输入!"},
        {"shelf life", [](ProductForm &f) { f.shelfLife = QStringLiteral("12天"); },
         "[保质期]只能输入数字,请重新输入!"},
        {"count", [](ProductForm &f) { f.units.c1 = QStringLiteral("0"); }, "单位换算数必须是大于0的数字,请重新输入!"},
        {"no unit", [](ProductForm &f) { f.units.large = QStringLiteral("无单位"); },
         "请您正确输入带 [*] 号的商品资料!"},
        {"no category", [](ProductForm &f) { f.category.clear(); }, "请输入品类!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProductForm f = formFor(kUnitCases[1].panel);
        c.spoil(f);
        Result<ProductRecord> record = productFromForm(f, nullptr);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message.toStdString(), c.message);
    }
    // No case wrote anything, so 商品 is still empty.
    EXPECT_EQ(db.count(QStringLiteral("商品")), 0);
}

TEST_F(ProductStore, BatchCategoryChangeAndBarcodeCheck)
{
    const QString a = create(kUnitCases[0].panel);
    const QString b = create(kUnitCases[1].panel);
    // barcodeUsedElsewhere ignores the product whose code it is given; the bar code is found on b.
    EXPECT_TRUE(*barcodeUsedElsewhere(db.data(), QStringLiteral("6900000000017"), a));
    EXPECT_FALSE(*barcodeUsedElsewhere(db.data(), QStringLiteral("6900000000099"), a));
    const int logsBefore = logRows();
    Result<int> changed = changeProductsCategory(db.data(), by, {a, b}, QStringLiteral("B1"));
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(*changed, 2);
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("类别='B1'")), 2);
    // A batch change adds one log row however many products it moves.
    EXPECT_EQ(logRows(), logsBefore + 1);
    // A category that does not exist refuses the whole change.
    EXPECT_FALSE(changeProductsCategory(db.data(), by, {a}, QStringLiteral("B99")).ok());
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("类别='B1'")), 2);
}

TEST_F(ProductStore, DocumentLinesFreezeTheUnits)
{
    const QString code = create(kUnitCases[1].panel);
    // ProductHasNoDocuments turns false once a 进货子 line names the code.
    EXPECT_TRUE(*ProductHasNoDocuments(db.data(), code));
    db.exec(QStringLiteral("insert into 进货子(单号,编码) values('J1',?)"), {code});
    EXPECT_FALSE(*ProductHasNoDocuments(db.data(), code));
}

TEST_F(ProductStore, UnitsOfTheUnitListOfAnyLengthAreStoredAndReadBackWhole)
{
    // Units of several letters must split back correctly out of unitNames: 箱kgg reads as 箱, kg and
    // g, and counts of 10 and 1000 give a pack size of 10000.
    const UnitCase cases[] = {
        {"letters as the second unit",
         {QStringLiteral("箱"), QStringLiteral("kg"), QStringLiteral("无单位"), QStringLiteral("24"), {}},
         "1箱*24kg",
         "kg*24",
         "箱kg",
         "箱",
         24},
        {"one letter as the third unit",
         {QStringLiteral("箱"), QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("10"),
          QStringLiteral("1000")},
         "1箱*10kg*1000g",
         "g*1000",
         "箱kgg",
         "箱",
         10000},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = create(c.panel);
        Result<ProductRecord> stored = loadProduct(db.data(), code);
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored->unitNames.toStdString(), c.unitNames);
        EXPECT_EQ(stored->unitText.toStdString(), c.unitText);
        const ProductForm reopened = formOf(*stored);
        EXPECT_EQ(reopened.units.large, c.panel.large);
        EXPECT_EQ(reopened.units.second, c.panel.second);
        // A third slot of 无单位 reads back as empty in the reopened form.
        EXPECT_EQ(reopened.units.third, isUnitChosen(c.panel.third) ? c.panel.third : QString());
        // saving the reopened panel as touched stores the same columns
        ProductForm touched = reopened;
        touched.unitsTouched = true;
        Result<ProductRecord> again = productFromForm(touched, &*stored);
        ASSERT_TRUE(again.ok());
        ASSERT_TRUE(updateProduct(db.data(), by, *stored, *again).ok());
        Result<ProductRecord> after = loadProduct(db.data(), code);
        EXPECT_EQ(after->unitNames.toStdString(), c.unitNames);
        EXPECT_EQ(after->unitText.toStdString(), c.unitText);
        EXPECT_EQ(after->spec.toStdString(), c.spec);
        EXPECT_DOUBLE_EQ(after->packSize, c.packSize);
    }
    // two one-letter units side by side would read back as one unit
    const UnitPanel ambiguous{
        QStringLiteral("k"), QStringLiteral("g"), QStringLiteral("无单位"), QStringLiteral("2"), {}};
    Result<ProductRecord> refused = productFromForm(formFor(ambiguous), nullptr);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("单位[k,g]连在一起无法区分,请换一个单位!"));
}

// A product of 箱 and a "5L" kept in the unit list from before names were checked: it reopens with the count it
// was made with, and a touched panel refuses that unit in words instead of storing "1箱*65L" again.
TEST_F(ProductStore, AUnitNameWithADigitReopensWholeAndIsNotStoredAgain)
{
    db.addProduct(QStringLiteral("B3S9"), QStringLiteral("矿泉水"), 1, QStringLiteral("1箱*65L"),
                  QStringLiteral("箱5L"), 6);
    db.exec(QStringLiteral("update 商品 set 单位='5L*6',大包装='箱',类别='B3',条码='KQS' where 编码='B3S9'"));
    Result<ProductRecord> stored = loadProduct(db.data(), QStringLiteral("B3S9"));
    ASSERT_TRUE(stored.ok());
    ProductForm reopened = formOf(*stored);
    // Reopening does not read 65 out of 柜组: the second unit is the whole "5L", and the count is 6.
    EXPECT_EQ(reopened.units.large, QStringLiteral("箱"));
    EXPECT_EQ(reopened.units.second, QStringLiteral("5L"));
    EXPECT_EQ(reopened.units.c1, QStringLiteral("6"));
    // Marking the panel touched makes productFromForm check the unit names again.
    reopened.unitsTouched = true;
    Result<ProductRecord> refused = productFromForm(reopened, &*stored);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("单位名[5L]不能含有数字、\"*\"或\".\",请重新输入!"));
}

TEST_F(ProductStore, StockFromAnySourceFreezesTheUnits)
{
    const QString code = create(kUnitCases[1].panel);
    // productUnitsFree looks at stock as well as documents: a 库存 数量 of 48 set directly freezes the
    // units.
    EXPECT_TRUE(*productUnitsFree(db.data(), code));
    db.exec(QStringLiteral("update 库存 set 数量=48 where 编码=?"), {code}); // a stock adjustment
    EXPECT_FALSE(*productUnitsFree(db.data(), code));
    Result<ProductRecord> stored = loadProduct(db.data(), code);
    ProductForm change = formOf(*stored);
    change.unitsTouched = true;
    change.units.second = QStringLiteral("无单位");
    Result<ProductRecord> changed = productFromForm(change, &*stored);
    // productFromForm accepts the change; it is updateProduct that refuses it, against the stored
    // stock.
    ASSERT_TRUE(changed.ok());
    Result<void> saved = updateProduct(db.data(), by, *stored, *changed);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, QStringLiteral("该商品已有库存或单据,不能修改规格!"));
    // The refused save left the units as they were.
    EXPECT_EQ(loadProduct(db.data(), code)->unitNames, QStringLiteral("件袋"));
    // the same units, the rest changed: saved
    ProductForm same = formOf(*stored);
    same.unitsTouched = true;
    same.name = QStringLiteral("可乐1L");
    // Touching the panel without changing any unit still saves despite the stock, so the freeze
    // refuses only changed units.
    ASSERT_TRUE(updateProduct(db.data(), by, *stored, *productFromForm(same, &*stored)).ok());
    EXPECT_EQ(loadProduct(db.data(), code)->name, QStringLiteral("可乐1L"));
}

TEST_F(ProductStore, AProductWithStockOrOnADocumentLineIsNotDeleted)
{
    const struct {
        const char *name;
        const char *sql; // %1: the product's code
        const char *refusal;
    } cases[] = {
        {"total stock", "update 库存 set 数量=5 where 编码='%1'", "商品[可乐500ml]还有库存(数量不为零)，不能删除!"},
        {"location stock", "update 一号仓库 set 数量=-2 where 编码='%1'",
         "商品[可乐500ml]还有库存(数量不为零)，不能删除!"},
        {"movements", "insert into 库存3(货位,编码,数量,金额,日期,标记) values('一号仓库','%1',5,10,'2026-03-01',0)",
         "商品[可乐500ml]还有库存(数量不为零)，不能删除!"},
        {"receipt line", "insert into 进货子(单号,编码) values('J1','%1')", "商品[可乐500ml]已在单据中使用，不能删除!"},
        {"order line", "insert into 客户订单子(单号,编码) values('DD1','%1')",
         "商品[可乐500ml]已在单据中使用，不能删除!"},
        {"lending line", "insert into 归还子(单号,编码) values('JC1','%1')",
         "商品[可乐500ml]已在单据中使用，不能删除!"},
    };
    // Each case makes two products and holds one. Deleting both must be refused as a whole, naming
    // the held one; the free one is then deleted alone, so each case leaves only its held product
    // behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString free = create(kUnitCases[0].panel);
        const QString held = create(kUnitCases[0].panel);
        db.exec(QString::fromUtf8(c.sql).arg(held));
        const int logsBefore = logRows();
        Result<int> deleted = deleteProducts(db.data(), by, {free, held});
        ASSERT_FALSE(deleted.ok());
        EXPECT_EQ(deleted.error().message, QString::fromUtf8(c.refusal));
        // nothing of either product went
        EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("编码 in (?,?)"), {free, held}), 2);
        EXPECT_EQ(stockRows(free), 4);
        EXPECT_EQ(logRows(), logsBefore);
        ASSERT_TRUE(deleteProducts(db.data(), by, {free}).ok());
    }
    // movements that cancel out hold no stock
    const QString code = create(kUnitCases[0].panel);
    db.exec(QStringLiteral("insert into 库存3(货位,编码,数量,金额,日期,标记) values('一号仓库',?,5,10,'2026-03-01',0),"
                           "('一号仓库',?,-5,-10,'2026-03-02',0)"),
            {code, code});
    EXPECT_TRUE(deleteProducts(db.data(), by, {code}).ok());
}

// Two programs adding products and categories at the same moment: each code is chosen under the number lock of
// its table, so both programs' saves succeed.
TEST_F(ProductStore, TwoProgramsCreatingProductsAndCategoriesAtOnceBothSucceed)
{
    Result<ProductRecord> record = productFromForm(formFor(kUnitCases[0].panel), nullptr);
    ASSERT_TRUE(record.ok());
    struct Program {
        QStringList failures;
    };
    // Each worker opens its own Tdata on the same source, as a second program would. Source, by
    // and the record are copied into the lambda, and std::thread copies the lambda again, so the
    // threads share none of them.
    auto work = [source = db.source(), by = by, product = *record](Program *program) {
        Tdata data;
        if (Result<void> opened = data.open(source); !opened) {
            program->failures << opened.error().detail;
            return;
        }
        for (int i = 0; i < 40; ++i) {
            if (Result<QString> made = createProduct(data, by, product); !made)
                program->failures << made.error().message + QLatin1Char(' ') + made.error().detail;
            if (Result<QString> made = addCategory(data, by, QStringLiteral("B1"), QStringLiteral("新类%1").arg(i));
                !made)
                program->failures << made.error().message + QLatin1Char(' ') + made.error().detail;
        }
    };
    // Each Program collects only its own failures, so the two threads never write the same list.
    Program office, till;
    std::thread other(work, &till);
    work(&office);
    other.join();
    EXPECT_EQ(office.failures, QStringList());
    EXPECT_EQ(till.failures, QStringList());
    EXPECT_EQ(db.count(QStringLiteral("商品")), 80);
    // Codes stay unique across both workers' 80 products.
    EXPECT_EQ(db.value(QStringLiteral("select count(distinct 编码) from 商品")).toInt(), 80);
    // Each worker adds 40 categories under B1.
    EXPECT_EQ(db.count(QStringLiteral("类别"), QStringLiteral("类名 like '新类%'")), 80);
}

// Another program changes the product while it is open in the editor: the save writes only what its user changed,
// keeps what the other program wrote, and refuses in words when both changed the same column.
TEST_F(ProductStore, ASaveKeepsWhatAnotherProgramChangedSinceLoading)
{
    const QString code = create(kUnitCases[1].panel); // 进价 2.1, 售价 3
    Result<ProductRecord> loaded = loadProduct(db.data(), code);
    ASSERT_TRUE(loaded.ok());
    db.exec(QStringLiteral("update 商品 set 进价=3 where 编码=?"), {code}); // an approved receipt

    ProductForm retail = formOf(*loaded);
    retail.retailPrice = QStringLiteral("3.8");
    // retail is built from the loaded record, so its 进价 still reads 2.1. Being unchanged from the
    // loaded value, it is not written, and the other program's 3 stays.
    ASSERT_TRUE(updateProduct(db.data(), by, *loaded, *productFromForm(retail, &*loaded)).ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 进价 from 商品 where 编码=?"), {code}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码=?"), {code}).toDouble(), 3.8);

    // the same column changed by both: refused, nothing of the save written
    ProductForm both = formOf(*loaded);
    // Here the form moves 进价 from 2.1 to 2.8 while the database moved it from 2.1 to 3. Both
    // changed the column, so the whole save is refused, 品名 included.
    both.purchasePrice = QStringLiteral("2.8");
    both.name = QStringLiteral("可乐1L");
    const int logsBefore = logRows();
    Result<void> refused = updateProduct(db.data(), by, *loaded, *productFromForm(both, &*loaded));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              QStringLiteral("商品[可乐500ml]的[进价]在您打开后已被修改,请关闭后重新打开再修改!"));
    EXPECT_EQ(db.value(QStringLiteral("select 品名 from 商品 where 编码=?"), {code}).toString(),
              QStringLiteral("可乐500ml"));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 进价 from 商品 where 编码=?"), {code}).toDouble(), 3);
    EXPECT_EQ(logRows(), logsBefore);

    // the units go as one: another program's 柜组 refuses a save that changes the units
    db.exec(QStringLiteral("update 商品 set 柜组='1件*10袋',单位='袋*10',小包装=10 where 编码=?"), {code});
    ProductForm units = formOf(*loaded);
    units.units.c1 = QStringLiteral("6");
    units.unitsTouched = true;
    Result<void> unitsRefused = updateProduct(db.data(), by, *loaded, *productFromForm(units, &*loaded));
    ASSERT_FALSE(unitsRefused.ok());
    EXPECT_EQ(unitsRefused.error().message,
              QStringLiteral("商品[可乐500ml]的[单位组合]在您打开后已被修改,请关闭后重新打开再修改!"));
}

TEST_F(ProductStore, ACategoryDeletedSinceItWasChosenTakesNoProduct)
{
    Result<ProductRecord> record = productFromForm(formFor(kUnitCases[0].panel), nullptr);
    ASSERT_TRUE(record.ok());
    // The category goes after the record was built; createProduct checks it again when writing.
    db.exec(QStringLiteral("delete from 类别 where 编码='B3'"));
    const int logsBefore = logRows();
    Result<QString> refused = createProduct(db.data(), by, *record);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("品类[B3]已不存在(可能已被删除),请重新选择品类!"));
    EXPECT_EQ(db.count(QStringLiteral("商品")) + db.count(QStringLiteral("库存")), 0);
    EXPECT_EQ(logRows(), logsBefore);
}

// One unit named twice would make 1 瓶 count as 24 瓶: refused before anything is written.
TEST_F(ProductStore, TheSameUnitTwiceIsRefused)
{
    // The repeat is caught wherever it sits: large and second, second and third, or large and
    // third.
    const UnitPanel cases[] = {
        {QStringLiteral("瓶"), QStringLiteral("瓶"), QStringLiteral("无单位"), QStringLiteral("24"), {}},
        {QStringLiteral("件"), QStringLiteral("瓶"), QStringLiteral("瓶"), QStringLiteral("12"), QStringLiteral("2")},
        {QStringLiteral("瓶"), QStringLiteral("件"), QStringLiteral("瓶"), QStringLiteral("12"), QStringLiteral("2")},
    };
    for (const UnitPanel &panel : cases) {
        SCOPED_TRACE((panel.large + panel.second + panel.third).toStdString());
        Result<ProductRecord> refused = productFromForm(formFor(panel), nullptr);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, QStringLiteral("单位[瓶]重复,一个商品的各个单位不能相同,请重新选择!"));
    }
}
