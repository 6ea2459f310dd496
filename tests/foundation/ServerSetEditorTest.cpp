// The account-set editor's server choice, against the test cluster.
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/windows/add_frm.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

TEST(ServerSetEditor, TestsTheConnectionThenCreatesASetThatOpensOnTheServer)
{
    SERVER_ONLY();
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());

    Tadd_frm editor(registry, QStringLiteral("1"), QString(), Tadd_frm::Options{});
    auto *server = editor.findChild<QGroupBox *>(QStringLiteral("ServerBox"));
    EXPECT_TRUE(server->isHidden());
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    EXPECT_FALSE(server->isHidden());
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("门店账套"));
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(QStringLiteral("门店"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(empty->host);
    editor.findChild<QSpinBox *>(QStringLiteral("ServerPort"))->setValue(empty->port);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(empty->database);

    // a user the server does not know: its own message
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(QStringLiteral("nobody_here"));
    editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection"))->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("数据库出错!"))) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("nobody_here")));

    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(empty->user);
    editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection"))->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("连接成功!"))) << prompts.last().toStdString();

    editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("账套创建成功!"));

    Result<QList<TAccountSet>> sets = registry.list();
    ASSERT_TRUE(sets.ok());
    ASSERT_EQ(sets->size(), 1);
    Tdata data;
    ASSERT_TRUE(openAccountSetData(data, registry, sets->first()).ok());
    EXPECT_TRUE(data.source().isServer());
    EXPECT_EQ(data.source().database, empty->database);
    EXPECT_TRUE(checkOperatorLogin(data, QStringLiteral("947"), QString()).ok());
    // the data source names the server, never a password
    EXPECT_EQ(datasource::current().database, empty->database);
    data.close();
    testserver::dropDatabase(*empty);
}
