#pragma once

#include "reports/logic/ReportRunner.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// Runs a report job to its end on the runner's own connection and returns its rows; a failure fails the test.
inline reports::ReportRows runReport(TestDatabase &db, reports::ReportJob job)
{
    reports::ReportRunner runner(db.data());
    EXPECT_TRUE(runner.start(std::move(job)));
    runner.waitForFinished();
    reports::ReportOutcome outcome = runner.takeOutcome();
    EXPECT_EQ(outcome.status, reports::ReportOutcome::Status::Done)
        << outcome.error.message.toStdString() << " " << outcome.error.detail.toStdString();
    return std::move(outcome.rows);
}
