// A restore finds every holder of the set before it ends any back office, whatever order they opened the set in: an
// office that opens after another program quit holds a lower byte of the lock file than offices that opened before it.
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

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

} // namespace

TEST(BackOfficeEnding, AnOfficeInAnotherPidNamespaceRefusesTheRestoreWhateverOrderItOpenedIn)
{
    if (testserver::enabled()) GTEST_SKIP() << "a file set's holders";
    if (!pidNamespacesPossible()) GTEST_SKIP() << "pid namespaces need root";
    const struct {
        const char *name;
        PidNamespace earlier; // of the program that held the set before the local office opened it, then quit
    } cases[] = {
        {"the other office quits and opens the set again", PidNamespace::Own},
        {"the other office opens the set after a program of the restore's namespace quit", PidNamespace::Ours},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupFile saved;
        SetFolder set;
        const QByteArray before = fileBytes(set.database());
        QTemporaryDir programs;
        const QString local = copyStandIn(programs.path() + QStringLiteral("/local"), QStringLiteral("storeledger"));
        const QStringList holding{QStringLiteral("hold-ignoring"), set.folder};
        ChildProgram earlier(programs.path() + QStringLiteral("/earlier"), QStringLiteral("storeledger"), holding,
                             std::nullopt, c.earlier);
        ASSERT_TRUE(earlier.waitUntilReady());
        ChildProgram restoring(programs.path(), QStringLiteral("safekeep"),
                               {QStringLiteral("restore"), set.folder, saved.file, local}, std::nullopt,
                               PidNamespace::Own);
        ASSERT_TRUE(restoring.waitUntilReady());
        ASSERT_TRUE(quit(earlier, c.earlier));
        ChildProgram other(programs.path() + QStringLiteral("/other"), QStringLiteral("storeledger"), holding,
                           std::nullopt, PidNamespace::Own);
        ASSERT_TRUE(other.waitUntilReady());

        restoring.process().write("restore\n");
        EXPECT_EQ(restoring.readLine(), "not asked");
        EXPECT_EQ(restoring.readLine(), "office running");
        const QString said = QString::fromUtf8(restoring.readLine());
        EXPECT_TRUE(said.startsWith(QStringLiteral("数据还原失败! 账套的数据库文件正被其它程序打开")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("不明"))) << said.toStdString();
        EXPECT_TRUE(other.running());
        EXPECT_EQ(fileBytes(set.database()), before);
    }
}
