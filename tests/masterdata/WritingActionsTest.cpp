// Master data's writing actions called straight through the logic, as another program or a forged window
// could: each checks its right and its operator itself, and none leaves anything behind when it fails.
#include "tests/support/WritingActions.h"
#include "masterdata/logic/CategoryStore.h"
#include "masterdata/logic/CustomerRecords.h"
#include "masterdata/logic/MemberDiscounts.h"
#include "masterdata/logic/MemberSave.h"
#include "masterdata/logic/MemberTopUp.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/logic/PointsRedemption.h"
#include "masterdata/logic/ProductRemoval.h"
#include "masterdata/logic/ProductStore.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// Setup for actions that need no existing rows: the member discounts and the new gift write into
// an otherwise empty database.
void nothing(TestDatabase &) {}

// A location with its table, product S1 in category B1, customer K1, supplier G1, salesman Y1, member 8801 with
// 100 points and 50 stored, a gift of 10 points.
void someRecords(TestDatabase &db)
{
    // The rows below give every action a record to change, delete, copy or redeem against, so each
    // write reaches its tables instead of stopping early for want of data.
    db.addLocation(QStringLiteral("一号库"));
    db.exec(QStringLiteral("insert into 类别(编码,类名,父项编码) values('B1','食品','0')"));
    db.addProduct(QStringLiteral("S1"), QStringLiteral("毛巾"));
    // Only S1 exists at this point, so this update puts just that product into category B1.
    db.exec(QStringLiteral("update 商品 set 类别='B1'"));
    db.exec(QStringLiteral("insert into 客户(编码,公司名,性质) values('K1','老客户','售价')"));
    // K1 gets one remembered price for S1, so deleting the customer together with its prices has a
    // row in 客户售价 to remove.
    db.exec(QStringLiteral("insert into 客户售价(客户编码,商品编码,最近售价) values('K1','S1',3)"));
    db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('G1','老供应商')"));
    db.exec(QStringLiteral("insert into 业务员(客服代号,业务员姓名) values('Y1','王五')"));
    db.exec(QStringLiteral("insert into 会员(快捷码,持卡人姓名,身份证号,电话,卡号,邮编,购物目的,会员售价,性别) "
                           "values('WF','王芳','ID','138','8801',100,50,'普通会员折扣','女')"));
    // The gift row is named after product 毛巾 and costs 10 points; the redemption below uses it.
    db.exec(QStringLiteral("insert into 积分兑换表(spname,jf_cou) values('毛巾',10)"));
}

// The boxes' texts as the window checks them: every field, trimmed.
QStringList boxes(const PartyTable &t, const QStringList &texts)
{
    // If the check refuses the texts, valueOr hands on an empty list, and the write is then called
    // with no values.
    return checkedPartyValues(t, texts).valueOr({});
}

// Builds an action that needs the table's own right, starts from someRecords and inserts the
// checked boxes; texts is captured by copy, so the list outlives this call.
WritingAction insertParty(const char *name, const PartyTable &t, const QStringList &texts)
{
    return {name, t.right, someRecords, [&t, texts](TestDatabase &db, const OperatorContext &by) {
                return insertPartyRecord(db.data(), by, t, boxes(t, texts));
            }};
}

const std::vector<WritingAction> &masterdataActions()
{
    // Built once on first use and shared by both tests below, so each check runs over the same
    // actions with the same rights and setups.
    static const std::vector<WritingAction> actions = {
        insertParty("new customer", customerTable(),
                    {QStringLiteral("K2"), QStringLiteral("新客户"), QStringLiteral("地址"), QStringLiteral("售价")}),
        insertParty("new supplier", supplierTable(), {QStringLiteral("G2"), QStringLiteral("新供应商")}),
        insertParty("new location", locationTable(), {QStringLiteral("L2"), QStringLiteral("二号库")}),
        insertParty("new salesman", salesmanTable(), {QStringLiteral("Y2"), QStringLiteral("赵六")}),
        {"change a supplier", supplierTable().right, someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // Key G1 and its name match the supplier someRecords made, so the update meets an
             // existing row.
             return updatePartyRecord(db.data(), by, supplierTable(),
                                      boxes(supplierTable(), {QStringLiteral("G1"), QStringLiteral("老供应商"),
                                                              QStringLiteral("新联系人")}));
         }},
        {"delete a supplier", supplierTable().right, someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             return deletePartyRecord(db.data(), by, supplierTable(), QStringLiteral("G1"), QStringLiteral("老供应商"));
         }},
        {"delete a customer and its prices", customerTable().right, someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // K1 is the customer given a price row above, so this delete has rows to reach in
             // both 客户 and 客户售价.
             return deleteCustomer(db.data(), by, QStringLiteral("K1"), QStringLiteral("老客户"), true, true);
         }},
        {"copy a product", productRight(), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // The result is passed through outcome, so this lambda returns the same kind of value
             // as the actions that call the logic without it.
             return outcome(copyProduct(db.data(), by, QStringLiteral("S1")));
         }},
        {"delete a product", productRight(), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             return outcome(deleteProducts(db.data(), by, {QStringLiteral("S1")}));
         }},
        {"new category", productRight(), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // The code B1 is the one someRecords already gave to category 食品.
             return outcome(addCategory(db.data(), by, QStringLiteral("B1"), QStringLiteral("饮料")));
         }},
        {"rename a category", productRight(), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             return renameCategory(db.data(), by, QStringLiteral("B1"), QStringLiteral("零食"));
         }},
        {"new member", QStringLiteral("会员资料管理"), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // Card 8802 differs from the 8801 already on file.
             return insertMember(db.data(), by,
                                 {QStringLiteral("LXH"), QStringLiteral("李小花"), QStringLiteral("ID2"),
                                  QStringLiteral("139"), QStringLiteral("05-01"), QStringLiteral("8802"), QString(),
                                  QStringLiteral("普通"), QStringLiteral("普通会员折扣"), QStringLiteral("女")});
         }},
        {"delete a member", QStringLiteral("会员资料管理"), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             return deleteMember(db.data(), by, QStringLiteral("8801"));
         }},
        {"member card top-up of 10,000", QStringLiteral("会员资料管理"), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // The amount reaches the logic as text, just as a window would pass it.
             return topUpStoredValue(db.data(), by, QStringLiteral("8801"), QStringLiteral("10000"));
         }},
        {"member discounts", QStringLiteral("会员折扣设置"), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // Both rates are given as text and written into an empty database.
             return replaceMemberDiscounts(db.data(), by, QStringLiteral("0.8"), QStringLiteral("0.9"));
         }},
        {"redeem points", QStringLiteral("会员折扣设置"), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // The 20 matches two of the 10-point gifts that someRecords puts in 积分兑换表.
             return outcome(redeemPoints(
                 db.data(), by,
                 {QStringLiteral("8801"), QStringLiteral("王芳"), QStringLiteral("毛巾"), QStringLiteral("2"), 20}));
         }},
        {"adjust points", QStringLiteral("会员折扣设置"), someRecords,
         [](TestDatabase &db, const OperatorContext &by) {
             // The 100 matches the points the setup comment gives member 8801.
             return adjustPoints(db.data(), by,
                                 {QStringLiteral("8801"), QStringLiteral("王芳"), QStringLiteral("5"), 100});
         }},
        {"new gift", QString(), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // The third field is left empty.
             return addPointsGift(db.data(), by, {QStringLiteral("杯子"), QStringLiteral("20"), QString()});
         }},
    };
    return actions;
}

} // namespace

// Each action in the list is run by the shared helper against an operator who lacks the action's
// right and against an unknown operator; every such call must be refused.
TEST(CallingTheLogicDirectly, EveryMasterDataWriteRefusesAnOperatorWithoutTheRightOrUnknown)
{
    expectEveryActionChecksItsRight(masterdataActions());
}

TEST(InjectedFailure, EveryMasterDataWriteLeavesEveryTableAsItWas)
{
    // Each action is run with a failure injected at each table it writes, and every table must
    // afterwards be as it was before the call.
    expectEveryActionAtomicAtEveryWrittenTable(masterdataActions());
}
