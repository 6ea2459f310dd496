/*
 * Checks the statements that fill the product list: the category tree's statement, the search
 * built from ProductListCriteria, and the sorted list. Each is loaded into ProductListModel and
 * read back by code or by name. Each search case is checked both by the rows the model shows and
 * by the count statement derived from the same statement, so the two must agree.
 */
#include "masterdata/logic/ProductListQuery.h"
#include "masterdata/logic/ProductListModel.h"

#include "MasterdataFixture.h"

#include <algorithm>

namespace {

// fetchAll reads every remaining row, so rowCount covers the whole result.
QStringList codes(Tdata &data, const SqlStatement &statement)
{
    ProductListModel model;
    EXPECT_TRUE(model.load(data, statement).ok());
    model.fetchAll();
    QStringList found;
    for (int r = 0; r < model.rowCount(); ++r)
        found << model.valueAt(r, QStringLiteral("编码")).toString();
    return found;
}

// Lets each case set only the criteria it tests; every other field keeps its default.
SqlStatement search(void (*fill)(ProductListCriteria &))
{
    ProductListCriteria criteria;
    fill(criteria);
    return productListSearchStatement(criteria);
}

} // namespace

using ProductListQueries = MasterdataFixture;

TEST_F(ProductListQueries, TreeAndSearchFindTheRightProducts)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.addProduct(QStringLiteral("B1S2"), QStringLiteral("饼干"));
    db.addProduct(QStringLiteral("S3"), QStringLiteral("100%果汁"));
    db.exec(QStringLiteral("update 商品 set 类别='B3', 条码='KL', 备注='690001' where 编码='B3S1'"));
    db.exec(QStringLiteral("update 商品 set 类别='B1', 公司名='新源食品' where 编码='B1S2'"));
    // B3S4 goes straight into 商品 without a 库存 row: the tree lists it, and every search leaves it
    // out.
    db.exec(QStringLiteral("insert into 商品(编码,品名,类别) values('B3S4','无库存行的商品','B3')"));

    // The tree case sorts by name, so 100%果汁 leads. The bar code case can match only B3S1's 备注
    // '690001', since its 条码 is 'KL'.
    const struct {
        const char *name;
        SqlStatement statement;
        QStringList expected;
    } cases[] = {
        {"root: every product by name",
         productCategoryStatement(QStringLiteral("0"), true),
         {QStringLiteral("S3"), QStringLiteral("B1S2"), QStringLiteral("B3S1"), QStringLiteral("B3S4")}},
        {"a category: only its own products",
         productCategoryStatement(QStringLiteral("B1"), false),
         {QStringLiteral("B1S2")}},
        {"empty search: every product with a 库存 row",
         search([](ProductListCriteria &) {}),
         {QStringLiteral("B3S1"), QStringLiteral("B1S2"), QStringLiteral("S3")}},
        {"unclassified only",
         search([](ProductListCriteria &c) { c.unclassifiedOnly = true; }),
         {QStringLiteral("S3")}},
        {"a % in a box is literal",
         search([](ProductListCriteria &c) { c.name = QStringLiteral("0%"); }),
         {QStringLiteral("S3")}},
        {"supplier",
         search([](ProductListCriteria &c) { c.supplier = QStringLiteral("新源"); }),
         {QStringLiteral("B1S2")}},
        {"bar code part",
         search([](ProductListCriteria &c) { c.barcode = QStringLiteral("0001"); }),
         {QStringLiteral("B3S1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList found = codes(db.data(), c.statement);
        EXPECT_EQ(found, c.expected) << found.join(QLatin1Char(',')).toStdString();
        // The derived count must equal the number of rows the listing statement returns.
        const SqlStatement count = countStatementOf(c.statement);
        EXPECT_EQ(db.value(count.sql, count.values).toInt(), c.expected.size());
    }
}

TEST_F(ProductListQueries, NamesSortInGbkOrderAlsoAfterAnotherToolRenamedOne)
{
    const QStringList inGbkOrder = {QStringLiteral("abc"),  QStringLiteral("喆货"),     QStringLiteral("犇牛"),
                                    QStringLiteral("啊哈"), QStringLiteral("北京烤鸭"), QStringLiteral("张三饼")};
    // Added out of order, so only the sort can put them right.
    for (const int i : {3, 5, 1, 0, 4, 2})
        db.addProduct(QStringLiteral("P%1").arg(i), inGbkOrder[i]);
    const auto names = [&](ProductListModel &model) {
        model.fetchAll();
        QStringList found;
        for (int r = 0; r < model.rowCount(); ++r)
            found << model.valueAt(r, QStringLiteral("品名")).toString();
        return found;
    };
    ProductListModel model;
    ASSERT_TRUE(model.load(db.data(), productListSortedStatement()).ok());
    EXPECT_EQ(names(model), inGbkOrder) << "GBK puts 喆 and 犇 before 啊, ICU's pinyin order puts them last";

    // The model keeps this title-click sort: the load further down still sorts by 品名, descending.
    ASSERT_TRUE(model.sortBy(QStringLiteral("品名"), Qt::DescendingOrder).ok()); // a title click
    QStringList reversed = inGbkOrder;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(names(model), reversed);

    // renamed by a plain statement of another tool: the list still sorts it by its new name
    db.exec(QStringLiteral("update 商品 set 品名='哎呀' where 编码='P5'"));
    ASSERT_TRUE(model.load(db.data(), productListSortedStatement()).ok());
    EXPECT_EQ(model.sortColumn(), QStringLiteral("品名"));
    // In descending GBK order, 哎呀 lands between 北京烤鸭 and 啊哈.
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("北京烤鸭"), QStringLiteral("哎呀"), QStringLiteral("啊哈"),
                                         QStringLiteral("犇牛"), QStringLiteral("喆货"), QStringLiteral("abc")}));
}
