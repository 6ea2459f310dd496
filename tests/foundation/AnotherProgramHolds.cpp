/*
 * Holds a set's database through WalReadLocksHeld on its -shm, or through a child program that
 * runs the statement and prints "held". A running child is killed on destruction, which ends its
 * locks.
 */
#include "tests/foundation/AnotherProgramHolds.h"

AnotherProgramHolds::AnotherProgramHolds(const QString &databaseFile, What what)
{
    if (what == What::WalReadLocks) {
        m_locks.emplace(databaseFile + QStringLiteral("-shm"));
        m_held = m_locks->held();
        return;
    }
    const QString statement =
        what == What::WholeSet
            ? QStringLiteral("pragma locking_mode=exclusive; begin exclusive; select count(*) from 货位;")
            : QStringLiteral("begin immediate;");
    m_program.start(QStringLiteral(SET_WRITER_CHILD), {databaseFile, statement, QStringLiteral("hold")});
    // Held only if the child starts and its first line, read within 20 seconds, is "held".
    m_held =
        m_program.waitForStarted() && m_program.waitForReadyRead(20000) && m_program.readLine().trimmed() == "held";
}

AnotherProgramHolds::~AnotherProgramHolds()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}
