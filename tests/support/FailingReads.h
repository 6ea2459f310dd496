#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/WalReadLocksHeld.h"

#include <QString>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

// How a read of the till's set fails: the server gone (on a server set), or another program holding the WAL read
// locks (on SQLite); PaidElsewhere, a held sale another till paid meanwhile (both engines).
enum class Failure { ServerGone, WalLocked, PaidElsewhere };

// The words a failed read is said with: why the lost connection could not be made again (the set's database takes no
// connection), another program's lock, or the sale gone.
inline QString wordsOf(Failure failure)
{
    return failure == Failure::ServerGone  ? QStringLiteral("暂不接受连接")
           : failure == Failure::WalLocked ? QStringLiteral("数据库正忙，请稍后再试!")
                                           : QStringLiteral("此单据已经收银或已被删除!");
}

// Whether the engine the tests run on can make this failure.
inline bool runsHere(Failure failure)
{
    return failure == Failure::PaidElsewhere || (failure == Failure::ServerGone) == testserver::enabled();
}

// The reads of a set fail from begin() until end() or the end of this: the server takes no connection and has
// ended the set's own, or another program holds the WAL read locks. PaidElsewhere makes no read fail.
struct FailingReads {
    FailingReads(TestDatabase &db, Failure failure) : db(db), failure(failure) {}
    ~FailingReads() { end(); }
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;

    void begin()
    {
        if (failure == Failure::ServerGone) {
            ASSERT_TRUE(testserver::allowConnections(db.source(), false).ok());
            stopped = true;
            ASSERT_TRUE(testserver::endConnection(db.data()).ok());
        } else if (failure == Failure::WalLocked) {
            locks.emplace(db.file() + QStringLiteral("-shm"));
            ASSERT_TRUE(locks->held());
        }
    }
    void end()
    {
        locks.reset();
        if (std::exchange(stopped, false)) {
            EXPECT_TRUE(testserver::allowConnections(db.source(), true).ok());
        }
    }

    TestDatabase &db;
    Failure failure;
    bool stopped = false;
    std::optional<WalReadLocksHeld> locks;
};
