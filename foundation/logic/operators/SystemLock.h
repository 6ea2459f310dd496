#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

// Locks the back office for the logged-in operator: LockState "NO" and the log row.
Result<void> lockSystem(const Tdata &data);

// One unlock attempt, always logged. The locking operator unlocks with his own password; in administrator mode
// the built-in operator's password unlocks any lock. On success LockState becomes "OK"; a wrong password fails
// with the refusal text and leaves the lock.
Result<void> unlockSystem(const Tdata &data, const QString &number, const QString &name, const QString &password,
                          bool administratorMode);

inline QString unlockTitle()
{
    return QStringLiteral("系统解锁");
}
