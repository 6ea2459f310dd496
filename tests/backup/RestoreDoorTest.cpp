// The door a restore closes on its set lasts no longer than the restore, and nothing a program does at a closed door
// makes the restore fail once it has ended anyone.
#include "backup/logic/SetCopy.h"
#include "tests/backup/BackupFixture.h"
#include "tests/support/TestServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>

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

