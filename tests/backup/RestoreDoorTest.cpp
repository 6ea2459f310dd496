// The door a restore closes on its set lasts no longer than the restore, and nothing a program does at a closed door
// makes the restore fail once it has ended anyone.
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

// Runs a tool to its end; false when it failed.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A tool of the system, also where a user's PATH does not look.
QString systemTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : found;
}

// A throwaway PostgreSQL server of this test's own, reached here through its Unix socket and over TCP from a network
// namespace made for it: a veth pair on a private /30 of this process, the server's end here, the other end there.
class ServerOnItsOwnNetwork {
  public:
    ServerOnItsOwnNetwork()
    {
        m_ip = systemTool(QStringLiteral("ip"));
        const QString runuser = systemTool(QStringLiteral("runuser"));
        const QStringList versions =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.value(versions.size() - 1));
        const struct passwd *postgres = ::getpwnam("postgres");
        if (m_ip.isEmpty()) {
            m_unusable = QStringLiteral("the ip tool (iproute2) is missing");
            return;
        }
        if (runuser.isEmpty() || !postgres || !QFile::exists(bin + QStringLiteral("initdb"))) {
            m_unusable = QStringLiteral("the PostgreSQL server and its user postgres are missing");
            return;
        }
        const qint64 pid = ::getpid();
        m_network = QStringLiteral("sldoor%1").arg(pid);
        m_here = QStringLiteral("sld%1a").arg(pid);
        const QString there = QStringLiteral("sld%1b").arg(pid);
        const QString subnet = QStringLiteral("10.254.%1.%2").arg((pid >> 6) & 0xff);
        const int first = int(pid & 0x3f) << 2;
        m_serverAddress = subnet.arg(first + 1);
        const QString restoreAddress = subnet.arg(first + 2);
        if (!runTool(m_ip, {QStringLiteral("netns"), QStringLiteral("add"), m_network})) {
            m_network.clear();
            m_unusable = QStringLiteral("network namespaces cannot be made here");
            return;
        }
        const QStringList inThere{QStringLiteral("-n"), m_network};
        const QList<QStringList> steps = {
            {QStringLiteral("link"), QStringLiteral("add"), m_here, QStringLiteral("type"), QStringLiteral("veth"),
             QStringLiteral("peer"), QStringLiteral("name"), there, QStringLiteral("netns"), m_network},
            {QStringLiteral("addr"), QStringLiteral("add"), m_serverAddress + QStringLiteral("/30"),
             QStringLiteral("dev"), m_here},
            {QStringLiteral("link"), QStringLiteral("set"), m_here, QStringLiteral("up")},
            inThere + QStringList{QStringLiteral("addr"), QStringLiteral("add"), restoreAddress + QStringLiteral("/30"),
                                  QStringLiteral("dev"), there},
            inThere + QStringList{QStringLiteral("link"), QStringLiteral("set"), there, QStringLiteral("up")},
            inThere +
                QStringList{QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")},
        };
        for (const QStringList &step : steps)
            if (!runTool(m_ip, step)) {
                m_failure = QStringLiteral("the network of the test cannot be made: ip ") + step.join(QLatin1Char(' '));
                return;
            }

        m_pgCtl = bin + QStringLiteral("pg_ctl");
        m_runuser = runuser;
        const QString data = m_dir.path() + QStringLiteral("/data");
        if (::chown(QFile::encodeName(m_dir.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0 ||
            !runTool(runuser, {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                               bin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
                               QStringLiteral("postgres"), QStringLiteral("--auth=trust"), QStringLiteral("-N"),
                               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")})) {
            m_failure = QStringLiteral("initdb failed");
            return;
        }
        // only the two ends of the pair, besides this computer's socket
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::Append) ||
            hba.write(QStringLiteral("host all all %1/30 trust\n").arg(subnet.arg(first)).toUtf8()) <= 0) {
            m_failure = QStringLiteral("pg_hba.conf cannot be written");
            return;
        }
        hba.close();
        m_started = runTool(
            runuser,
            {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_pgCtl, QStringLiteral("-D"),
             data, QStringLiteral("-l"), m_dir.path() + QStringLiteral("/server.log"), QStringLiteral("-w"),
             QStringLiteral("-o"),
             QStringLiteral("-k %1 -c listen_addresses=%2 -p 5432 -c fsync=off").arg(m_dir.path(), m_serverAddress),
             QStringLiteral("start")});
        if (!m_started) m_failure = QStringLiteral("the server does not start");
    }
    ~ServerOnItsOwnNetwork()
    {
        if (m_started)
            runTool(m_runuser, {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_pgCtl,
                                QStringLiteral("-D"), m_dir.path() + QStringLiteral("/data"), QStringLiteral("-m"),
                                QStringLiteral("immediate"), QStringLiteral("stop")});
        // the pair goes with the namespace
        if (!m_network.isEmpty()) runTool(m_ip, {QStringLiteral("netns"), QStringLiteral("delete"), m_network});
    }
    ServerOnItsOwnNetwork(const ServerOnItsOwnNetwork &) = delete;
    ServerOnItsOwnNetwork &operator=(const ServerOnItsOwnNetwork &) = delete;

    // Why it cannot be had here (a skip), or why it failed; empty when it did not.
    QString unusable() const { return m_unusable; }
    QString failure() const { return m_failure; }
    QString network() const { return m_network; }
    // The database `name` on it, reached from here, or over the network from the namespace.
    DataSource here(const QString &name) const
    {
        return DataSource::server(m_dir.path(), 5432, name, QStringLiteral("postgres"));
    }
    DataSource overNetwork(const QString &name) const
    {
        return DataSource::server(m_serverAddress, 5432, name, QStringLiteral("postgres"));
    }
    // Takes the link between the namespace and this computer down (false) or up again.
    bool setLink(bool up)
    {
        return runTool(m_ip,
                       {QStringLiteral("link"), QStringLiteral("set"), m_here, QLatin1String(up ? "up" : "down")});
    }
    // Makes a database holding every fixed table, as a new set's.
    Result<void> makeSet(const QString &name)
    {
        const QString connection = QStringLiteral("own-server");
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            const DataSource maintenance = here(QStringLiteral("postgres"));
            db.setHostName(maintenance.host);
            db.setPort(maintenance.port);
            db.setDatabaseName(maintenance.database);
            db.setUserName(maintenance.user);
            made = db.open() && QSqlQuery(db).exec(QStringLiteral("create database ") + name);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!made) return makeError(QStringLiteral("create database failed"));
        Tdata data;
        return data.create(here(name));
    }

  private:
    QTemporaryDir m_dir;
    QString m_ip, m_runuser, m_pgCtl, m_network, m_here, m_serverAddress, m_unusable, m_failure;
    bool m_started = false;
};

} // namespace

// A program that retries its opening without a pause while the door is closed is turned away at the door each time:
// the restore, which has just ended the back offices, takes the set and replaces it every time, and the program opens
// the restored set once the restore is done.
TEST(RestoreDoor, AnOpenerRetryingWithoutAPauseNeverMakesTheRestoreFailOnceTheOfficesAreEnded)
{
    if (testserver::enabled()) GTEST_SKIP() << "a file set's lock";
    const BackupFile saved;
    const SetFolder set;
    QTemporaryDir programs;
    std::list<ChildProgram> openers;
    for (int opener = 0; opener < 3; ++opener) {
        openers.emplace_back(programs.path(), QStringLiteral("tillfront%1").arg(opener),
                             QStringList{QStringLiteral("keep-opening"), set.folder});
        ASSERT_TRUE(openers.back().waitUntilReady());
    }
    for (int restore = 0; restore < 20; ++restore) {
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
        const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, saved.file, ender);
        ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
        EXPECT_EQ(handlersIn(set.database()), (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
        for (ChildProgram &opener : openers)
            EXPECT_EQ(opener.readLine(), "opened");
    }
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
    // A restore of the backup from the namespace, stopping at `moment` (see the stand-in program).
    std::unique_ptr<ChildProgram> restore(const QString &moment = {})
    {
        QStringList arguments{QStringLiteral("restore-in"), server.network(), folder, dump};
        if (!moment.isEmpty()) arguments << moment;
        // each from a folder of its own: the program is copied there
        const QString folder = programs.filePath(QString::number(++m_restores));
        QDir().mkpath(folder);
        return std::make_unique<ChildProgram>(folder, QStringLiteral("safekeep"), arguments);
    }
    // Letters in what a person is shown, the names of the server, its database and its user aside.
    bool hasEnglish(QString shown) const
    {
        const DataSource named = server.overNetwork(database);
        for (const QString &name : {named.host, named.database, named.user})
            shown.remove(name);
        return shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    }

    ServerOnItsOwnNetwork server;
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
