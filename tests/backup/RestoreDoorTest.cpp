// The door a restore closes on its set lasts no longer than the restore, and nothing a program does at a closed door
// makes the restore fail once it has ended anyone.
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/ServerSetCopy.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <list>
#include <memory>
#include <thread>
#include <unistd.h>

// A program that retries its opening without a pause while the door is closed is turned away at the door each time:
// the restore, which has just ended the back offices, takes the set and replaces it every time, and the program opens
// the restored set once the restore is done. On a server each try is a session on the set's database that the door
// turns away: no user of the set, it never makes the restore fail.
TEST(RestoreDoor, AnOpenerRetryingWithoutAPauseNeverMakesTheRestoreFailOnceTheOfficesAreEnded)
{
    const SetAndBackup set;
    const QStringList saved = set.handlers();
    ASSERT_FALSE(saved.isEmpty());
    QTemporaryDir programs;
    std::list<ChildProgram> openers;
    for (int opener = 0; opener < 3; ++opener) {
        openers.emplace_back(programs.path(), QStringLiteral("tillfront%1").arg(opener),
                             QStringList{QStringLiteral("keep-opening"), set.folder});
        ASSERT_TRUE(openers.back().waitUntilReady());
    }
    for (int restore = 0; restore < (set.onServer ? 8 : 20); ++restore) {
        SCOPED_TRACE(restore);
        set.addHandler(QStringLiteral("还原前"));
        // they begin where the back offices are ended: the door is closed by then
        const backup::BackOfficeEnder ender(
            [&] {
                for (ChildProgram &opener : openers)
                    EXPECT_EQ(opener.run("open"), "refused");
                return backup::TerminationReport{};
            },
            [](qint64) { return false; });
        const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, set.backupFile, ender);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(set.handlers(), saved);
        for (ChildProgram &opener : openers)
            EXPECT_EQ(opener.readLine(), "opened");
    }
}

// A program that connects to a server set as the back offices are ended is turned away at the door, but its session may
// take a while to go (a slow computer, a slow link), longer than the server waits for a database's sessions to go
// before it renames it: it is no user of the set, and the restore, which has just ended the back offices, neither waits
// on it nor fails for it.
TEST(RestoreDoor, AProgramTurnedAwayAtTheDoorThatIsSlowToLeaveNeverMakesTheRestoreFail)
{
    SERVER_ONLY();
    const SetAndBackup set;
    const QStringList saved = set.handlers();
    set.addHandler(QStringLiteral("还原前"));
    std::thread slow;
    const backup::BackOfficeEnder ender(
        [&] {
            std::promise<bool> turnedAway;
            std::future<bool> told = turnedAway.get_future();
            slow = std::thread([&set, &turnedAway] {
                const QString name = QStringLiteral("slow-to-leave");
                {
                    QSqlDatabase db = testserver::connection(set.server, name);
                    QSqlQuery door(db);
                    turnedAway.set_value(door.exec(serverdoor::closed()) && door.next() && door.value(0).toBool());
                    QThread::sleep(8); // then it goes, as the door told it
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
            EXPECT_TRUE(told.get());
            return backup::TerminationReport{};
        },
        [](qint64) { return false; });
    const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, set.backupFile, ender);
    if (slow.joinable()) slow.join();
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), saved);
}

namespace {

// A set on a server of its own network, a backup of it taken over the network, and a row added since; the restores of
// the tests run from the namespace.
class SetBehindALink {
  public:
    // Sets it up; a skip or a failure of the test when it cannot be had.
    void prepare()
    {
        if (::geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
        if (!server.unusable().isEmpty()) GTEST_SKIP() << server.unusable().toStdString();
        ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
        ASSERT_TRUE(server.makeSet(database).ok());
        folder = setDir.path() + QStringLiteral("/");
        ASSERT_TRUE(datasource::writeServerFile(folder, server.overNetwork(database)).ok());
        dump = out.path() + QStringLiteral("/备份.dump");
        const Result<backup::SetCopyReport> saved = backup::backupSet(folder, dump, noBackOffices);
        ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();
        addHandler(QStringLiteral("备份之后"));
    }
    QStringList handlers()
    {
        Tdata data;
        if (!data.open(server.here(database))) return {};
        return data.column(QStringLiteral("select 经手人 from 经手人 order by 经手人")).valueOr({});
    }
    void addHandler(const QString &name)
    {
        Tdata data;
        ASSERT_TRUE(data.open(server.here(database)).ok());
        ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
    }
    // Why a program of this computer cannot open the set; empty when it opens.
    QString opening()
    {
        Tdata data;
        const Result<void> opened = data.open(server.here(database));
        return opened ? QString() : opened.error().message + QLatin1Char(' ') + opened.error().detail;
    }
    // Whether the set opens to a program of this computer within a minute and a half.
    bool opensWithinAMinute()
    {
        for (QDeadlineTimer patience(90000); !patience.hasExpired(); QThread::sleep(1))
            if (opening().isEmpty()) return true;
        return false;
    }
    // Whether the sessions of every restore before have left the server (within the door's time and a little): a
    // restore ended a moment ago may still hold the set's restore lock while the server ends its session.
    bool earlierRestoresGone()
    {
        const QString name = QStringLiteral("restores-gone");
        bool gone = false;
        {
            QSqlDatabase db = testserver::connection(server.here(QStringLiteral("postgres")), name);
            for (QDeadlineTimer patience((serverdoor::kSilentSeconds + 5) * 1000); !gone && !patience.hasExpired();
                 QThread::msleep(100)) {
                QSqlQuery q(db);
                gone = q.exec(QStringLiteral(
                           "select count(*) from pg_stat_activity where application_name = 'safekeep'")) &&
                       q.next() && q.value(0).toInt() == 0;
            }
        }
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
        return gone;
    }
    // A restore of the backup (or of `file`) from the namespace, stopping at `moment` (see the stand-in program).
    std::unique_ptr<ChildProgram> restore(const QString &moment = {}, const QString &file = {})
    {
        QStringList arguments{QStringLiteral("restore-in"), server.network(), folder, file.isEmpty() ? dump : file};
        if (!moment.isEmpty()) arguments << moment;
        // each from a folder of its own: the program is copied there
        const QString folder = programs.filePath(QString::number(++m_restores));
        QDir().mkpath(folder);
        return std::make_unique<ChildProgram>(folder, QStringLiteral("safekeep"), arguments);
    }
    // Letters in what a person is shown, the names of the server, its database and its user, and the log's path aside.
    bool hasEnglish(QString shown) const
    {
        const DataSource named = server.overNetwork(database);
        for (const QString &name : {folder + QStringLiteral("safekeep.log"), named.host, named.database, named.user})
            shown.remove(name);
        return shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    }

    ServerBehindLink server;
    const QString database = QStringLiteral("door_set");
    QTemporaryDir setDir, out, programs;
    QString folder, dump;

  private:
    int m_restores = 0;
};

} // namespace

// The restore's computer leaves the network while the set's door is closed: the server gives the door's session up
// within about half a minute, and the set opens again to every program although the restore still runs. When the
// computer is back, the restore finds its door gone and replaces nothing: a program may have opened the set meanwhile.
TEST(RestoreDoor, TheSetOpensWithinAMinuteOfTheRestoresComputerLeavingTheNetworkAndTheRestoreThenReplacesNothing)
{
    SERVER_ONLY();
    SetBehindALink set;
    set.prepare();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    const QStringList before = set.handlers();
    ASSERT_TRUE(before.contains(QStringLiteral("备份之后")));

    const std::unique_ptr<ChildProgram> restoring = set.restore();
    ASSERT_EQ(restoring->readLine(), "ending"); // the door is closed
    const QString refused = set.opening();
    EXPECT_TRUE(refused.contains(SetLock::restoreRunningWords())) << refused.toStdString();

    ASSERT_TRUE(set.server.setLink(false));
    EXPECT_TRUE(set.opensWithinAMinute()) << "the set stayed closed after its restore's computer left the network";

    ASSERT_TRUE(set.server.setLink(true));
    restoring->process().write("go on\n");
    const QString said = QString::fromUtf8(restoring->readLine());
    EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败! 还原时与数据库服务器的连接中断过")))
        << said.toStdString();
    EXPECT_TRUE(restoring->process().waitForFinished(30000));
    EXPECT_EQ(set.handlers(), before);
}

// The restore's computer leaves the network in the swap itself: right after the door's session found the door still
// closed, or with the swap's COMMIT on its way. The server gives the session up within about half a minute and undoes
// the swap with it, the set opens to other programs and what they write meanwhile stays; back on the network the
// restore says in words that it replaced nothing. A restore whose pg_restore cannot reach the server is told so in the
// network's words, never as a damaged backup. No English of the server, the client library or a tool is shown.
TEST(RestoreDoor, ALinkLostInTheSwapReplacesNothingAndWhatProgramsWroteMeanwhileStays)
{
    SERVER_ONLY();
    SetBehindALink set;
    set.prepare();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    QStringList expected = set.handlers();
    const struct {
        const char *moment;
        QString writtenMeanwhile;
    } moments[] = {{"door-checked", QStringLiteral("门查过之后")}, {"commit", QStringLiteral("提交途中")}};
    for (const auto &c : moments) {
        SCOPED_TRACE(c.moment);
        const std::unique_ptr<ChildProgram> restoring = set.restore(QString::fromLatin1(c.moment));
        ASSERT_EQ(restoring->readLine(), "ending");
        restoring->process().write("go on\n");
        ASSERT_EQ(restoring->readLine(), "at the moment");
        ASSERT_TRUE(set.server.setLink(false));
        restoring->process().write("go on\n");
        ASSERT_TRUE(set.opensWithinAMinute()) << "the set stayed closed after its restore's computer left the network";
        set.addHandler(c.writtenMeanwhile);
        expected << c.writtenMeanwhile;
        expected.sort();

        ASSERT_TRUE(set.server.setLink(true));
        const QString said = QString::fromUtf8(restoring->readLine());
        EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败!"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("账套的数据库没有被替换"))) << said.toStdString();
        EXPECT_FALSE(set.hasEnglish(said)) << said.toStdString();
        EXPECT_TRUE(restoring->process().waitForFinished(30000));
        EXPECT_EQ(set.handlers(), expected);
    }

    const std::unique_ptr<ChildProgram> restoring = set.restore(QStringLiteral("restoring"));
    ASSERT_EQ(restoring->readLine(), "at the moment");
    ASSERT_TRUE(set.server.setLink(false));
    restoring->process().write("go on\n");
    const QString said = QString::fromUtf8(restoring->readLine());
    EXPECT_TRUE(set.server.setLink(true));
    EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败!"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("已损坏"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("网络"))) << said.toStdString();
    EXPECT_FALSE(set.hasEnglish(said)) << said.toStdString();
    EXPECT_TRUE(restoring->process().waitForFinished(30000));
    EXPECT_EQ(set.handlers(), expected);
}

namespace {

// A copy of `dump` cut in the middle of its data, its checksum written anew: its table of contents whole (as far as
// pg_restore's listing reads), its data not.
QString cutInItsData(const QString &dump, const QString &folder)
{
    const QByteArray bytes = fileBytes(dump);
    const QString cut = folder + QStringLiteral("/中间截断.dump");
    const auto listed = [&](qsizetype size) {
        writeFile(cut, bytes.left(size));
        return backup::checkServerDump(cut, {}).ok();
    };
    // the shortest length that still lists: where the data begins
    qsizetype unlisted = 0, listing = bytes.size();
    while (listing - unlisted > 1) {
        const qsizetype middle = (unlisted + listing) / 2;
        (listed(middle) ? listing : unlisted) = middle;
    }
    writeFile(cut, bytes.left((listing + bytes.size()) / 2));
    EXPECT_TRUE(backup::writeChecksumFile(cut, backup::fileChecksum(cut).valueOr(QString())).ok());
    return cut;
}

// Lets a stopped restore go on at once (a line written to it is otherwise sent only as this process next waits on it).
void goOn(ChildProgram &restoring)
{
    restoring.process().write("go on\n");
    restoring.process().waitForBytesWritten(5000);
}

} // namespace

// A backup is called damaged only when reading it fails. A sound backup whose restore loses the server for a while
// (the link down as the restore connects, a little longer than it waits to connect; or down in the middle of the
// restore, long enough for it to give the silent server up) is said in the network's words, the link being back when it
// says so, and nothing is replaced. A backup cut in the middle of its data, its checksum written anew, is said to be
// damaged, the server unreachable meanwhile or not.
TEST(RestoreDoor, ABackupIsCalledDamagedOnlyWhenReadingItFailsWhateverTheNetworkDid)
{
    SERVER_ONLY();
    SetBehindALink set;
    set.prepare();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    const QStringList before = set.handlers();
    const QString cut = cutInItsData(set.dump, set.out.path());
    const QString network = QStringLiteral("网络"), damaged = QStringLiteral("已损坏"),
                  notASet = QStringLiteral("不是本程序能打开");
    const struct {
        const char *name;
        bool cutBackup, linkDownFirst;
        const char *moment;
        std::function<void(ChildProgram &)> meanwhile; // with the link down
        QString words, never;
    } cases[] = {
        {"the link down for 13 s as the restore connects", false, false, "restoring",
         [&](ChildProgram &restoring) {
             ASSERT_EQ(restoring.readLine(), "at the moment");
             ASSERT_TRUE(set.server.setLink(false));
             goOn(restoring);
             QThread::sleep(13);
         },
         network, damaged},
        {"the link down for 34 s in the middle of the restore", false, false, "restoring",
         [&](ChildProgram &restoring) {
             ASSERT_EQ(restoring.readLine(), "at the moment");
             const RestoreHeldMidway midway(set.server.here(QStringLiteral("postgres")), set.server.here(set.database));
             ASSERT_TRUE(midway.held());
             goOn(restoring);
             ASSERT_TRUE(midway.restoreWaits());
             ASSERT_TRUE(set.server.setLink(false));
             QThread::sleep(34);
             ASSERT_TRUE(set.server.setLink(true));
         },
         network, damaged},
        {"the link down for 13 s as the restored database is opened as a set", false, false, "opening",
         [&](ChildProgram &restoring) {
             ASSERT_EQ(restoring.readLine(), "at the moment");
             ASSERT_TRUE(set.server.setLink(false));
             goOn(restoring);
             QThread::sleep(13);
         },
         network, notASet},
        {"a backup cut in its data, the server reachable", true, false, "", {}, damaged, network},
        {"a backup cut in its data, the link down throughout", true, true, "", {}, damaged, network},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(set.earlierRestoresGone());
        if (c.linkDownFirst) {
            ASSERT_TRUE(set.server.setLink(false));
        }
        const std::unique_ptr<ChildProgram> restoring =
            set.restore(QString::fromLatin1(c.moment), c.cutBackup ? cut : QString());
        if (c.meanwhile) c.meanwhile(*restoring);
        if (!c.linkDownFirst) {
            ASSERT_TRUE(set.server.setLink(true)); // back before the restore says anything
        }
        const QString said = QString::fromUtf8(restoring->readLine());
        ASSERT_TRUE(set.server.setLink(true));
        EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败!"))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.words)) << said.toStdString();
        EXPECT_FALSE(said.contains(c.never)) << said.toStdString();
        EXPECT_FALSE(set.hasEnglish(said)) << said.toStdString();
        EXPECT_TRUE(restoring->process().waitForFinished(30000));
        EXPECT_EQ(set.handlers(), before);
    }
}

// A program turned away at the door whose link is cut right after: its session stays on the server (which has not
// noticed yet) while the restore swaps the set in. It is no user of the set: the restore does not wait on it or fail
// for it.
TEST(RestoreDoor, AProgramTurnedAwayAtTheDoorWhoseLinkIsCutNeverMakesTheRestoreFail)
{
    SERVER_ONLY();
    SetBehindALink set;
    set.prepare();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    QStringList saved = set.handlers();
    saved.removeAll(QStringLiteral("备份之后"));
    // the restore on the server's own computer (its socket): the link cut is the turned-away program's alone
    QTemporaryDir local;
    const QString folder = local.path() + QStringLiteral("/");
    ASSERT_TRUE(datasource::writeServerFile(folder, set.server.here(set.database)).ok());
    std::promise<void> restored;
    std::thread cutOff;
    const backup::BackOfficeEnder ender(
        [&] {
            std::promise<bool> turnedAway;
            std::future<bool> told = turnedAway.get_future();
            cutOff = std::thread([&set, &turnedAway, over = restored.get_future()] {
                const QString name = QStringLiteral("cut-off");
                {
                    const FromServersNetwork there(set.server);
                    QSqlDatabase db = testserver::connection(set.server.overNetwork(set.database), name);
                    QSqlQuery door(db);
                    turnedAway.set_value(there.ok() && door.exec(serverdoor::closed()) && door.next() &&
                                         door.value(0).toBool());
                    over.wait(); // its session stays as long as the restore runs
                    door = QSqlQuery();
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
            EXPECT_TRUE(told.get());
            EXPECT_TRUE(set.server.setLink(false));
            return backup::TerminationReport{};
        },
        [](qint64) { return false; });
    const Result<backup::SetCopyReport> done = backup::restoreSet(folder, set.dump, ender);
    restored.set_value();
    if (cutOff.joinable()) cutOff.join();
    EXPECT_TRUE(set.server.setLink(true));
    ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
    EXPECT_EQ(set.handlers(), saved);
}

// A server that falls silent while a backup dumps it is given up once, within the door's time: the backup says the
// network, and nothing of it waits on that server again.
TEST(SilentServer, ABackupWhoseServerFallsSilentEndsWithinTheDoorsTime)
{
    SERVER_ONLY();
    SetBehindALink set;
    set.prepare();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    // pg_dump waits, connected, for a table another session of the server holds
    const QString holding = QStringLiteral("holding"), watching = QStringLiteral("watching");
    {
        QSqlDatabase holder = testserver::connection(set.server.here(set.database), holding);
        ASSERT_TRUE(holder.transaction());
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("lock table 经手人 in access exclusive mode")));
        std::future<Result<backup::SetCopyReport>> backingUp = std::async(std::launch::async, [&set] {
            const FromServersNetwork there(set.server);
            if (!there.ok()) return Result<backup::SetCopyReport>(makeError(QStringLiteral("no network namespace")));
            return backup::backupSet(set.folder, set.out.path() + QStringLiteral("/静默.dump"), noBackOffices);
        });
        const auto dumpWaits = [&] {
            QSqlQuery q(testserver::connection(set.server.here(QStringLiteral("postgres")), watching));
            for (QDeadlineTimer patience(10000); !patience.hasExpired(); QThread::msleep(50))
                if (q.exec(QStringLiteral("select count(*) from pg_stat_activity where application_name = 'safekeep' "
                                          "and wait_event_type = 'Lock'")) &&
                    q.next() && q.value(0).toInt() > 0)
                    return true;
            return false;
        };
        const bool waits = dumpWaits();
        EXPECT_TRUE(waits);
        ASSERT_TRUE(set.server.setLink(false));
        QElapsedTimer silent;
        silent.start();
        const Result<backup::SetCopyReport> saved = backingUp.get();
        const qint64 took = silent.elapsed();
        EXPECT_TRUE(set.server.setLink(true));
        holder.rollback();
        holder.close();
        ASSERT_FALSE(saved.ok());
        const QString said = saved.error().message + saved.error().detail;
        EXPECT_TRUE(said.contains(QStringLiteral("网络"))) << said.toStdString();
        // the door's 30 s and a margin: never the tool's wait and a connection's after it
        EXPECT_LT(took, 38000) << took;
    }
    for (const QString &name : {holding, watching})
        QSqlDatabase::removeDatabase(name);
}
