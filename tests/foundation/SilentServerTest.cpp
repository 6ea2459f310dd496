// A server whose link has gone silent (its packets dropped, as a cable cut beyond the switch): no program waits on it
// longer than a restore's door does. A read gives up within that time in the words of a lost connection, nothing waits
// on the server again in that action, and with the link back the next read works; a set's opening with the server out
// of reach ends within about the time to connect, in the words of a server that cannot be reached, and nothing else
// waits on the server once it was found so. The server, for its part, lets a silent program's session go within the
// same time: its transaction, its locks and its place among the set's sessions.
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestServer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

const QString kSet = QStringLiteral("silent_set");
// The door's time and a margin: how long anything may take to give a silent peer up.
constexpr int kGiveUpMs = (serverdoor::kSilentSeconds + 5) * 1000;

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
    const qint64 elapsed = waited.elapsed();
    ASSERT_TRUE(server.setLink(true));
    EXPECT_FALSE(cut) << "the read still waited on the silent server after two and a half minutes";
    // the statement's own wait, never a connection's and a ping's after it
    EXPECT_LT(elapsed, kGiveUpMs);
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

// Two programs over the link: a till in the middle of a sale (its transaction holding a row and the sale numbers' lock,
// the server's answer to its last statement never acknowledged: the link went silent on its way) and an office idle
// (no transaction; a lock of its session's own stands for its place among the set's sessions). Within the door's time
// of the cut the server has ended both sessions: a program of this computer takes the row, the numbers' lock and the
// office's lock, and neither session is on the server's list.
TEST(SilentServer, WhatASilentProgramsSessionHeldIsLetGoWithinTheDoorsTime)
{
    SERVER_BEHIND_A_LINK(server);
    ASSERT_TRUE(server.makeSet(kSet).ok());
    Tdata here; // a program of the server's own computer, which the cut does not reach
    ASSERT_TRUE(here.open(server.here(kSet)).ok());
    const QString rename = QStringLiteral("update 经手人 set 经手人=? where 编号=?");
    ASSERT_TRUE(here.write(QStringLiteral("insert into 经手人(编号,经手人) values(?,?)"),
                           {QStringLiteral("01"), QStringLiteral("张三")})
                    .ok());
    const QString sessionLock = QStringLiteral("select pg_advisory_lock(20261217)");
    QVariantList sessions;
    FromServersNetwork there(server);
    ASSERT_TRUE(there.ok());
    Tdata till, office;
    for (Tdata *program : {&till, &office}) {
        ASSERT_TRUE(program->open(server.overNetwork(kSet)).ok());
        const Result<QVariant> pid = program->scalar(QStringLiteral("select pg_backend_pid()"));
        ASSERT_TRUE(pid.ok());
        sessions << *pid;
    }
    ASSERT_TRUE(office.scalar(sessionLock).ok());

    QDeadlineTimer letGo;
    {
        TransactionScope sale(till);
        ASSERT_TRUE(sale.started());
        ASSERT_TRUE(holdNumberLock(till, QStringLiteral("销售主")).ok());
        ASSERT_TRUE(till.write(rename, {QStringLiteral("李四"), QStringLiteral("01")}).ok());
        // the link goes down while the server is on the sale's last statement: its answer goes unacknowledged
        std::thread cut([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            letGo = QDeadlineTimer(kGiveUpMs);
            EXPECT_TRUE(server.setLink(false));
        });
        const Result<QVariant> last = till.scalar(QStringLiteral("select pg_sleep(1.5)"));
        cut.join();
        EXPECT_FALSE(last.ok());
    }
    ASSERT_TRUE(server.setLink(true));
    ASSERT_FALSE(letGo.hasExpired()) << "the till waited on the silent server past the door's time";

    // each wait of this computer's program ends by the deadline at the latest
    ASSERT_TRUE(here.setLockTimeout(int(std::max<qint64>(letGo.remainingTime(), 1))).ok());
    TransactionScope other(here);
    ASSERT_TRUE(other.started());
    EXPECT_TRUE(holdNumberLock(here, QStringLiteral("销售主")).ok()) << "the silent till's number lock is still held";
    const Result<int> renamed = here.write(rename, {QStringLiteral("王五"), QStringLiteral("01")});
    EXPECT_TRUE(renamed.ok()) << "the silent till's row is still locked";
    EXPECT_TRUE(other.commit().ok());
    ASSERT_TRUE(here.setLockTimeout(int(std::max<qint64>(letGo.remainingTime(), 1))).ok());
    EXPECT_TRUE(here.scalar(sessionLock).ok()) << "the silent office's session still holds its lock";
    const Result<QVariant> left =
        here.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid in (?, ?)"), sessions);
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(left->toInt(), 0);
}
