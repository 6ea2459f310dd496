/*
 * Tests the functions that build combo-box item lists from small tables, such as sites, handlers
 * and locations. Each call returns a result that is dereferenced for the list, and an unknown list
 * kind gives a failed result instead.
 */
#include "foundation/logic/settings/ComboLists.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(ComboLists, FillFromTheSmallLists)
{
    TestDatabase db;
    // With no sites stored, the list holds only 所有站点. Stored site names come before it.
    EXPECT_EQ(*siteComboItems(db.data()), QStringList{QStringLiteral("所有站点")});
    db.exec(QStringLiteral("insert into 站点(站点名称) values('总店'),('分店')"));
    EXPECT_EQ(*siteComboItems(db.data()),
              (QStringList{QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("所有站点")}));
    db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('01','王'),('02','安')"));
    EXPECT_EQ(*fillComboItems(db.data(), MoneyList::Handlers),
              (QStringList{QStringLiteral("安"), QStringLiteral("王")})); // GBK order: an before wang
    db.exec(QStringLiteral("insert into 货位(货位名称) values('一号仓库'),('门店仓库')"));
    // Locations come from a separate function, here giving 门店仓库 before 一号仓库.
    EXPECT_EQ(*addComboItems(db.data(), AddedList::Locations),
              (QStringList{QStringLiteral("门店仓库"), QStringLiteral("一号仓库")}));
    // A MoneyList value outside the named ones yields a failed result, not an empty list.
    EXPECT_FALSE(fillComboItems(db.data(), MoneyList(5)).ok());
}

TEST(ComboLists, BlankRowIsSkippedAndTheRestListed)
{
    TestDatabase db;
    // Handler names that are empty or only a space are left out, and the other names are still
    // listed.
    db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('01','王'),('02',''),('03',' '),('04','安')"));
    EXPECT_EQ(*fillComboItems(db.data(), MoneyList::Handlers),
              (QStringList{QStringLiteral("安"), QStringLiteral("王")}));
}
