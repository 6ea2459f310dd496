#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// The lock file "KVLR.lock" of an account-set folder: every program holding the set open keeps a shared
// flock on it; a restore takes it exclusively. Neither side waits: a conflict is reported at once.
class SetLock {
  public:
    enum class Mode { Shared, Exclusive };

    SetLock() = default;
    ~SetLock();
    SetLock(const SetLock &) = delete;
    SetLock &operator=(const SetLock &) = delete;
    SetLock(SetLock &&other) noexcept;
    SetLock &operator=(SetLock &&other) noexcept;

    // Takes the lock of the set in `folder`, creating the lock file when missing. Fails when another holder
    // conflicts (a restore, or for Exclusive any program with the set open) or the file cannot be opened.
    Result<void> acquire(const QString &folder, Mode mode);
    void release();
    bool isHeld() const { return m_fd >= 0; }

    static QString fileIn(const QString &folder);

  private:
    int m_fd = -1;
};
