// A restore ends the back offices of this user only once nothing else can refuse it: a holder of the set's files or a
// session on its server that it cannot end itself (a back office of another user, of another computer, or one that
// does not say whose it is) refuses it before any back office is asked to end, so the document being typed there
// stays.
#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SessionName.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t kThisUser = 65534; // the user the restore runs for
const uid_t kOtherUser = 65533;

// While it lives, this process acts as `user` towards files and other processes (its effective user id).
class ActingAs {
  public:
    explicit ActingAs(uid_t user) : m_acting(::seteuid(user) == 0) {}
    ~ActingAs()
    {
        if (m_acting) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool acting() const { return m_acting; }

  private:
    bool m_acting;
};

// The process `parent` started, by this namespace's number; 0 when there is none.
qint64 childOf(qint64 parent)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ..."; the name may hold blanks and parentheses
        const QByteArray line = stat.readAll();
        if (line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() == parent) return entry.toLongLong();
    }
    return 0;
}

// Kills a stand-in program and waits until it is gone with its locks: in a pid namespace of its own the program itself
// is killed, and the tool that started it there ends after it. False when it could not be killed.
bool quit(ChildProgram &program, PidNamespace pids)
{
    const qint64 standIn = pids == PidNamespace::Ours ? program.pid() : childOf(program.pid());
    return standIn > 0 && ::kill(pid_t(standIn), SIGKILL) == 0 && program.process().waitForFinished(-1);
}

// Opens a temporary folder (and the files in it) to every user.
void openToEveryone(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    for (const QString &file : filesIn(folder))
        ::chmod(QFile::encodeName(QDir(folder).absoluteFilePath(file)).constData(), 0666);
}

// A session on the set's database under the name `applicationName`, held until this goes.
class NamedSession {
  public:
    NamedSession(const DataSource &server, const QString &applicationName)
        : m_name(QStringLiteral("session-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        db.setConnectOptions(QStringLiteral("application_name=") + applicationName);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~NamedSession()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

  private:
    QString m_name;
};

// The back office of this user that a restore may end: it ends when asked, and is the only process the ender names.
backup::BackOfficeEnder enderOf(ChildProgram &office, int &asked)
{
    return backup::BackOfficeEnder(
        [&office, &asked] {
            ++asked;
            office.process().terminate();
            office.process().waitForFinished(-1);
            return backup::TerminationReport{{office.pid()}, {}};
        },
        [&office](qint64 pid) { return pid == office.pid(); });
}

} // namespace

TEST(BackOfficeEnding, AHolderOrSessionThatCannotBeEndedRefusesTheRestoreBeforeAnyBackOfficeIsEnded)
{
    if (::geteuid() != 0) GTEST_SKIP() << "starting programs of other users needs root";
    BackupFile saved;
    QTemporaryDir programs;
    openToEveryone(programs.path());
    openToEveryone(saved.dir.path());

    if (!testserver::enabled()) {
        // a file set: this user's back office opened it first, with a receipt being typed (a write transaction)
        SetFolder set;
        writeFile(set.folder + QStringLiteral("KVLR.lock"), {});
        openToEveryone(set.folder);
        ChildProgram office(programs.path() + QStringLiteral("/mine"), QStringLiteral("storeledger"),
                            {QStringLiteral("hold"), set.folder}, kThisUser);
        ASSERT_TRUE(office.waitUntilReady());
        auto other =
            std::make_unique<ChildProgram>(programs.path() + QStringLiteral("/theirs"), QStringLiteral("storeledger"),
                                           QStringList{QStringLiteral("hold-ignoring"), set.folder}, kOtherUser);
        ASSERT_TRUE(other->waitUntilReady());
        const qint64 otherPid = other->pid();
        const QByteArray before = fileBytes(set.database());
        const struct {
            const char *name;
            bool otherOffice;
        } cases[] = {
            {"another user's back office beside this user's", true},
            {"this user's back office alone", false},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            if (!c.otherOffice) other.reset();
            int asked = 0;
            Result<backup::SetCopyReport> done = makeError(QString());
            {
                const ActingAs user(kThisUser); // the other user's files are out of sight, as for any user
                ASSERT_TRUE(user.acting());
                done = backup::restoreSet(set.folder, saved.file, enderOf(office, asked));
            }
            if (!c.otherOffice) {
                ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
                EXPECT_EQ(asked, 1);
                EXPECT_EQ(handlersIn(set.database()),
                          (QStringList{QStringLiteral("原有"), QStringLiteral("备份里的")}));
                continue;
            }
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
            EXPECT_TRUE(done.error().detail.contains(QStringLiteral("正被其它程序打开")))
                << done.error().detail.toStdString();
            EXPECT_TRUE(done.error().detail.contains(QString::number(otherPid))) << done.error().detail.toStdString();
            EXPECT_EQ(asked, 0);
            EXPECT_TRUE(office.running());
            EXPECT_EQ(fileBytes(set.database()), before);
        }
        return;
    }

    // a server set: this user's back office on it, and sessions of offices this computer's restore cannot end
    Result<DataSource> made = testserver::freshDatabase(true);
    ASSERT_TRUE(made.ok());
    const DataSource server = *made;
    QTemporaryDir setDir;
    const QString folder = setDir.path() + QStringLiteral("/");
    ASSERT_TRUE(datasource::writeServerFile(folder, server).ok());
    QTemporaryDir out;
    const QString dump = out.path() + QStringLiteral("/备份.dump");
    ASSERT_TRUE(backup::backupSet(folder, dump, noBackOffices).ok());
    ChildProgram office(programs.path() + QStringLiteral("/mine"), QStringLiteral("storeledger"),
                        {QStringLiteral("hold"), folder});
    ASSERT_TRUE(office.waitUntilReady());
    ChildProgram otherUsers(programs.path() + QStringLiteral("/theirs"), QStringLiteral("storeledger"),
                            {QStringLiteral("sleep")}, kOtherUser);
    ASSERT_TRUE(otherUsers.waitUntilReady());
    // An office in a pid namespace of its own (a container on this computer) names the number it has there, the
    // first process of its namespace: a number this restore's ender also ends here never spares its session.
    if (pidNamespacesPossible()) {
        ChildProgram contained(programs.path() + QStringLiteral("/contained"), QStringLiteral("storeledger"),
                               {QStringLiteral("hold"), folder}, std::nullopt, PidNamespace::Own);
        ASSERT_TRUE(contained.waitUntilReady());
        int asked = 0;
        const backup::BackOfficeEnder ender(
            [&asked] {
                ++asked;
                return backup::TerminationReport{};
            },
            [&office](qint64 pid) { return pid == office.pid() || pid == 1; });
        Result<backup::SetCopyReport> done = backup::restoreSet(folder, dump, ender);
        ASSERT_FALSE(done.ok());
        EXPECT_TRUE(done.error().detail.contains(QStringLiteral("1个其它连接"))) << done.error().detail.toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(office.running());
    }
    const QString computer = sessionname::thisComputer();
    const struct {
        const char *name;
        QString session; // none: only this user's back office is on the set
    } cases[] = {
        {"an office that names no computer nor process", QStringLiteral("storeledger")},
        {"another user's office on this computer",
         QStringLiteral("storeledger/%1/%2").arg(computer).arg(otherUsers.pid())},
        {"an office of another computer behind the same address",
         QStringLiteral("storeledger/another-computer/%1").arg(office.pid())},
        {"this user's back office alone", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<NamedSession> other;
        if (!c.session.isEmpty()) other.emplace(server, c.session);
        int asked = 0;
        Result<backup::SetCopyReport> done = backup::restoreSet(folder, dump, enderOf(office, asked));
        if (c.session.isEmpty()) {
            ASSERT_TRUE(done.ok()) << done.error().detail.toStdString();
            EXPECT_EQ(asked, 1);
            continue;
        }
        ASSERT_FALSE(done.ok());
        EXPECT_TRUE(done.error().detail.contains(QStringLiteral("1个其它连接"))) << done.error().detail.toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(office.running());
    }
    testserver::dropDatabase(server);
}

// A back office in a pid namespace the restore cannot see into (a container, a sandbox) holds the set as well as the
// one beside the restore: it is told apart, cannot be ended, and refuses the restore before the local office is asked
// to end, whatever order they opened the set in (an office that opens after another program quit holds a lower byte
// of the lock file than the offices that opened before it).
TEST(BackOfficeEnding, AnOfficeInAnotherPidNamespaceRefusesTheRestoreBeforeTheLocalOfficeIsEnded)
{
    if (testserver::enabled()) GTEST_SKIP() << "a file set's holders";
    if (!pidNamespacesPossible()) GTEST_SKIP() << "pid namespaces need root";
    const struct {
        const char *name;
        bool otherFirst;
        // the namespace of a program that held the set before the local office opened it, and quit then
        std::optional<PidNamespace> earlier;
    } cases[] = {
        {"the other office opened the set first", true, std::nullopt},
        {"the local office opened it first", false, std::nullopt},
        {"the other office quits and opens the set again", false, PidNamespace::Own},
        {"the other office opens the set after a program of the restore's namespace quit", false, PidNamespace::Ours},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupFile saved;
        SetFolder set;
        const QByteArray before = fileBytes(set.database());
        QTemporaryDir programs;
        const QString local = copyStandIn(programs.path() + QStringLiteral("/local"), QStringLiteral("storeledger"));
        const QStringList holding{QStringLiteral("hold-ignoring"), set.folder};
        std::optional<ChildProgram> other, earlier;
        const auto openOther = [&] {
            other.emplace(programs.path() + QStringLiteral("/other"), QStringLiteral("storeledger"), holding,
                          std::nullopt, PidNamespace::Own);
            return other->waitUntilReady();
        };
        if (c.otherFirst) {
            ASSERT_TRUE(openOther());
        }
        if (c.earlier) {
            earlier.emplace(programs.path() + QStringLiteral("/earlier"), QStringLiteral("storeledger"), holding,
                            std::nullopt, *c.earlier);
            ASSERT_TRUE(earlier->waitUntilReady());
        }
        ChildProgram restoring(programs.path(), QStringLiteral("safekeep"),
                               {QStringLiteral("restore"), set.folder, saved.file, local}, std::nullopt,
                               PidNamespace::Own);
        ASSERT_TRUE(restoring.waitUntilReady());
        if (c.earlier) {
            ASSERT_TRUE(quit(*earlier, *c.earlier));
        }
        if (!c.otherFirst) {
            ASSERT_TRUE(openOther());
        }

        restoring.process().write("restore\n");
        EXPECT_EQ(restoring.readLine(), "not asked");
        EXPECT_EQ(restoring.readLine(), "office running");
        const QString said = QString::fromUtf8(restoring.readLine());
        EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败! 账套的数据库文件正被其它程序打开")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("不明"))) << said.toStdString();
        EXPECT_TRUE(other->running());
        EXPECT_EQ(fileBytes(set.database()), before);
    }
}

// A program that opens the set while the restore copies and checks the backup (a till started as the restore began)
// is found when the restore asks again, right before it would end a back office: the back office keeps the document
// being typed. The till opens the set at the moment the restore opens its copy in the set's folder, or the dump the
// server's tool restores from.
TEST(BackOfficeEnding, AProgramThatOpensTheSetDuringTheCopyKeepsEveryBackOfficeRunning)
{
    if (::geteuid() != 0) GTEST_SKIP() << "holding a file's opening needs root";
    SetAndBackup set;
    const bool onServer = set.onServer;
    const QString &folder = set.folder, &backupFile = set.backupFile;
    const QString watched = onServer ? backupFile : folder;
    std::function<bool(const QString &, qint64)> isTheMoment;
    if (onServer) // the pg_restore whose statements go to the server (its output is psql's input)
        isTheMoment = [](const QString &, qint64 pid) {
            return commandLineOf(pid).contains(QStringLiteral("--file=- "));
        };
    else
        isTheMoment = [](const QString &path, qint64) {
            return QFileInfo(path).fileName().startsWith(QStringLiteral(".KVLR-copy-"));
        };
    QTemporaryDir programs;
    ChildProgram office(programs.path() + QStringLiteral("/office"), QStringLiteral("storeledger"),
                        {QStringLiteral("hold"), folder});
    ASSERT_TRUE(office.waitUntilReady());
    const QByteArray before = onServer ? QByteArray() : fileBytes(set.saved->set.database());
    std::atomic<int> asked = 0;
    const qint64 officePid = office.pid();
    const backup::BackOfficeEnder ender(
        [&asked, officePid] {
            ++asked;
            ::kill(pid_t(officePid), SIGTERM);
            return backup::TerminationReport{{officePid}, {}};
        },
        [officePid](qint64 pid) { return pid == officePid; });

    OpeningGate gate(watched);
    ASSERT_TRUE(gate.usable());
    auto restoring = std::async(std::launch::async, [&] {
        Result<backup::SetCopyReport> done = backup::restoreSet(folder, backupFile, ender);
        gate.finished();
        return done;
    });
    std::optional<ChildProgram> till;
    const bool came = gate.serve(isTheMoment, [&] {
        till.emplace(programs.path() + QStringLiteral("/till"), QStringLiteral("tillfront"),
                     QStringList{QStringLiteral("hold-ignoring"), folder});
        EXPECT_TRUE(till->waitUntilReady());
    });
    const Result<backup::SetCopyReport> done = restoring.get();
    ASSERT_TRUE(came);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
    const QString expected = onServer ? QStringLiteral("1个其它连接") : QString::number(till->pid());
    EXPECT_TRUE(done.error().detail.contains(expected)) << done.error().detail.toStdString();
    EXPECT_EQ(asked.load(), 0);
    EXPECT_TRUE(office.running());
    if (onServer) {
        office.process().kill();
        office.process().waitForFinished(-1);
        till.reset();
    } else {
        EXPECT_EQ(fileBytes(set.saved->set.database()), before);
    }
}

// The restore closes the set's door before it asks the holders the last time: a program that opens the set while the
// back offices are being ended (a till started at that moment) is refused at its start in words, so it can no longer
// make the restore fail once the offices are gone. A restore refused after the door closed leaves the set to be
// opened again.
TEST(BackOfficeEnding, AProgramThatOpensTheSetWhileTheOfficesEndIsRefusedAndTheRestoreGoesOn)
{
    const struct {
        const char *name;
        bool officeEnds;
    } cases[] = {
        {"the office ends: the restore completes", true},
        {"the office does not end: the restore is refused", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir programs;
        SetAndBackup set;
        ChildProgram office(programs.path() + QStringLiteral("/office"), QStringLiteral("storeledger"),
                            {QLatin1String(c.officeEnds ? "hold" : "hold-ignoring"), set.folder});
        ASSERT_TRUE(office.waitUntilReady());
        std::optional<ChildProgram> till;
        QString tillSaid;
        const qint64 officePid = office.pid();
        const backup::BackOfficeEnder ender(
            [&] {
                till.emplace(programs.path() + QStringLiteral("/till"), QStringLiteral("tillfront"),
                             QStringList{QStringLiteral("hold-ignoring"), set.folder});
                tillSaid = QString::fromUtf8(till->readLine());
                office.process().terminate();
                if (office.process().waitForFinished(c.officeEnds ? -1 : 500))
                    return backup::TerminationReport{{officePid}, {}};
                return backup::TerminationReport{{}, {officePid}};
            },
            [officePid](qint64 pid) { return pid == officePid; });

        const Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, set.backupFile, ender);
        ASSERT_TRUE(till.has_value());
        EXPECT_TRUE(tillSaid.contains(QStringLiteral("账套正在还原，请稍后再打开!"))) << tillSaid.toStdString();
        EXPECT_TRUE(till->process().waitForFinished(10000)); // it ends, having opened nothing
        EXPECT_EQ(done.ok(), c.officeEnds) << (done ? std::string() : done.error().detail.toStdString());
        ChildProgram later(programs.path() + QStringLiteral("/later"), QStringLiteral("tillfront"),
                           {QStringLiteral("hold-ignoring"), set.folder});
        EXPECT_TRUE(later.waitUntilReady());
    }
}

// Programs in pid namespaces the restore cannot see into are counted in its refusal, not named one by one as unknown:
// the message box stays smaller than the screen however many there are.
TEST(BackOfficeEnding, HoldersOutOfSightAreCountedNotListed)
{
    if (testserver::enabled()) GTEST_SKIP() << "a file set's holders";
    if (!pidNamespacesPossible()) GTEST_SKIP() << "pid namespaces need root";
    BackupFile saved;
    SetFolder set;
    QTemporaryDir programs;
    const QString local = copyStandIn(programs.path() + QStringLiteral("/local"), QStringLiteral("storeledger"));
    ChildProgram restoring(programs.path(), QStringLiteral("safekeep"),
                           {QStringLiteral("restore"), set.folder, saved.file, local}, std::nullopt, PidNamespace::Own);
    ASSERT_TRUE(restoring.waitUntilReady());
    constexpr int kOutOfSight = 6;
    std::list<ChildProgram> others;
    for (int i = 0; i < kOutOfSight; ++i) {
        others.emplace_back(programs.path() + QStringLiteral("/other%1").arg(i), QStringLiteral("storeledger"),
                            QStringList{QStringLiteral("hold-ignoring"), set.folder}, std::nullopt, PidNamespace::Own);
        ASSERT_TRUE(others.back().waitUntilReady());
    }

    restoring.process().write("restore\n");
    EXPECT_EQ(restoring.readLine(), "not asked");
    EXPECT_EQ(restoring.readLine(), "office running");
    const QString said = QString::fromUtf8(restoring.readLine());
    EXPECT_TRUE(said.contains(QStringLiteral("%1 个进程号不明的程序").arg(kOutOfSight))) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("不明")), 1) << said.toStdString();
}
