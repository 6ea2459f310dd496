#pragma once

#include "foundation/logic/Result.h"

#include <QList>
#include <QString>

#include <utility>

// The lock file "KVLR.lock" of an account-set folder: every program holding the set open keeps a shared
// flock on it; a restore takes it exclusively. Neither side waits: a conflict is reported at once.
// Before its last check of the holders a restore closes the set's door (a record lock on byte 0): from then on every
// program that takes the lock is refused, while those already holding it keep it until they are ended. An opener looks
// at the door before it takes its flock and again once it holds its byte, so after the door closed none holds the
// flock longer than an opening that began before.
// Each program holding the lock also keeps a record lock on one byte of its own of the file, so that a restore can
// tell every holder apart, from any pid namespace. Record locks go when a process closes any descriptor of the file:
// a process keeps every descriptor of it open while one of its locks is held, and asks through them.
class SetLock {
  public:
    // Door: the door held closed, without a flock of its own (the restore takes Exclusive beside it).
    enum class Mode { Shared, Exclusive, Door };

    SetLock() = default;
    ~SetLock();
    SetLock(const SetLock &) = delete;
    SetLock &operator=(const SetLock &) = delete;
    SetLock(SetLock &&other) noexcept;
    SetLock &operator=(SetLock &&other) noexcept;

    // Takes the lock of the set in `folder`, creating the lock file when missing. Fails when another holder
    // conflicts (a restore, or for Exclusive any program with the set open), when another process holds the door
    // closed (restoreRunningWords()), or when the file cannot be opened.
    Result<void> acquire(const QString &folder, Mode mode);
    void release();
    bool isHeld() const { return m_fd >= 0; }

    static QString fileIn(const QString &folder);
    // Why a program cannot open the set while a restore runs, and why a second restore cannot run.
    static QString restoreRunningWords();
    static QString anotherRestoreWords();

    // The other processes holding the lock of the set in `folder`, one per program: its number in this process's
    // pid namespace, or 0 where it cannot be told (a program of a namespace this one cannot see). Empty when there
    // is no lock file; fails when it cannot be read.
    static Result<QList<qint64>> holdersOf(const QString &folder);

  private:
    int m_fd = -1;
    bool m_door = false;
};

// The door of a set on a server: a session advisory lock that the restore takes on its own connection before its
// last count of the sessions, and that every program asks for on each connection to the set's database, once the
// server lists its session. It opens when the restore's session ends, however that ends: the session is one the
// server gives up within about half a minute of losing the restore's computer.
namespace serverdoor {
// How long a new connection may take to be made, in seconds.
constexpr int kConnectSeconds = 10;
// How soon either side of a connection gives a silent peer up, in seconds: the door lasts this long past its restore's
// computer, no program waits longer on a server gone silent, and no server keeps a silent program's session longer.
constexpr int kSilentSeconds = 30;
// libpq's parameters every connection a program of this computer makes to a server takes, each with its value: it
// gives up connecting after kConnectSeconds and gives up a silent server as soon as the door's session does
// (keepalives, data left unanswered). Socket options of this computer, which a server of any version takes; no
// setting of the server's.
QList<std::pair<QString, QString>> clientParameters();
// The same as a Qt connection's options (';' between them).
QString clientOptions();
// A statement that gives a session on a server the server's side of the same, run first on every session any program
// opens: the server's keepalives and the time its data may go unanswered (on a server too old for that, before
// PostgreSQL 12, the time a transaction may stay idle), so that the server lets what a silent program held (its
// transaction, its locks, its place in the set's count of sessions) go as soon as the program gives the server up.
// Only the settings the server has are set: it runs on every version. One row.
QString sessionSettings();
// The connection options of the door's session (libpq's, ';' between them): the client's above, and the server's
// settings of the session (a server of PostgreSQL 12 on) those closing() sets, so that the server notices a lost
// computer as soon.
QString sessionOptions();
// The same as a libpq connection string for a client tool (pg_dump, pg_restore), with the database `database` as a
// name: every value quoted, so no text in it is read as another parameter.
QString toolConnection(const QString &database);
// Takes it, first giving the session the server's settings (sessionSettings): one row, true when taken; bound: the
// set's database name.
QString closing();
// Whether it is closed for the database connected to: one row, true or false.
QString closed();
// Whether this session still holds it closed: one row, true or false; bound: the set's database name.
QString closedHere();
// Whether it is closed for a database named, asked from another database of the server (the set's own cannot be
// connected to while a restore swaps it): one row, true or false; bound: the set's database name.
QString closedFor();
} // namespace serverdoor
