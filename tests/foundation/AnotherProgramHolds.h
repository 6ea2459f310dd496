#pragma once

#include "tests/support/WalReadLocksHeld.h"

#include <QProcess>
#include <QString>

#include <optional>

// Another program holding a set's SQLite database until this is gone, when it ends with its locks: every WAL read
// lock of the -shm (bytes 123 to 127, where SQLite's unix VFS locks read marks 0 to 4), or the whole file, as a SQLite
// program in exclusive locking mode holds it inside its transaction; or any SQLite file's write lock, as a program
// holds it inside a write transaction of its own (readers still read).
class AnotherProgramHolds {
  public:
    enum class What { WalReadLocks, WholeSet, WriteLock };
    AnotherProgramHolds(const QString &databaseFile, What what);
    ~AnotherProgramHolds();
    AnotherProgramHolds(const AnotherProgramHolds &) = delete;
    AnotherProgramHolds &operator=(const AnotherProgramHolds &) = delete;

    bool held() const { return m_held; }

  private:
    std::optional<WalReadLocksHeld> m_locks;
    QProcess m_program;
    bool m_held = false;
};

// Each way another program holds a set, and whether the set is to be open in a till meanwhile: the WAL read locks need
// a -shm to lock, and a set open elsewhere cannot be held whole.
struct HoldingCase {
    const char *name;
    AnotherProgramHolds::What what;
    bool tillKeepsItOpen;
};
inline constexpr HoldingCase kHoldingCases[] = {
    {"every WAL read lock", AnotherProgramHolds::What::WalReadLocks, true},
    {"the whole file, exclusively", AnotherProgramHolds::What::WholeSet, false},
};
