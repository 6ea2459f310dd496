/*
 * Checks how FindGoodsByText turns typed text into a product lookup and which outcome it reports,
 * and how ReportCategoryTree loads category levels only when they open. The fixture fills 商品 with
 * four products, one retired, whose four texts go into 编码, 品名, 条码 and 备注 in that order. Each
 * finder case runs into a fresh SqlListModel and compares both the outcome and the codes listed
 * once every row is fetched. A second test breaks the 条码 column to make the finder fail, and the
 * tree test counts the statements read as nodes open.
 */
#include "reports/logic/GoodsFinder.h"
#include "foundation/logic/database/SqlListModel.h"
#include "reports/windows/ReportCategoryTree.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

class FinderFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        add(QStringLiteral("1234567"), QStringLiteral("可乐123"), QStringLiteral("KL"),
            QStringLiteral("6901234567890"));
        add(QStringLiteral("2000001"), QStringLiteral("1号电池"), QStringLiteral("DC1"),
            QStringLiteral("6900000000001"));
        // Retired (淘汰否 '是'), so it must never be listed, even though its name contains "可乐123" and
        // its 备注 is one digit away from the first product's.
        add(QStringLiteral("3000001"), QStringLiteral("可乐123旧"), QStringLiteral("KLJabc"),
            QStringLiteral("6901234567891"), QStringLiteral("是"));
        // Its name holds both "123456号" and "123", and its 备注 text is "abcX", which makes it the
        // target of the letter, short-digit and eight-byte cases.
        add(QStringLiteral("4000001"), QStringLiteral("雪碧123456号"), QStringLiteral("abcX"), QString());
    }
    void add(const QString &code, const QString &name, const QString &quick, const QString &barcode,
             const QString &retired = QStringLiteral("否"))
    {
        db.exec(QStringLiteral("insert into 商品(编码,品名,条码,备注,淘汰否,批价,售价) values(?,?,?,?,?,1,2)"),
                {code, name, quick, barcode, retired});
    }
    QStringList codes(SqlListModel &list)
    {
        // Fetches every row before counting, so that rowCount covers the whole result.
        list.fetchAll();
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.valueAt(r, QStringLiteral("编码")).toString();
        return out;
    }
    TestDatabase db;
};

} // namespace

TEST_F(FinderFixture, ChoosesTheStatementByFirstByteAndGbkLength)
{
    struct Case {
        const char *text;
        QStringList codes;
        GoodsFinderOutcome outcome;
    };
    const QString p1 = QStringLiteral("1234567"), p2 = QStringLiteral("2000001"), p4 = QStringLiteral("4000001");
    // Worked case: "123" is digits shorter than seven, so names are searched. That finds 可乐123
    // (1234567) and 雪碧123456号 (4000001) but not the retired 可乐123旧. The GBK lengths come from one
    // byte per ASCII digit and two per Chinese character, so "1号" is 3 bytes and "123456号" is 6 +
    // 2 = 8.
    const Case cases[] = {
        {"", {p1, p2, p4}, GoodsFinderOutcome::Reset},             // every active product by code
        {"123", {p1, p4}, GoodsFinderOutcome::OwnStatement},       // digits, short: names contain
        {"1234567", {p1}, GoodsFinderOutcome::OwnStatement},       // seven digits: the code
        {"6901234567890", {p1}, GoodsFinderOutcome::OwnStatement}, // a bar code, exactly
        {"abc", {p4}, GoodsFinderOutcome::OwnStatement},           // letters: the quick code
        {"ABC", {p4}, GoodsFinderOutcome::OwnStatement},           // in either case
        {"可乐", {p1}, GoodsFinderOutcome::OwnStatement},          // Chinese: quick code, name or code
        {"1号", {p2}, GoodsFinderOutcome::OwnStatement},           // three GBK bytes: names contain
        {"123456号", {p4}, GoodsFinderOutcome::Fallback},          // eight bytes: bar code, none, shared search
        {"  1234567  ", {p1}, GoodsFinderOutcome::OwnStatement},   // trimmed
        {"6901234567891", {}, GoodsFinderOutcome::Fallback},       // a retired product's bar code: never
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SqlListModel list;
        // The outcome and the listed rows are both checked, because a Fallback or a Reset still
        // fills the list.
        EXPECT_EQ(FindGoodsByText(db.data(), list, QString::fromUtf8(c.text)), c.outcome);
        EXPECT_EQ(codes(list), c.codes);
    }
}

TEST_F(FinderFixture, AFailureResetsToEveryActiveProduct)
{
    // Renaming the column makes any statement that reads 条码 fail, which drives the finder into its
    // failure path.
    db.exec(QStringLiteral("alter table 商品 rename column 条码 to 条码x"));
    SqlListModel list;
    EXPECT_EQ(FindGoodsByText(db.data(), list, QStringLiteral("可乐")), GoodsFinderOutcome::Reset);
    // The column is restored first, so that the reset statement is loaded against the table as
    // SetUp left it.
    db.exec(QStringLiteral("alter table 商品 rename column 条码x to 条码"));
    const SqlStatement all = allActiveGoodsStatement();
    ASSERT_TRUE(list.load(db.data(), all.sql, all.values));
    EXPECT_EQ(codes(list),
              (QStringList{QStringLiteral("1234567"), QStringLiteral("2000001"), QStringLiteral("4000001")}));
}

// 类别 rows link to a parent through 父项编码, with "0" as the root. 未级标志 '是' marks a first-level leaf,
// while 否 leaves it to be found out.
TEST(ReportCategoryTree, LoadsEachLevelOnceWhenOpened)
{
    TestDatabase db;
    const auto add = [&](const char *code, const char *name, const char *parent, const char *flag) {
        db.exec(QStringLiteral("insert into 类别(编码,类名,父项编码,未级标志) values(?,?,?,?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(parent), QString::fromUtf8(flag)});
    };
    add("A", "饮料", "0", "否");
    add("B", "空类", "0", "否");
    add("C", "文具", "0", "是");
    add("A1", "碳酸", "A", "否");
    add("A2", "果汁", "A", "否");
    add("A1x", "可乐类", "A1", "是");
    ReportCategoryTree tree(db.data());
    tree.CreateTree(QStringLiteral("商品类别"), QStringLiteral("0"));
    // Only the root's direct children are read when the tree is built.
    EXPECT_EQ(tree.statementsRead(), 1) << "one statement for the first level, nothing below";
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("商品类别"));
    EXPECT_EQ(ReportCategoryTree::picture(root), 0);
    EXPECT_EQ(ReportCategoryTree::treeData(root).code, QStringLiteral("0"));
    QTreeWidgetItem *a = tree.findCode(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(0), QStringLiteral("饮料(A)"));
    EXPECT_EQ(ReportCategoryTree::picture(a), 1);
    EXPECT_EQ(ReportCategoryTree::picture(tree.findCode(QStringLiteral("B"))), 1) << "first level: by the flag";
    EXPECT_EQ(ReportCategoryTree::picture(tree.findCode(QStringLiteral("C"))), 2);

    a->setExpanded(true);
    // Opening A reads its children (1 statement), then probes A1 and A2, both flagged 否, to see
    // whether they have children: 1 + 1 + 2 = 4.
    EXPECT_EQ(tree.statementsRead(), 4) << "children, then one probe per child marked 否";
    EXPECT_EQ(ReportCategoryTree::stateIndex(a), ReportCategoryTree::kLoadedMark);
    QTreeWidgetItem *a1 = tree.findCode(QStringLiteral("A1"));
    EXPECT_EQ(ReportCategoryTree::picture(a1), 1);
    // A2 is flagged 否, but the probe found no children, so it is drawn as a leaf. A1 has A1x below
    // it.
    EXPECT_EQ(ReportCategoryTree::picture(tree.findCode(QStringLiteral("A2"))), 2) << "deeper: by the probe";
    const TTreeData a1Data = ReportCategoryTree::treeData(a1);
    EXPECT_EQ(a1Data.name, QStringLiteral("碳酸"));
    EXPECT_EQ(a1Data.parentCode, QStringLiteral("A"));
    a1->setExpanded(true);
    EXPECT_EQ(ReportCategoryTree::picture(tree.findCode(QStringLiteral("A1x"))), 2);
    const int read = tree.statementsRead();
    // Closing and reopening must not reload, because the node carries kLoadedMark after its first
    // opening.
    a->setExpanded(false);
    a->setExpanded(true);
    EXPECT_EQ(tree.statementsRead(), read) << "a second opening reads nothing";

    QTreeWidgetItem *b = tree.findCode(QStringLiteral("B"));
    b->setExpanded(true);
    // B is drawn as a folder from its flag, but once opening it finds no children it becomes a
    // leaf and loses its expand indicator.
    EXPECT_EQ(ReportCategoryTree::picture(b), 2) << "an empty first-level node turns leaf";
    EXPECT_EQ(b->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}
