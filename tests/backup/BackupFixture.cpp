/*
 * Helpers for the backup tests. They build a file set with one handler row and a backup of it
 * holding a second row, or the same on a test server when one is enabled, and they read database
 * files through throwaway read-only connections. ReadOnlyFolder, OpeningGate, ChildProgram and
 * pidNamespacesPossible use root for their full behaviour (a tmpfs mount, fanotify permission
 * events, other users, pid namespaces) and fall back or report unusable without it. OpeningGate
 * holds each open of a watched path until serve answers it, so a test can act at one chosen
 * moment. RestoreHeldMidway stalls a server restore by holding locks in the spare database the
 * restore fills.
 */
#include "tests/backup/BackupFixture.h"

#include "backup/logic/ServerSetCopy.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder ends in '/', so callers append file names directly, as in set.folder + "KVLR.lock".
SetFolder::SetFolder() : folder(dir.path() + QLatin1Char('/'))
{
    EXPECT_TRUE(createSchemaDatabase(database()));
    addHandler(QStringLiteral("原有"));
}

void SetFolder::addHandler(const QString &name) const
{
    Tdata data;
    ASSERT_TRUE(data.open(database()).ok());
    ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
}

// The set's row 备份里的 is added before the backup is taken, so the backup holds both 原有 and 备份里的.
BackupFile::BackupFile() : file(dir.path() + QStringLiteral("/备份.db"))
{
    set.addHandler(QStringLiteral("备份里的"));
    EXPECT_TRUE(backup::backupSet(set.folder, file, noBackOffices).ok());
}

SetAndBackup::SetAndBackup() : onServer(testserver::enabled())
{
    // Without a test server, the file-set pair from BackupFile is used and folder and backupFile
    // point into it.
    if (!onServer) {
        saved.emplace();
        folder = saved->set.folder;
        backupFile = saved->file;
        return;
    }
    Result<DataSource> made = testserver::freshDatabase(true);
    EXPECT_TRUE(made.ok());
    server = made.valueOr({});
    folder = setDir.path() + QStringLiteral("/");
    EXPECT_TRUE(datasource::writeServerFile(folder, server).ok());
    addHandler(QStringLiteral("备份里的"));
    backupFile = out.path() + QStringLiteral("/备份.dump");
    EXPECT_TRUE(backup::backupSet(folder, backupFile, noBackOffices).ok());
}

SetAndBackup::~SetAndBackup()
{
    if (onServer) testserver::dropDatabase(server);
}

void SetAndBackup::addHandler(const QString &name) const
{
    // A file set is delegated to its SetFolder.
    if (!onServer) return saved->set.addHandler(name);
    Tdata data;
    ASSERT_TRUE(data.open(server).ok());
    ASSERT_TRUE(data.run(QStringLiteral("insert into 经手人(经手人) values(?)"), {name}).ok());
}

QStringList SetAndBackup::handlers() const
{
    if (!onServer) return handlersIn(saved->set.database());
    Tdata data;
    if (!data.open(server)) return {};
    // The server list is sorted by name, while handlersIn returns file rows in insertion order
    // (rowid).
    return data.column(QStringLiteral("select 经手人 from 经手人 order by 经手人")).valueOr({});
}

void addLocation(const DataSource &set, const QString &name)
{
    Tdata data;
    ASSERT_TRUE(data.open(set).ok());
    // The location row and its stock table's creation and fill are committed together; a failing
    // ASSERT returns before commit.
    TransactionScope tx(data);
    ASSERT_TRUE(data.run(QStringLiteral("insert into 货位(货位名称) values(?)"), {name}).ok());
    for (const StockTableMode mode : {StockTableMode::Create, StockTableMode::Fill})
        ASSERT_TRUE(MaintainWarehouseStockTable(data, mode, name).ok());
    ASSERT_TRUE(tx.commit().ok());
}

QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

namespace {

// The first column of every row of one statement on a database file opened read-only.
QStringList readColumn(const QString &file, const QString &sql)
{
    // A fresh connection name on each call keeps repeated peeks from colliding in Qt's connection
    // registry.
    const QString name = QStringLiteral("peek-") + QUuid::createUuid().toString(QUuid::Id128);
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            registerGbkCollation(db); // indexes are ordered by it
            QSqlQuery q(db);
            // A failed open or statement gives an empty list.
            if (q.exec(sql))
                while (q.next())
                    rows << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

QStringList handlersIn(const QString &file)
{
    return readColumn(file, QStringLiteral("select 经手人 from 经手人 order by rowid"));
}

QString quickCheckOf(const QString &file)
{
    // The check's result rows are joined by newlines, so a healthy file gives the single row
    // SQLite reports for it.
    return readColumn(file, QStringLiteral("pragma quick_check")).join(QLatin1Char('\n'));
}

QString integrityCheckOf(const QString &file)
{
    return readColumn(file, QStringLiteral("pragma integrity_check")).join(QLatin1Char('\n'));
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are included, so dot-named copies in the set's folder are listed; the names are
    // sorted.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

ReadOnlyFolder::ReadOnlyFolder()
{
    // Without root there is no mount, and sealing falls back to file permissions.
    if (::geteuid() != 0) {
        m_usable = m_dir.isValid();
        return;
    }
    // Root ignores write permissions, so as root a 16 MB tmpfs is mounted over the folder, which
    // seal can then remount read-only.
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=16m") == 0;
    m_usable = m_mounted;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The lazy unmount succeeds even while files are open; otherwise the owner's write bit is
    // restored so the temporary folder can be removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    else
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ReadOnlyFolder::seal()
{
    const QByteArray path = QFile::encodeName(m_dir.path());
    if (m_mounted) return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    return QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
}

OpeningGate::OpeningGate(const QString &watched)
{
    // Without root no gate is made.
    if (::geteuid() != 0) return;
    // FAN_CLASS_CONTENT is the class that may receive permission events, which hold the opening
    // process until it is answered.
    m_gate = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    m_done = ::eventfd(0, EFD_CLOEXEC);
    // For a folder, FAN_EVENT_ON_CHILD extends the mark to opens of the files directly inside it.
    const unsigned int events = FAN_OPEN_PERM | (QFileInfo(watched).isDir() ? FAN_EVENT_ON_CHILD : 0);
    if (m_gate >= 0 &&
        ::fanotify_mark(m_gate, FAN_MARK_ADD, events, AT_FDCWD, QFile::encodeName(watched).constData()) != 0) {
        ::close(m_gate);
        m_gate = -1;
    }
}

OpeningGate::~OpeningGate()
{
    if (m_gate >= 0) ::close(m_gate); // what still waits goes through
    if (m_done >= 0) ::close(m_done);
}

void OpeningGate::finished()
{
    // Writing 8 bytes to the eventfd makes m_done readable and wakes serve's poll.
    const quint64 one = 1;
    EXPECT_EQ(::write(m_done, &one, sizeof one), ssize_t(sizeof one));
}

bool OpeningGate::serve(const std::function<bool(const QString &, qint64)> &isTheMoment,
                        const std::function<void()> &atTheMoment)
{
    bool came = false;
    for (;;) {
        pollfd waiting[] = {{m_gate, POLLIN, 0}, {m_done, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            return came;
        }
        // When both descriptors are ready, pending opens are answered first; serve returns only
        // once the gate has nothing waiting.
        if (!(waiting[0].revents & POLLIN)) return came; // finished, and nothing waits
        alignas(fanotify_event_metadata) char buffer[4096];
        // One read may return several events, and FAN_EVENT_OK stops at a partial one.
        ssize_t left = ::read(m_gate, buffer, sizeof buffer);
        for (auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer); FAN_EVENT_OK(event, left);
             event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0) continue;
            // The opened file's path is read through this process's copy of its descriptor.
            const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(event->fd));
            // Only the first matching open triggers atTheMoment, and that opener stays held while
            // atTheMoment runs.
            if (!came && isTheMoment(path, event->pid)) {
                came = true;
                // nothing else is held from now on: the moment's own programs open what they need
                ::fanotify_mark(m_gate, FAN_MARK_FLUSH, 0, AT_FDCWD, nullptr);
                atTheMoment();
            }
            // Every event is allowed, matching or not; an unanswered one would keep its opener
            // blocked.
            const fanotify_response answer{event->fd, FAN_ALLOW};
            EXPECT_EQ(::write(m_gate, &answer, sizeof answer), ssize_t(sizeof answer));
            ::close(event->fd);
        }
    }
}

QString commandLineOf(qint64 pid)
{
    // The arguments in cmdline are separated by NULs; turning each into a space lets a caller
    // match an argument followed by another, as in "--file=- ".
    return QString::fromLocal8Bit(fileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' '));
}

void expectRefusedAsDamaged(const QString &setFolder, const QString &backupFile, const QString &missing)
{
    int asked = 0;
    // A damaged backup must be refused before any back office is asked, so asked must stay 0.
    const Result<backup::SetCopyReport> refused = backup::restoreSet(setFolder, backupFile, [&] {
        ++asked;
        return backup::TerminationReport{};
    });
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("数据还原失败!"));
    EXPECT_TRUE(refused.error().detail.startsWith(QStringLiteral("所选备份文件已损坏，不能用它还原。\n")))
        << refused.error().detail.toStdString();
    EXPECT_TRUE(refused.error().detail.contains(missing)) << refused.error().detail.toStdString();
    EXPECT_EQ(asked, 0);
}

backup::TerminationReport noBackOffices()
{
    return {};
}

bool pidNamespacesPossible()
{
    // The probe runs true in a new pid namespace with its own /proc, and exit code 0 shows that
    // such namespaces work here.
    if (::geteuid() != 0) return false;
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("--mount-proc"), QStringLiteral("true")});
    return probe.waitForFinished(-1) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QString copyStandIn(const QString &folder, const QString &name, bool forEveryone)
{
    QDir().mkpath(folder);
    const QString program = QDir(folder).absoluteFilePath(name);
    EXPECT_TRUE(QFile::copy(QStringLiteral(BACKUP_CHILD_PROGRAM), program));
    // Others may read and run the copy only when forEveryone is set, which lets a program started
    // as another user run it.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       (forEveryone ? QFile::ReadOther | QFile::ExeOther : QFile::Permissions()));
    return program;
}

ChildProgram::ChildProgram(const QString &folder, const QString &name, const QStringList &arguments,
                           std::optional<uid_t> asUser, PidNamespace pids)
{
    const QString program = copyStandIn(folder, name, asUser.has_value());
    if (asUser) {
        const uid_t user = *asUser;
        // Runs in the child before exec. umask 0 leaves its files open to all users. Groups and
        // gid are dropped before setuid, because they can no longer be changed once root is given
        // up; any failure exits with 126.
        m_process.setChildProcessModifier([user] {
            ::umask(0);
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(126);
        });
    }
    // Stderr is forwarded to the test's output, while stdout stays readable through readLine.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (pids == PidNamespace::Ours) {
        m_process.start(program, arguments);
        return;
    }
    // --kill-child: the namespace's first process, and with it the namespace, goes with the tool
    QStringList inNamespace{QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("--kill-child")};
    // With Own, --mount-proc makes /proc inside show the namespace's own pids.
    if (pids == PidNamespace::Own) inNamespace << QStringLiteral("--mount-proc");
    m_process.start(QStringLiteral("unshare"), inNamespace << program << arguments);
}

ChildProgram::~ChildProgram()
{
    // A program still running at destruction is killed and waited for, so its locks are gone
    // afterwards.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
}

bool ChildProgram::waitUntilReady()
{
    return m_process.waitForStarted(-1) && readLine() == "ready";
}

QByteArray ChildProgram::run(const QByteArray &sql)
{
    // One statement is sent per line, and one line comes back as the answer.
    m_process.write(sql + "\n");
    return readLine();
}

QByteArray ChildProgram::readLine()
{
    // This waits without a limit; when the program ends before a full line arrives, it returns
    // empty.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(-1)) return {};
    return m_process.readLine().trimmed();
}

QString databaseBeingRestored(const DataSource &maintenance, const DataSource &set)
{
    const QString name = QStringLiteral("being-restored");
    QString database;
    {
        QSqlQuery found(testserver::connection(maintenance, name));
        // The newest matching database (highest oid) is the one the current restore fills.
        found.prepare(QStringLiteral("select datname from pg_database where datname like ? order by oid desc limit 1"));
        // In LIKE an underscore matches any one character, so every literal underscore in the
        // prefix and tag is escaped with a backslash.
        found.addBindValue(QStringLiteral("safekeep\\_new\\_") +
                           backup::spareDatabaseTag(set).replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                           QLatin1Char('%'));
        if (found.exec() && found.next()) database = found.value(0).toString();
    }
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return database;
}

RestoreHeldMidway::RestoreHeldMidway(const DataSource &maintenance, const DataSource &set)
    : m_database(databaseBeingRestored(maintenance, set))
{
    // When no such database is found, nothing is held.
    if (m_database.isEmpty()) return;
    testserver::connection(maintenance, m_watching);
    DataSource filling = maintenance;
    filling.database = m_database;
    QSqlDatabase db = testserver::connection(filling, m_holding);
    // The drop, left uncommitted in an open transaction, keeps locks on the schema's objects, so
    // the restore's session filling it waits on them until the rollback.
    m_held = db.transaction() && QSqlQuery(db).exec(QStringLiteral("drop schema public cascade"));
}

RestoreHeldMidway::~RestoreHeldMidway()
{
    // The rollback undoes the drop and releases the locks, letting the restore go on.
    QSqlDatabase::database(m_holding, false).rollback();
    for (const QString &name : {m_holding, m_watching}) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

bool RestoreHeldMidway::restoreWaits() const
{
    // This polls every 50 ms for up to 10 s for a session named safekeep on that database that is
    // waiting on a lock.
    for (QDeadlineTimer patience(10000); !patience.hasExpired(); QThread::msleep(50)) {
        QSqlQuery q(QSqlDatabase::database(m_watching, false));
        q.prepare(QStringLiteral("select count(*) from pg_stat_activity where datname = ? "
                                 "and application_name = 'safekeep' and wait_event_type = 'Lock'"));
        q.addBindValue(m_database);
        if (q.exec() && q.next() && q.value(0).toInt() > 0) return true;
    }
    return false;
}
