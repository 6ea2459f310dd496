#pragma once

#include <QString>

#include <sys/types.h>

// Another program holding every WAL read lock of a set (bytes 123 to 127 of its -shm, where SQLite's unix VFS
// locks read marks 0 to 4) until this is gone. Ended with the locks when it is. SQLite gives a read up after about
// ten seconds of retries.
class WalReadLocksHeld {
  public:
    explicit WalReadLocksHeld(const QString &shm);
    ~WalReadLocksHeld();
    WalReadLocksHeld(const WalReadLocksHeld &) = delete;
    WalReadLocksHeld &operator=(const WalReadLocksHeld &) = delete;

    bool held() const { return m_held; }

  private:
    pid_t m_child = -1;
    bool m_held = false;
};
