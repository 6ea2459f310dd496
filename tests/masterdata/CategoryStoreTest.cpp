/*
 * Exercises the category store against the fixture's database. addCategory hands out B-codes and
 * sets parent, level and leaf flag. renameCategory and addCategory share the name rules.
 * deleteCategory refuses the root, a parent with children or a category holding products, and
 * categoryChildren lists one level by code. In the fixture's data B1 has the child B3, named 饮料,
 * and none of these changes writes a row to 日志.
 */
#include "masterdata/logic/CategoryStore.h"

#include "MasterdataFixture.h"

using CategoryRules = MasterdataFixture;

TEST_F(CategoryRules, AddGivesCodeDepthAndMarksTheParent)
{
    // Emptying the table and resetting its identity makes the first top-level category come out as
    // B1.
    db.exec(QStringLiteral("delete from 类别"));
    db.resetIdentity(QStringLiteral("类别"));
    // Parent "0" is the root; the blanks around the name are trimmed before it is stored, as the
    // query below shows.
    Result<QString> top = addCategory(db.data(), by, QStringLiteral("0"), QStringLiteral(" 食品 "));
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(*top, QStringLiteral("B1"));
    Result<QString> child = addCategory(db.data(), by, *top, QStringLiteral("饮料"));
    ASSERT_TRUE(child.ok());
    // Joins name, parent, level and leaf flag. The top category sits at level 0 and has turned 否
    // because it now has a child, while the child sits at level 1 under B1 and is 是.
    EXPECT_EQ(db.value(QStringLiteral("select 类名||'/'||父项编码||'/'||层次码||'/'||未级标志 from 类别 where 编码=?"),
                       {*top})
                  .toString(),
              QStringLiteral("食品/0/0/否"));
    EXPECT_EQ(db.value(QStringLiteral("select 类名||'/'||父项编码||'/'||层次码||'/'||未级标志 from 类别 where 编码=?"),
                       {*child})
                  .toString(),
              QStringLiteral("饮料/B1/1/是"));
    // Only B1 is left under the root after the wipe. It is expandable because it has a child, and
    // its text is the name with the code in brackets.
    Result<QList<CategoryNode>> level = categoryChildren(db.data(), QStringLiteral("0"));
    ASSERT_EQ(level->size(), 1);
    EXPECT_TRUE(level->first().expandable);
    EXPECT_EQ(level->first().text(), QStringLiteral("食品(B1)"));

    // Highest number 7 gives B8; a deleted number is not given again.
    db.exec(QStringLiteral("insert into 类别(autoid,编码,类名) values(7,'B7','旧类')"));
    EXPECT_EQ(*addCategory(db.data(), by, QStringLiteral("0"), QStringLiteral("新类")), QStringLiteral("B8"));
    ASSERT_TRUE(deleteCategory(db.data(), by, QStringLiteral("B8")).ok());
    // B8 was deleted, yet the next add gives B9.
    EXPECT_EQ(*addCategory(db.data(), by, QStringLiteral("0"), QStringLiteral("再一类")), QStringLiteral("B9"));
}

// Each bad name gets the same message from add and from rename; 商品类别 is refused as a name, and
// text of blanks alone counts as empty.
TEST_F(CategoryRules, NameRulesHoldForAddAndRename)
{
    const struct {
        const char *name;
        const char *message;
    } cases[] = {{"商品类别", "类别名称不能为[商品类别]!"}, {"  ", "请输入类别名称!"}, {"", "请输入类别名称!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            addCategory(db.data(), by, QStringLiteral("0"), QString::fromUtf8(c.name)).error().message.toStdString(),
            c.message);
        EXPECT_EQ(renameCategory(db.data(), by, QStringLiteral("B3"), QString::fromUtf8(c.name))
                      .error()
                      .message.toStdString(),
                  c.message);
    }
    // The refused renames left B3's name unchanged.
    EXPECT_EQ(db.value(QStringLiteral("select 类名 from 类别 where 编码='B3'")).toString(), QStringLiteral("饮料"));
    // The root "0" cannot be renamed.
    EXPECT_FALSE(renameCategory(db.data(), by, QStringLiteral("0"), QStringLiteral("根")).ok());
    // Rename trims the name just as add does.
    ASSERT_TRUE(renameCategory(db.data(), by, QStringLiteral("B3"), QStringLiteral(" 酒水饮料 ")).ok());
    EXPECT_EQ(db.value(QStringLiteral("select 类名 from 类别 where 编码='B3'")).toString(), QStringLiteral("酒水饮料"));
}

TEST_F(CategoryRules, DeleteRules)
{
    const QString second = *addCategory(db.data(), by, QStringLiteral("B1"), QStringLiteral("零食"));
    // B1 still holds B3 and the new child, so it cannot go.
    EXPECT_EQ(deleteCategory(db.data(), by, QStringLiteral("B1")).error().message,
              QStringLiteral("此大类下面还有子类,您必须先将子类删除!"));
    // Tying a product to B3 blocks its deletion even though it has no children.
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.exec(QStringLiteral("update 商品 set 类别='B3'"));
    EXPECT_EQ(deleteCategory(db.data(), by, QStringLiteral("B3")).error().message,
              QStringLiteral("该类别下面有商品信息，不能删除!您可以将商品信息移到其它类别后再删除!"));
    EXPECT_FALSE(deleteCategory(db.data(), by, QStringLiteral("0")).ok());

    // Deleting one of two children leaves the parent "否"; deleting the last makes it "是".
    ASSERT_TRUE(deleteCategory(db.data(), by, second).ok());
    EXPECT_EQ(db.value(QStringLiteral("select 未级标志 from 类别 where 编码='B1'")).toString(), QStringLiteral("否"));
    db.exec(QStringLiteral("delete from 商品"));
    ASSERT_TRUE(deleteCategory(db.data(), by, QStringLiteral("B3")).ok());
    EXPECT_EQ(db.value(QStringLiteral("select 未级标志 from 类别 where 编码='B1'")).toString(), QStringLiteral("是"));
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0) << "category changes write no log row";
}

TEST_F(CategoryRules, ChildrenComeInCodeOrderAndChangesWriteNoLog)
{
    // rows added out of code order (an import or another program): the tree still lists them by code
    db.exec(QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values"
                           "(30,'B5','乙','是','B1','1'),(31,'B4','甲','是','B1','1')"));
    Result<QList<CategoryNode>> children = categoryChildren(db.data(), QStringLiteral("B1"));
    ASSERT_TRUE(children.ok());
    QStringList codes;
    for (const CategoryNode &n : *children)
        codes << n.code;
    // B5 was inserted before B4, yet the list comes back sorted by code.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("B3"), QStringLiteral("B4"), QStringLiteral("B5")}));

    const QString added = *addCategory(db.data(), by, QStringLiteral("B1"), QStringLiteral("零食"));
    ASSERT_TRUE(renameCategory(db.data(), by, added, QStringLiteral("休闲零食")).ok());
    ASSERT_TRUE(deleteCategory(db.data(), by, added).ok());
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0);
}
