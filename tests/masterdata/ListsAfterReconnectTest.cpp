// The master-data windows on a server set after the server ended the back office's session (a restart, a dropped
// link) and another action connected again: the member register closes, a picker searches and hands its choice over.
#include "masterdata/logic/MemberListModel.h"
#include "masterdata/windows/MemberForm.h"
#include "masterdata/windows/Pickers.h"

#include "MasterdataFixture.h"
#include "tests/masterdata/MemberTestData.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>

#include <functional>

using namespace masterdata;

namespace {

// A member, two customers and two suppliers.
class MasterdataListsAfterReconnect : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        MasterdataFixture::SetUp();
        db.exec(QStringLiteral("update 权限密码 set 会员资料管理='1' where 工号='001'"));
        addMember(db, QStringLiteral("ZXM"), QStringLiteral("周小梅"), QStringLiteral("88000001"));
        db.exec(
            QStringLiteral("insert into 客户(编码,公司名,性质) values('CD','城东店','批价'),('XH','西湖店','批价')"));
        db.exec(QStringLiteral("insert into 供应商(编码,公司名) values('FS','丰收粮油'),('HX','红星批发')"));
    }
    // The server ends the back office's session.
    void endSession() { EXPECT_TRUE(testserver::endConnection(db.data()).ok()); }
    // `text` typed into the picker's code box (the list follows the typing), the one row it lists clicked, then 选中.
    static void searchAndChoose(QDialog &picker, const QString &text)
    {
        userClick(picker.findChild<QLineEdit *>(QStringLiteral("Edit1")));
        typeIntoFocus(text);
        auto *grid = picker.findChild<DataGrid *>();
        ASSERT_EQ(grid->rowCount(), 1);
        clickGridRows(grid, {0});
        clickButton(picker, "btnChoose");
    }
    ScriptedPrompts prompts;
};

} // namespace

// 会员信息管理 open when the session ended; a picker listed on a new connection: the member list scrolls and 关闭
// closes the register.
TEST_F(MasterdataListsAfterReconnect, TheMemberRegisterClosesAfterAPickerConnectedAgain)
{
    SERVER_ONLY();
    MemberForm members(db.data());
    members.show();
    ASSERT_EQ(members.memberList()->rowCount(), 1);
    endSession();
    int listed = -1;
    whenOpen([&](QDialog &picker) {
        listed = picker.findChild<DataGrid *>()->rowCount();
        clickButton(picker, "btnClose");
    });
    EXPECT_FALSE(pickCustomer(db.data(), PartyWants::CodeAndName).has_value());
    EXPECT_EQ(listed, 2);
    members.findChild<DataGrid *>()->view()->scrollToBottom();
    EXPECT_EQ(members.memberList()->valueAt(0, QStringLiteral("卡号")).toString(), QStringLiteral("88000001"));
    clickButton(members, "SpeedButton1"); // 关闭
    EXPECT_FALSE(members.isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}

// A picker listed when the session ended: the user's search lists on a new connection and the chosen row is handed
// over.
TEST_F(MasterdataListsAfterReconnect, APickerSearchesOnANewConnectionAndHandsItsChoiceOver)
{
    SERVER_ONLY();
    const struct {
        const char *name;
        std::function<QString()> pick;
        std::function<void(QDialog &)> user;
        QString chosen;
    } pickers[] = {
        {"customer",
         [&] {
             const std::optional<PartyChoice> c = pickCustomer(db.data(), PartyWants::CodeAndName);
             return c ? c->code : QString();
         },
         [](QDialog &w) { searchAndChoose(w, QStringLiteral("XH")); }, QStringLiteral("XH")},
        {"supplier",
         [&] {
             const std::optional<PartyChoice> c = pickSupplier(db.data(), PartyWants::CodeAndName);
             return c ? c->code : QString();
         },
         [](QDialog &w) { searchAndChoose(w, QStringLiteral("FS")); }, QStringLiteral("FS")},
    };
    for (const auto &p : pickers) {
        SCOPED_TRACE(p.name);
        whenOpen([&](QDialog &picker) {
            ASSERT_EQ(picker.findChild<DataGrid *>()->rowCount(), 2);
            endSession();
            p.user(picker);
        });
        EXPECT_EQ(p.pick(), p.chosen);
    }
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.last().toStdString();
}
