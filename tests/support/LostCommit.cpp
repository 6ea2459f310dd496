#include "tests/support/LostCommit.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

LostCommit::LostCommit(commit_seam::Loss when)
{
    commit_seam::loseNextCommit([](const Tdata &data) { EXPECT_TRUE(testserver::endConnection(data).ok()); }, when);
}

LostCommit::~LostCommit()
{
    commit_seam::loseNextCommit({});
}

QList<SaveFailure> saveFailures()
{
    QList<SaveFailure> failures{{"a statement of the save failed", std::nullopt, false}};
    if (testserver::enabled())
        failures << SaveFailure{"the answer lost after the commit", commit_seam::Loss::AfterCommit, true}
                 << SaveFailure{"the connection lost before the commit", commit_seam::Loss::BeforeCommit, false};
    return failures;
}

FailingSave::FailingSave(TestDatabase &db, const SaveFailure &failure, const QString &lineTable) : m_db(db)
{
    if (failure.loss)
        m_lost.emplace(*failure.loss);
    else
        db.exec(
            QStringLiteral("create temp trigger fail_save before insert on %1 begin select raise(abort,'injected'); "
                           "end")
                .arg(lineTable));
}

FailingSave::~FailingSave()
{
    if (!m_lost) m_db.exec(QStringLiteral("drop trigger fail_save"));
}
