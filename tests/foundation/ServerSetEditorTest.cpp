// The account-set editor's server choice, against the test cluster.
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/windows/accountsets/add_frm.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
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

    // a user the server does not know (with a password, as a server asking for one gets it): its own message
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(QStringLiteral("nobody_here"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->setText(QStringLiteral("not-the-password"));
    editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection"))->click();
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("连接数据库服务器失败!"))) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("nobody_here"))) << prompts.last().toStdString();

    editor.findChild<QLineEdit *>(QStringLiteral("ServerPassword"))->clear(); // the password file's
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

// 演示账套 on a server: the new database holds the demo shop's master data as the shipped file set does (the
// file set's demo receipts are approved by makeseed, which the editor leaves to the user).
TEST(ServerSetEditor, DemoSetOnAServerHoldsTheShippedDemoData)
{
    SERVER_ONLY();
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    // the build's program folder (the tests run in the build folder)
    const QString shipped = QDir(QStringLiteral("program")).absolutePath();
    QDir().mkpath(f.folder + QStringLiteral("sourcedata"));
    ASSERT_TRUE(QFile::copy(demoset::scriptFile(shipped), demoset::scriptFile(f.folder)));
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());

    Tadd_frm editor(registry, QStringLiteral("1"), QString(), Tadd_frm::Options{});
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit1"))->setText(QStringLiteral("演示账套"));
    editor.findChild<QLineEdit *>(QStringLiteral("RzEdit2"))->setText(QStringLiteral("演示商贸有限公司"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(empty->host);
    editor.findChild<QSpinBox *>(QStringLiteral("ServerPort"))->setValue(empty->port);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(empty->database);
    editor.findChild<QLineEdit *>(QStringLiteral("ServerUser"))->setText(empty->user);
    editor.findChild<QCheckBox *>(QStringLiteral("ServerDemo"))->setChecked(true);
    editor.findChild<QAbstractButton *>(QStringLiteral("RzBitBtn4"))->click();
    ASSERT_EQ(prompts.last().toStdString(), "账套创建成功!");

    Tdata onServer, inFile;
    ASSERT_TRUE(onServer.open(*empty).ok());
    ASSERT_TRUE(inFile.open(shipped + QStringLiteral("/ZT001/KVLR.db")).ok());
    EXPECT_TRUE(checkOperatorLogin(onServer, QStringLiteral("947"), QString()).ok());
    for (const char *sql : {"select 品名 from 商品 order by 品名 collate GBK, 编码",
                            "select 工号 from 权限密码 order by 工号", "select 货位名称 from 货位 order by 货位名称"}) {
        SCOPED_TRACE(sql);
        Result<QStringList> server = onServer.column(QString::fromUtf8(sql));
        ASSERT_TRUE(server.ok()) << server.error().detail.toStdString();
        EXPECT_FALSE(server->isEmpty());
        EXPECT_EQ(*server, *inFile.column(QString::fromUtf8(sql)));
    }
    onServer.close();
    testserver::dropDatabase(*empty);
}

TEST(ServerSetEditorWindow, TestConnectionNamesWhatIsMissingInWordsBeforeTrying)
{
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    AccountSetRegistry registry(f.folder);
    ASSERT_TRUE(registry.open().ok());
    Tadd_frm editor(registry, QStringLiteral("1"), QString(), Tadd_frm::Options{});
    editor.findChild<QComboBox *>(QStringLiteral("EngineBox"))->setCurrentIndex(1);
    editor.show();
    const auto test = [&] {
        userClick(editor.findChild<QAbstractButton *>(QStringLiteral("TestConnection")));
        return prompts.last();
    };
    EXPECT_EQ(test(), QStringLiteral("请先填写服务器!"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerHost"))->setText(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(test(), QStringLiteral("请先填写数据库!"));
    editor.findChild<QLineEdit *>(QStringLiteral("ServerDatabase"))->setText(QStringLiteral("shop"));
    EXPECT_EQ(test(), QStringLiteral("请先填写用户!"));
}
