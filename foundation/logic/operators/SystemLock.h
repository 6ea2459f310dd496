#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QString>

class Tdata;

// The log row of locking the back office; the window keeps the lock state.
Result<void> lockSystem(Tdata &data, const OperatorContext &by);

// One unlock attempt, always logged. The locking operator unlocks with his own password; in administrator mode
// the built-in operator's password unlocks any lock. Success means unlocked; a wrong password fails with the
// refusal text and leaves the lock.
Result<void> unlockSystem(Tdata &data, const OperatorContext &by, const QString &number, const QString &name,
                          const QString &password, bool administratorMode);

inline QString unlockTitle()
{
    return QStringLiteral("系统解锁");
}
