#pragma once

#include "backup/logic/ProcessTermination.h"
#include "foundation/logic/database/DataSource.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

// An account-set folder in a temporary place with a database built from the schema, holding one handler.
struct SetFolder {
    SetFolder();
    QString database() const { return folder + QStringLiteral("KVLR.db"); }
    // Adds a 经手人 row through the data module, which is closed again.
    void addHandler(const QString &name) const;

    QTemporaryDir dir;
    QString folder; // ends with "/"
};

// A backup (with its checksum file) of a set holding the handler "备份里的".
struct BackupFile {
    BackupFile();
    SetFolder set;
    QTemporaryDir dir;
    QString file; // "备份.db" in dir
};

// A set with a backup of it, on the engine the tests run on: a file set, or a server database with its dump.
struct SetAndBackup {
    SetAndBackup();
    ~SetAndBackup();
    SetAndBackup(const SetAndBackup &) = delete;
    SetAndBackup &operator=(const SetAndBackup &) = delete;
    // Adds a 经手人 row, and reads them all in order (empty when the set cannot be read).
    void addHandler(const QString &name) const;
    QStringList handlers() const;

    const bool onServer;
    std::optional<BackupFile> saved; // a file set's
    DataSource server;               // a server set's
    QTemporaryDir setDir, out;
    QString folder, backupFile;
};

// Adds the location `name` to a set as the location window does: its 货位 row and its stock table, filled.
void addLocation(const DataSource &set, const QString &name);

QByteArray fileBytes(const QString &file);
void writeFile(const QString &file, const QByteArray &bytes);
// The 经手人 rows of a database file, read through a connection of its own; empty when it cannot be read.
QStringList handlersIn(const QString &file);
QString quickCheckOf(const QString &file);
QString integrityCheckOf(const QString &file);
QStringList filesIn(const QString &folder); // hidden files included

// While it lives, no file of this process (nor of a tool it starts) grows past `bytes`, as on a full disk; the write
// past it fails instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    bool set() const { return m_set; }

  private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_set = false;
};

// A folder that refuses every write once sealed, as a CD or a read-only mount does: a tmpfs mounted read-only when
// this process is root (for whom a folder's rights refuse nothing), else a folder without write rights.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder();
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool usable() const { return m_usable; } // false when no read-only mount could be made
    QString path() const { return m_dir.path(); }
    bool seal(); // from now on nothing in it can be written

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_usable = false;
};

// Holds each opening of a watched file (a file, or every file in a watched folder) by another thread or program until
// it is answered, so that a test acts at the very moment a restore opens what it names. Needs root (fanotify).
class OpeningGate {
  public:
    explicit OpeningGate(const QString &watched);
    ~OpeningGate();
    OpeningGate(const OpeningGate &) = delete;
    OpeningGate &operator=(const OpeningGate &) = delete;
    bool usable() const { return m_gate >= 0 && m_done >= 0; }
    // Lets the openings through as they come until finished() is called; the first that `isTheMoment` picks (by the
    // opened file's path and the opening process) waits until `atTheMoment` has run, and nothing is held after it.
    // Whether the moment came.
    bool serve(const std::function<bool(const QString &path, qint64 pid)> &isTheMoment,
               const std::function<void()> &atTheMoment);
    // Called by the thread whose openings are served once it is done.
    void finished();

  private:
    int m_gate = -1;
    int m_done = -1;
};

// The command line of process `pid`, its arguments joined by blanks.
QString commandLineOf(qint64 pid);

// A backup made lacking something its set holds: `change` takes it out of the set or of the backup, and the restore's
// refusal names `missing`.
struct LackingCase {
    const char *name;
    QString change;
    QString missing;
};

// Restores `backupFile` into the set of `setFolder`: it must be refused in the damaged-backup words naming `missing`,
// what the backup lacks, before any back office was asked to end.
void expectRefusedAsDamaged(const QString &setFolder, const QString &backupFile, const QString &missing);

// The ender the logic tests pass: no program is asked to end.
backup::TerminationReport noBackOffices();

// The pid namespace a stand-in program runs in: this process's, or a new one (as in a container or sandbox), whose
// processes see none outside it. OwnWithOurProc keeps this namespace's /proc, whose numbers then name other processes
// than the namespace's own.
enum class PidNamespace { Ours, Own, OwnWithOurProc };

// The stand-in program copied into `folder` under `name` (`forEveryone`: others may run it too); its path.
QString copyStandIn(const QString &folder, const QString &name, bool forEveryone = false);

// Whether this process may start programs in a pid namespace of their own (root, and a kernel that allows it).
bool pidNamespacesPossible();

// The stand-in program copied into `folder` under `name` and started with `arguments`; killed if still
// running when this goes (in a namespace of its own: with every process of that namespace).
class ChildProgram {
  public:
    // `asUser`: the user id it runs under (this process must be root), with nothing masked off the files it makes.
    ChildProgram(const QString &folder, const QString &name, const QStringList &arguments,
                 std::optional<uid_t> asUser = std::nullopt, PidNamespace pids = PidNamespace::Ours);
    ~ChildProgram();
    bool waitUntilReady(); // false when it ended before printing "ready"
    // A statement run by a child in mode "open"; its answer ("ok", "failed"), empty when it ended.
    QByteArray run(const QByteArray &sql);
    qint64 pid() const { return m_process.processId(); } // in a namespace of its own: the unshare tool's
    // A line it printed (without its end), empty when it ended first.
    QByteArray readLine();
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

  private:
    QProcess m_process;
};

// The database a restore of the set `set` is filling: the newest "safekeep_new_…" of that set on the server whose
// maintenance database `maintenance` names (the tests on one server restore other sets meanwhile); empty when there is
// none.
QString databaseBeingRestored(const DataSource &maintenance, const DataSource &set);

// Holds the public schema of the database a restore of `set` is filling (databaseBeingRestored) in a transaction of its
// own, so that the restore's statements wait there, connected, until this goes.
class RestoreHeldMidway {
  public:
    RestoreHeldMidway(const DataSource &maintenance, const DataSource &set);
    ~RestoreHeldMidway();
    RestoreHeldMidway(const RestoreHeldMidway &) = delete;
    RestoreHeldMidway &operator=(const RestoreHeldMidway &) = delete;
    bool held() const { return m_held; }
    // Whether the restore's session waits on the schema (within ten seconds); asked outside the holding transaction,
    // which sees the server's list of sessions as it first read it.
    bool restoreWaits() const;

  private:
    QString m_database;
    const QString m_watching = QStringLiteral("midway-watching"), m_holding = QStringLiteral("midway-holding");
    bool m_held = false;
};
