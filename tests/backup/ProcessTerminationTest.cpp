#include "backup/logic/ProcessTermination.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/database/SetLock.h"
#include "tests/backup/BackupFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using backup::KillProcessByName;
using backup::TerminationOptions;
using backup::TerminationReport;

namespace {

// Only the stand-ins under the test's own folder: other programs of this user are never touched.
TerminationOptions within(const QTemporaryDir &dir, std::chrono::milliseconds wait = std::chrono::seconds(10))
{
    // The wait bounds how long the ender waits for the asked programs to go; the folder keeps it
    // to programs under the test's own temporary folder.
    return {wait, dir.path()};
}

} // namespace

TEST(KillProcessByName, EndsEveryBackOfficeByItsProgramNameOnly)
{
    QTemporaryDir root;
    ChildProgram first(root.path() + QStringLiteral("/a"), QStringLiteral("storeledger"), {QStringLiteral("sleep")});
    ChildProgram second(root.path() + QStringLiteral("/b"), QStringLiteral("StoreLedger.exe"),
                        {QStringLiteral("sleep")});
    // Same folder and nearly the same name as `first`, so ending it would mean the name had been
    // matched by its prefix.
    ChildProgram other(root.path() + QStringLiteral("/a"), QStringLiteral("storeledger-old"),
                       {QStringLiteral("sleep")});
    ASSERT_TRUE(first.waitUntilReady());
    ASSERT_TRUE(second.waitUntilReady());
    ASSERT_TRUE(other.waitUntilReady());

    // Asked for "storeledger.exe", it is expected to end both "storeledger" and "StoreLedger.exe":
    // the name is compared whole, without regard to case or a ".exe" ending.
    const TerminationReport report = KillProcessByName(QStringLiteral("storeledger.exe"), within(root));
    EXPECT_EQ(QSet<qint64>(report.ended.begin(), report.ended.end()), (QSet<qint64>{first.pid(), second.pid()}));
    EXPECT_TRUE(report.notEnded.isEmpty());
    ASSERT_TRUE(first.process().waitForFinished(-1));
    ASSERT_TRUE(second.process().waitForFinished(-1));
    EXPECT_TRUE(other.running());
}

TEST(KillProcessByName, OneIgnoringTheRequestIsReportedAndItsSetIsNotRestored)
{
    SetFolder saved;
    QTemporaryDir out;
    const QString backupFile = out.path() + QStringLiteral("/saved.db");
    // The backup is made before any holder starts, so no office needs ending for it.
    ASSERT_TRUE(backup::backupSet(saved.folder, backupFile, noBackOffices).ok());

    SetFolder set;
    QTemporaryDir root;
    ChildProgram stubborn(root.path(), QStringLiteral("storeledger"), {QStringLiteral("hold-ignoring"), set.folder});
    ASSERT_TRUE(stubborn.waitUntilReady());
    const QByteArray before = fileBytes(set.database());

    TerminationReport seen;
    Result<backup::SetCopyReport> done = backup::restoreSet(set.folder, backupFile, [&] {
        // The ender runs inside the restore; `seen` keeps the report the restore acted on, and the
        // short wait keeps the refusal quick.
        seen = KillProcessByName(QStringLiteral("storeledger"), within(root, std::chrono::milliseconds(300)));
        return seen;
    });
    EXPECT_EQ(seen.notEnded, QList<qint64>{stubborn.pid()});
    EXPECT_TRUE(stubborn.running());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, QStringLiteral("数据还原失败!"));
    // The refusal must name the process that stayed, by its number.
    EXPECT_TRUE(done.error().detail.contains(QString::number(stubborn.pid())));
    EXPECT_EQ(fileBytes(set.database()), before);
}

TEST(KillProcessByName, ABackOfficeWithTheSetOpenEndsCleanlyAndReleasesItsLock)
{
    SetFolder set;
    QTemporaryDir root;
    ChildProgram office(root.path(), QStringLiteral("storeledger"), {QStringLiteral("hold"), set.folder});
    ASSERT_TRUE(office.waitUntilReady());
    SetLock restore;
    // The office's lock makes the exclusive lock fail now, so its success at the end can only come
    // from the office releasing it.
    ASSERT_FALSE(restore.acquire(set.folder, SetLock::Mode::Exclusive).ok());

    const TerminationReport report = KillProcessByName(QStringLiteral("storeledger"), within(root));
    EXPECT_EQ(report.ended, QList<qint64>{office.pid()});
    ASSERT_TRUE(office.process().waitForFinished(-1));
    // it left through its event loop, not killed by the signal, and its open transaction was rolled back
    EXPECT_EQ(office.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(office.process().exitCode(), 0);
    EXPECT_EQ(handlersIn(set.database()), QStringList{QStringLiteral("原有")});
    EXPECT_TRUE(restore.acquire(set.folder, SetLock::Mode::Exclusive).ok());
}

// The rule by which the real ender picks the processes it ends, and so which holders of a set a restore leaves to it:
// a back office of this user that it can see, nothing else.
TEST(IsBackOffice, OnlyAStoreledgerOfThisUserThatItCanSee)
{
    if (!pidNamespacesPossible()) GTEST_SKIP() << "other users' programs and pid namespaces need root";
    const uid_t otherUser = 65533;
    QTemporaryDir root;
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ReadOther | QFile::ExeOther);
    ChildProgram office(root.path() + QStringLiteral("/mine"), QStringLiteral("storeledger"),
                        {QStringLiteral("sleep")});
    ChildProgram othersOffice(root.path() + QStringLiteral("/theirs"), QStringLiteral("storeledger"),
                              {QStringLiteral("sleep")}, otherUser);
    ChildProgram till(root.path() + QStringLiteral("/mine"), QStringLiteral("tillfront"), {QStringLiteral("sleep")});
    for (ChildProgram *started : {&office, &othersOffice, &till})
        ASSERT_TRUE(started->waitUntilReady());

    const struct {
        const char *name;
        qint64 pid;
        bool ended;
    } cases[] = {
        {"this user's back office", office.pid(), true},
        {"another user's back office", othersOffice.pid(), false},
        {"this user's till", till.pid(), false},
        {"a holder whose number cannot be told", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(backup::isBackOffice(c.pid), c.ended);
    }

    // Asked from a pid namespace that cannot see it, through a /proc that still lists it under that number.
    ChildProgram asker(root.path(), QStringLiteral("safekeep"),
                       {QStringLiteral("is-back-office"), QString::number(office.pid())}, std::nullopt,
                       PidNamespace::OwnWithOurProc);
    // The asker's /proc still lists the office under that number, but its own namespace cannot see
    // the office, so the expected answer is "no".
    EXPECT_EQ(asker.readLine(), "no");
}
