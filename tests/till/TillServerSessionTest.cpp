// The till's connection to a server set shows under the till's own name in the server's session list.
#include "foundation/logic/database/SessionName.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "till/windows/TillProgram.h"

#include <gtest/gtest.h>

TEST(TillServerSession, TillAndOfficeShowUnderTheirOwnNames)
{
    SERVER_ONLY();
    ProgramFolderFixture f;
    ScriptedPrompts prompts;
    Result<DataSource> set = testserver::freshDatabase(true);
    ASSERT_TRUE(set.ok());
    const QString sessionName =
        QStringLiteral("select application_name from pg_stat_activity where pid = pg_backend_pid()");
    {
        Tdata tillData, officeData;
        AccountSetRegistry registry(f.folder);
        TillProgram till(tillData, registry);
        ASSERT_TRUE(tillData.open(*set).ok());
        ASSERT_TRUE(officeData.open(*set).ok());
        EXPECT_EQ(tillData.scalar(sessionName).valueOr(QVariant()).toString(),
                  sessionname::of(QStringLiteral("tillfront")));
        EXPECT_EQ(officeData.scalar(sessionName).valueOr(QVariant()).toString(),
                  sessionname::of(QStringLiteral("storeledger")));
    }
    testserver::dropDatabase(*set);
}
