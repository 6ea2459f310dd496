// A server whose link has gone silent (its packets dropped, as a cable cut beyond the switch): no program waits on it
// longer than a restore's door does. A read gives up within that time in the words of a lost connection, and with the
// link back the next read works; a set's opening with the server out of reach ends within about the time to connect,
// in the words of a server that cannot be reached, and nothing else waits on the server once it was found so.
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

const QString kSet = QStringLiteral("silent_set");

// Skips where no server of the test's own can be had; fails where it could not be made.
#define SERVER_BEHIND_A_LINK(server)                                                                                   \
    SERVER_ONLY();                                                                                                     \
    ServerBehindLink server;                                                                                           \
    if (!server.unusable().isEmpty()) GTEST_SKIP() << server.unusable().toStdString();                                 \
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString()

} // namespace

TEST(SilentServer, AReadGivesUpWithinTheDoorsTimeAndTheNextReadWorksWithTheLinkBack)
{
    SERVER_BEHIND_A_LINK(server);
    ASSERT_TRUE(server.makeSet(kSet).ok());
    FromServersNetwork there(server);
    ASSERT_TRUE(there.ok());
    Tdata office;
    ASSERT_TRUE(office.open(server.overNetwork(kSet)).ok());
    const QString sql = QStringLiteral("select count(*) from 日志");
    ASSERT_TRUE(office.scalar(sql).ok());

    ASSERT_TRUE(server.setLink(false));
    QElapsedTimer waited;
    waited.start();
    std::optional<Result<QVariant>> read;
    bool cut = false;
    {
        // the program as it was waited a quarter of an hour: its connection is cut here after two and a half minutes
        SilenceWatchdog watchdog(office, std::chrono::seconds(150));
        read = office.scalar(sql);
        cut = watchdog.fired();
    }
    const qint64 seconds = waited.elapsed() / 1000;
    ASSERT_TRUE(server.setLink(true));
    EXPECT_FALSE(cut) << "the read still waited on the silent server after two and a half minutes";
    EXPECT_LT(seconds, 90);
    ASSERT_FALSE(read->ok());
    EXPECT_TRUE(read->error().message.startsWith(QStringLiteral("与数据库的连接已断开")))
        << read->error().message.toStdString();
    EXPECT_EQ(read->error().kind, ErrorKind::Disconnected);

    const Result<QVariant> again = office.scalar(sql);
    EXPECT_TRUE(again.ok()) << again.error().message.toStdString();
}

TEST(SilentServer, AnOpeningWithTheServerOutOfReachEndsWithinAboutTheTimeToConnect)
{
    SERVER_BEHIND_A_LINK(server);
    ProgramFolderFixture program;
    AccountSetRegistry registry(program.folder);
    ASSERT_TRUE(registry.open().ok());
    const Result<TAccountSet> set = registry.add(program.fields(QStringLiteral("门店")));
    ASSERT_TRUE(set.ok());
    ASSERT_TRUE(datasource::writeServerFile(registry.folderOf(*set), server.overNetwork(kSet)).ok());
    FromServersNetwork there(server);
    ASSERT_TRUE(there.ok());
    ASSERT_TRUE(server.setLink(false));

    QElapsedTimer waited;
    waited.start();
    Tdata data;
    const Result<void> opened = openAccountSetData(data, registry, *set);
    const qint64 seconds = waited.elapsed() / 1000;
    ASSERT_TRUE(server.setLink(true));
    // the connection's ten seconds and a ping's five, never a password's check after them
    EXPECT_LT(seconds, 20);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().detail.contains(QStringLiteral("无法连接数据库服务器")))
        << opened.error().detail.toStdString();
    EXPECT_FALSE(opened.error().detail.contains(QStringLiteral("密码"))) << opened.error().detail.toStdString();
    EXPECT_EQ(opened.error().kind, ErrorKind::Disconnected);
}
