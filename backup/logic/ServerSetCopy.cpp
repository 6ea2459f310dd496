#include "backup/logic/ServerSetCopy.h"

#include "backup/logic/DatabaseFileCopy.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SessionName.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/AtomicFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace backup {
namespace {

QString &toolLog()
{
    static QString file;
    return file;
}

std::function<void()> &seamAt(restore_seam::Moment moment)
{
    static std::function<void()> hooks[4];
    return hooks[int(moment)];
}

void passSeam(restore_seam::Moment moment)
{
    if (std::function<void()> hook = std::exchange(seamAt(moment), {})) hook();
}

// A failed statement in words (a lost connection in the network's); the engine's own text for the log alone.
AppError failedStatement(const QSqlError &error)
{
    const AppError said = statementError({}, error, DataSource::Engine::PostgreSQL);
    return makeLoggedError(said.message, said.kind == ErrorKind::Disconnected ? said.detail : QString(), error.text(),
                           said.kind);
}

// Keeps a tool's own output (SQL text and all) in the log; what to tell the user where it is, none when it is not kept
// (the append, its flush and its sync each checked: a full disk keeps nothing).
QString logToolOutput(const QString &tool, const QStringList &arguments, const QByteArray &output)
{
    if (toolLog().isEmpty()) return {};
    QFile log(toolLog());
    if (!log.open(QIODevice::Append)) return {};
    const QByteArray entry = QStringLiteral("[%1] %2 %3\n")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                      tool, arguments.join(QLatin1Char(' ')))
                                 .toUtf8() +
                             output.trimmed() + "\n\n";
    const bool kept = log.write(entry) == entry.size() && log.flush() && ::fsync(log.handle()) == 0;
    log.close();
    if (!kept) {
        qWarning().noquote() << tool << arguments.join(QLatin1Char(' ')) << output.trimmed();
        return {};
    }
    return QStringLiteral("详细原因已记入 %1").arg(toolLog());
}

// A failed tool said in `words`; its own output goes to the log.
AppError toolFailure(const QString &words, const QString &tool, const QStringList &arguments, const QByteArray &output,
                     ErrorKind kind = ErrorKind::Invalid)
{
    return makeLoggedError(words, logToolOutput(tool, arguments, output), QString::fromLocal8Bit(output.trimmed()),
                           kind);
}

// Why a connection to a database of the set's server failed, in words: a server out of reach, not taking
// connections, a database held or missing as the data module says them; a password the server turns away (or none
// saved) with where to mend it, as the set chooser says it. A password saved for the set's database alone (the line
// earlier versions wrote) opens the set but not the maintenance database. The client library's text is for the log.
AppError connectionFailure(const DataSource &server, const QSqlDatabase &db)
{
    DataSource failed = server;
    failed.database = db.databaseName();
    AppError said = serverConnectFailure(failed, db.lastError(), QStringLiteral("safekeep"));
    said.logged = db.lastError().text();
    if (said.kind == ErrorKind::Disconnected) return said; // no password can be asked of a server out of reach
    auto trouble = serversets::savedPasswordTrouble(failed);
    if (!trouble) return said;
    if (failed.database != server.database) {
        const auto own = serversets::savedPasswordTrouble(server);
        if (!own)
            return makeLoggedError(
                QStringLiteral("本机为这个账套保存的数据库密码只能连接账套数据库本身,"
                               "不能连接还原时要用的服务器维护数据库!\n"
                               "请在后台程序的[选择账套]窗口中选中此账套,点[修改]重新输入数据库密码。"),
                failed.describe(), said.logged, ErrorKind::Refused);
        // the set's own database says what became of the password saved for the set (a line for it alone, turned
        // away, is a wrong password, not a missing one)
        trouble = own;
    }
    return makeLoggedError(*trouble == serversets::SavedPasswordTrouble::Wrong
                               ? QStringLiteral("数据库服务器拒绝了本机为这个账套保存的数据库密码,无法连接账套数据库!\n"
                                                "请在后台程序的[选择账套]窗口中选中此账套,点[修改]重新输入数据库密码。")
                               : QStringLiteral("本机没有保存这个账套的数据库密码,无法连接账套数据库!\n"
                                                "请在后台程序的[选择账套]窗口中选中此账套,点[修改]输入数据库密码。"),
                           server.describe(), said.logged, ErrorKind::Refused);
}

// A server that gave no answer within the time a connection may take, in the network's words: nothing of the action
// waits on it again (no other database tried, no cause asked).
AppError silentServer(const DataSource &server, const QString &logged)
{
    return makeLoggedError(
        QStringLiteral("无法连接数据库服务器 %1:%2，它没有应答。请检查网络，并确认数据库服务器已经启动。")
            .arg(server.host)
            .arg(server.port),
        {}, logged, ErrorKind::Disconnected);
}

// Whether something that began when `since` was started has waited out the connect time: a server that refused would
// have answered sooner, so one that gave no answer by then is silent.
bool waitedOutTheServer(const QElapsedTimer &since)
{
    return since.hasExpired(qint64(serverdoor::kConnectSeconds) * 1000);
}

// Opens `db` on the first of `databases` that lets this program in, with the door's keepalives (every connection of a
// restore or a backup gives a dead server up as soon as the door's session does); otherwise why the last refused. A
// server found silent is not tried again.
Result<void> openFirst(QSqlDatabase &db, const DataSource &server, const QStringList &databases)
{
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setConnectOptions(QStringLiteral("application_name=safekeep;") + serverdoor::sessionOptions());
    if (!db.isValid())
        return makeError(QStringLiteral("数据库出错!"), missingDriverWords(DataSource::Engine::PostgreSQL));
    for (const QString &database : databases) {
        db.setDatabaseName(database);
        QElapsedTimer connecting;
        connecting.start();
        if (db.open()) return {};
        if (waitedOutTheServer(connecting)) return silentServer(server, db.lastError().text());
    }
    return connectionFailure(server, db);
}

// One short connection to a database of the set's server (the first of `databases` that opens).
Result<void> onDatabase(const DataSource &server, const QStringList &databases,
                        const std::function<Result<void>(QSqlDatabase &)> &work)
{
    const QString name = QStringLiteral("safekeep-") + QUuid::createUuid().toString(QUuid::Id128);
    Result<void> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        result = openFirst(db, server, databases);
        if (result) result = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

Result<void> onDatabase(const DataSource &server, const QString &database,
                        const std::function<Result<void>(QSqlDatabase &)> &work)
{
    return onDatabase(server, QStringList{database}, work);
}

Result<QVariant> scalarOn(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) return failedStatement(q.lastError());
    return q.next() ? q.value(0) : QVariant();
}

// The rows of a statement, each value as text.
Result<QList<QStringList>> rowsOn(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) return failedStatement(q.lastError());
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

Result<void> execOn(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return {};
    return failedStatement(q.lastError());
}

// The path of one of the client tools.
Result<QString> toolProgram(const QString &tool)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return makeError(QStringLiteral("没有找到 %1，请安装 postgresql-client。").arg(tool), {}, ErrorKind::NotFound);
    return program;
}

// Starts one of the client tools, connected to `database` on the set's server unless it is empty.
Result<void> startTool(QProcess &process, const QString &tool, const QStringList &arguments, const DataSource &server,
                       const QString &database)
{
    const Result<QString> program = toolProgram(tool);
    if (!program) return program.error();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (server.host.isEmpty())
        env.remove(QStringLiteral("PGHOST"));
    else
        env.insert(QStringLiteral("PGHOST"), server.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    env.insert(QStringLiteral("PGUSER"), server.user);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("safekeep"));
    process.setProcessEnvironment(env);
    // the tool ends with this program however it ends (killed included): nothing it started loads or commits after it
    process.setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127); // this program ended before the tool could follow it
    });
    QStringList withConnection = arguments;
    // the database taken as a name, with the door's keepalives: the tool gives a dead server up as soon
    if (!database.isEmpty()) withConnection.prepend(QStringLiteral("--dbname=") + serverdoor::toolConnection(database));
    process.start(*program, withConnection);
    if (!process.waitForStarted())
        return makeLoggedError(QStringLiteral("无法启动 %1").arg(tool), {}, process.errorString());
    return {};
}

bool succeeded(const QProcess &process)
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs one of the client tools on this computer alone (it reads a backup; no server); its standard output, or
// `failedWords` (the tool's own output goes to the log).
Result<QByteArray> runTool(const QString &tool, const QStringList &arguments, const QString &failedWords)
{
    QProcess process;
    if (Result<void> started = startTool(process, tool, arguments, DataSource(), QString()); !started)
        return started.error();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    if (succeeded(process)) return output;
    return toolFailure(failedWords, tool, process.arguments(), process.readAllStandardError());
}

// A text as an SQL literal, for the few statements that take no parameters (CREATE DATABASE).
QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

Result<void> onMaintenance(const DataSource &server, const std::function<Result<void>(QSqlDatabase &)> &work)
{
    return onDatabase(server, maintenanceDatabases(), work);
}

// Why a restore replaced nothing after its connection to the server broke: the door may have gone with it.
QString brokenLinkWords()
{
    return QStringLiteral("还原时与数据库服务器的连接中断过，其它程序可能已经打开了账套，账套的数据库没有被替换。"
                          "请检查网络后重新还原。");
}

// Why a restore stopped when its tool's connection to the server went bad: the network, never the backup, which was
// read whole on this computer before.
QString lostWhileRestoringWords()
{
    return QStringLiteral("还原时与数据库服务器的连接中断或超时，账套的数据库没有被替换。所选备份完好，"
                          "请检查网络后重新还原。");
}

// What a restore says of a backup that cannot be read whole.
QString unreadableDumpWords()
{
    return QStringLiteral("所选备份已损坏，或者不是本程序的账套备份，不能用它还原。");
}

// Why a file could not be written: a full disk in the full-disk sentence, anything else as a folder that cannot be
// written; the system's reason for the log.
AppError writeFailure(const QString &file, int error)
{
    const QString reason = qt_error_string(error);
    if (error == ENOSPC || error == EDQUOT) return makeLoggedError(fullDiskSentence(), {}, reason);
    return makeLoggedError(QStringLiteral("无法在文件夹 %1 中写入文件").arg(QFileInfo(file).absolutePath()), {},
                           reason);
}

// Dumps the set's database in the custom format into `file` (made, empty). pg_dump writes onto a pipe and this program
// writes what comes into the file itself, each write, the sync and the size checked: a full disk is said as one, and
// the tool's "done" is never taken alone. A pg_dump that failed while the server cannot be reached failed for that: the
// network is named.
Result<void> dumpInto(const QString &file, const DataSource &server)
{
    const int out = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) return writeFailure(file, errno);
    const QString tool = QStringLiteral("pg_dump");
    QProcess process;
    QElapsedTimer running;
    running.start();
    const Result<void> started = startTool(
        process, tool, {QStringLiteral("--format=custom"), QStringLiteral("--no-password")}, server, server.database);
    int error = 0;
    qint64 written = 0;
    if (started) {
        while (process.waitForReadyRead(-1) || process.bytesAvailable() > 0) {
            const QByteArray chunk = process.readAllStandardOutput();
            if ((error = writeAllTo(out, chunk.constData(), chunk.size())) != 0) {
                process.kill();
                break;
            }
            written += chunk.size();
        }
        process.waitForFinished(-1);
    }
    struct stat stored {};
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (error == 0 && ::fstat(out, &stored) != 0) error = errno;
    if (error == 0 && stored.st_size != written) error = EIO;
    if (::close(out) != 0 && error == 0) error = errno;
    if (!started) return started.error();
    if (error != 0) return writeFailure(file, error);
    if (succeeded(process)) return {};
    const AppError failed =
        toolFailure(QStringLiteral("无法从服务器导出账套数据库，连接可能中断过，请检查网络和数据库服务器后再备份。"),
                    tool, process.arguments(), process.readAllStandardError(), ErrorKind::Disconnected);
    // a tool that ran as long as a silent server is waited on may have found it silent: it is not asked again
    if (waitedOutTheServer(running)) return failed;
    Result<void> reached = onDatabase(server, server.database, [](QSqlDatabase &db) -> Result<void> {
        if (Result<QVariant> answered = scalarOn(db, QStringLiteral("select 1")); !answered) return answered.error();
        return {};
    });
    // the server answering now does not say the dump's own connection held: the words name the network either way
    if (reached) return failed;
    AppError unreachable = reached.error();
    unreachable.logged = (unreachable.logged + QLatin1Char('\n') + failed.logged).trimmed();
    return unreachable;
}

// Whether `dumpFile` can be read whole, its data included, on this computer alone: pg_restore reads every part of it as
// it does to restore it and writes the statements nowhere. Only this failing calls a backup damaged.
Result<void> readWholeDump(const QString &dumpFile)
{
    const Result<QByteArray> read =
        runTool(QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), dumpFile},
                unreadableDumpWords());
    if (!read) return read.error();
    return {};
}

// psql's exit when its connection to the server went bad (at its start or later), and when the server refused a
// statement of its script (ON_ERROR_STOP).
constexpr int kPsqlConnectionBad = 2;
constexpr int kPsqlStatementRefused = 3;

// Why psql's connection to the new database `fresh` went bad: a server that refuses a connection of this program's now
// (its connection slots full, a password turned away) refused psql's for that cause; one that lets it in, or gives no
// answer, lost psql's on the way. A server psql may already have found silent (`waitedOut`) is not asked again.
AppError connectionGoneBad(const DataSource &server, const QString &fresh, bool waitedOut, const QString &note,
                           const QString &logged)
{
    const AppError lost = makeLoggedError(lostWhileRestoringWords(), note, logged, ErrorKind::Disconnected);
    if (waitedOut) return lost;
    const Result<void> asked = onDatabase(server, fresh, [](QSqlDatabase &) { return Result<void>(); });
    if (asked || asked.error().kind == ErrorKind::Disconnected) return lost;
    const AppError &cause = asked.error();
    return makeLoggedError(QStringLiteral("数据库服务器拒绝了还原时的连接，账套的数据库没有被替换。"),
                           (cause.detail.isEmpty() ? cause.message : cause.detail) + QLatin1Char('\n') + note,
                           (cause.logged + QLatin1Char('\n') + logged).trimmed(), cause.kind);
}

// Restores `dumpFile`, read whole before, into the new database `fresh`: pg_restore reads it on this computer and
// writes its statements onto a pipe to psql, which runs them on the server in one transaction and stops at the first
// the server refuses. How it failed is read from psql itself: its connection went bad (the network's words, whatever
// the server answers later), or the server refused a statement (our words for a refusal). Neither is the backup's
// fault; only pg_restore failing on a backup that then cannot be read whole is.
Result<void> restoreInto(const DataSource &server, const QString &fresh, const QString &dumpFile)
{
    QProcess reading, running;
    QElapsedTimer loading;
    loading.start();
    reading.setStandardOutputProcess(&running);
    running.setStandardOutputFile(QProcess::nullDevice());
    const QString reader = QStringLiteral("pg_restore"), runner = QStringLiteral("psql");
    if (Result<void> started =
            startTool(running, runner,
                      {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                       QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--set=VERBOSITY=verbose"),
                       QStringLiteral("--single-transaction"), QStringLiteral("--file=-")},
                      server, fresh);
        !started)
        return started.error();
    if (Result<void> started = startTool(
            reading, reader,
            {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--file=-"), dumpFile},
            DataSource(), QString());
        !started) {
        running.kill();
        running.waitForFinished(-1);
        return started.error();
    }
    while (reading.state() != QProcess::NotRunning || running.state() != QProcess::NotRunning) {
        reading.waitForFinished(100);
        running.waitForFinished(100);
    }
    if (succeeded(reading) && succeeded(running)) return {};
    const QByteArray readerSaid = reading.readAllStandardError(), runnerSaid = running.readAllStandardError();
    logToolOutput(reader, reading.arguments(), readerSaid);
    const QString note = logToolOutput(runner, running.arguments(), runnerSaid);
    const QString logged = QString::fromLocal8Bit((readerSaid.trimmed() + '\n' + runnerSaid.trimmed()).trimmed());
    const bool psqlEnded = running.exitStatus() == QProcess::NormalExit;
    if (psqlEnded && running.exitCode() == kPsqlConnectionBad)
        return connectionGoneBad(server, fresh, waitedOutTheServer(loading), note, logged);
    if (!succeeded(reading))
        if (Result<void> whole = readWholeDump(dumpFile); !whole) return whole;
    if (psqlEnded && running.exitCode() == kPsqlStatementRefused)
        return makeLoggedError(QStringLiteral("数据库服务器拒绝了还原所选备份的操作，账套的数据库没有被替换。"
                                              "所选备份可以完整读出。"),
                               note, logged);
    return makeLoggedError(QStringLiteral("未能把所选备份读入数据库服务器，账套的数据库没有被替换。"), note, logged);
}

// The sessions this program may end: of its own role (or one it is a member of), a superuser's only by a superuser.
const QString kEndableSession =
    QStringLiteral("pg_has_role(usesysid, 'member') and (not (select rolsuper from pg_roles where oid = usesysid) "
                   "or (select rolsuper from pg_roles where rolname = current_user))");

// Why a spare database of a restore's stays on the server (its name is for the log).
QString spareLeftWords()
{
    return QStringLiteral("还原用过的备用数据库还留在数据库服务器上，下次备份或还原时会删除它。");
}

// How a swap on the door's session ended when it did not fail: done, or its COMMIT sent and the answer lost.
enum class Swap { Done, AnswerLost };

// The door's session as the server lists it (pg_stat_activity): its process and its start, in microseconds.
struct DoorSession {
    qint64 pid = 0;
    qint64 started = 0;
};

// The set's restore lock: a session advisory lock taken on the maintenance database, held while this lives, so two
// restores of one set (from two computers, or a restore and the leftovers' removal) never meet.
class RestoreLock {
  public:
    ~RestoreLock() { release(); }
    // False when another restore of the set holds it.
    Result<bool> acquire(const DataSource &server)
    {
        m_name = QStringLiteral("safekeep-lock-") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        // the door's session: given up by the server soon after this computer is gone, and the other way round
        if (Result<void> opened = openFirst(db, server, maintenanceDatabases()); !opened) return opened.error();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select pg_try_advisory_lock(hashtext(?)), pg_backend_pid(), "
                                 "(extract(epoch from backend_start) * 1000000)::bigint "
                                 "from pg_stat_activity where pid = pg_backend_pid()"));
        q.addBindValue(QStringLiteral("safekeep ") + spareDatabaseTag(server));
        if (!q.exec() || !q.next()) return failedStatement(q.lastError());
        m_session = DoorSession{q.value(1).toLongLong(), q.value(2).toLongLong()};
        return q.value(0).toBool();
    }
    // Closes the set's door on the lock's session: a program connecting to the set's database from now on is refused
    // at its start, until the lock goes (the restore returns, or its session ends however it ends). Gives the server's
    // time, in microseconds, at which the door was found closed: a session the server started later is one the door
    // turns away.
    Result<qint64> closeDoor(const DataSource &server)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        Result<QVariant> closed = scalarOn(db, serverdoor::closing(), {server.database});
        if (!closed) return closed.error();
        if (!closed->toBool()) return makeError(SetLock::anotherRestoreWords(), {}, ErrorKind::Busy);
        Result<QVariant> now =
            scalarOn(db, QStringLiteral("select (extract(epoch from clock_timestamp()) * 1000000)::bigint"));
        if (!now) return now.error();
        return now->toLongLong();
    }
    // Renames the set's database (`setName`, quoted) to `replaced` and `fresh` to the set's name in one transaction on
    // the door's own session, which first asks whether the door is still closed by it: the swap takes effect only while
    // the door holds (the server rolls it back when it gives the session up, and the door goes with it). A session on
    // either that the server started after the door closed (`doorClosedAt`) is a program the door turns away, no user
    // of the set: it is ended, so the renames never wait on it, however slow it is to leave or silent its link. Fails,
    // having replaced nothing, when the door is gone, the server refuses or the session broke before the COMMIT was
    // sent.
    Result<Swap> swap(const DataSource &server, const QString &setName, const QString &fresh, const QString &replaced,
                      qint64 doorClosedAt)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        const auto failed = [&db](const QSqlError &error) -> AppError {
            if (error.nativeErrorCode() == QLatin1String("55006")) // someone connected to one of the two
                return makeLoggedError(QStringLiteral("账套数据库还有其它连接(前台或后台程序)，请先关闭它们。"), {},
                                       error.text(), ErrorKind::Busy);
            if (error.nativeErrorCode().isEmpty() || serverConnectionLost(serverHandle(db)))
                return makeLoggedError(brokenLinkWords(), {}, error.text(), ErrorKind::Disconnected);
            return failedStatement(error);
        };
        if (!db.transaction()) return failed(db.lastError());
        QSqlQuery q(db);
        q.prepare(serverdoor::closedHere());
        q.addBindValue(server.database);
        if (!q.exec() || !q.next()) {
            const AppError why = failed(q.lastError());
            db.rollback();
            return why;
        }
        if (!q.value(0).toBool()) {
            db.rollback();
            return makeError(brokenLinkWords(), {}, ErrorKind::Disconnected);
        }
        passSeam(restore_seam::Moment::DoorChecked);
        q.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                 "where datname in (?, ?) and pid <> pg_backend_pid() "
                                 "and (extract(epoch from backend_start) * 1000000)::bigint > ? and ") +
                  kEndableSession);
        for (const QVariant &value : {QVariant(server.database), QVariant(fresh), QVariant(doorClosedAt)})
            q.addBindValue(value);
        if (!q.exec()) {
            const AppError why = failed(q.lastError());
            db.rollback();
            return why;
        }
        for (const auto &[from, to] :
             {std::pair{setName, quoteIdentifier(replaced)}, std::pair{quoteIdentifier(fresh), setName}})
            if (!q.exec(QStringLiteral("alter database %1 rename to %2").arg(from, to))) {
                const AppError why = failed(q.lastError());
                db.rollback();
                return why;
            }
        passSeam(restore_seam::Moment::CommitSending);
        if (db.commit()) return Swap::Done;
        // the server's own refusal names its code: then nothing committed; without one the answer is lost
        if (!db.lastError().nativeErrorCode().isEmpty()) return failed(db.lastError());
        qWarning().noquote() << brokenLinkWords() << db.lastError().text();
        return Swap::AnswerLost;
    }
    DoorSession session() const { return m_session; }
    void release()
    {
        if (m_name.isEmpty()) return;
        QSqlDatabase::database(m_name, false).close(); // the lock ends with the session
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

  private:
    QString m_name;
    DoorSession m_session;
};

// Whether a swap whose COMMIT's answer was lost took effect, asked on new connections once the door's session is gone
// from the server (its transaction then committed or rolled back for good): the set's name is the restored database's
// when `fresh` is gone and `replaced` is there. Asked for a minute and a half at most while the server cannot be
// reached or still lists the session; none when it could not be told.
std::optional<bool> swapTookEffect(const DataSource &server, const DoorSession &door, const QString &fresh,
                                   const QString &replaced)
{
    for (QDeadlineTimer patience(90000); !patience.hasExpired(); QThread::sleep(1)) {
        std::optional<bool> took;
        bool told = false;
        (void)onMaintenance(server, [&](QSqlDatabase &db) -> Result<void> {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select exists (select 1 from pg_stat_activity where pid = ? "
                                     "and (extract(epoch from backend_start) * 1000000)::bigint = ?), "
                                     "exists (select 1 from pg_database where datname = ?), exists (select 1 from "
                                     "pg_database where datname = ?)"));
            for (const QVariant &value :
                 {QVariant(door.pid), QVariant(door.started), QVariant(fresh), QVariant(replaced)})
                q.addBindValue(value);
            if (!q.exec() || !q.next() || q.value(0).toBool()) return failedStatement(q.lastError());
            told = true;
            if (q.value(1).toBool())
                took = false;
            else if (q.value(2).toBool())
                took = true;
            return {};
        });
        if (told) return took;
    }
    return std::nullopt;
}

// Drops the database `name` on a connection to a maintenance database, ending every session on it that this program
// may end first (the server then waits a moment for them to go).
Result<void> dropEndingSessions(QSqlDatabase &db, const QString &name)
{
    QSqlQuery ending(db);
    ending.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                  "where datname = ? and pid <> pg_backend_pid() and ") +
                   kEndableSession);
    ending.addBindValue(name);
    if (!ending.exec()) return failedStatement(ending.lastError());
    if (Result<void> dropped = execOn(db, QStringLiteral("drop database if exists %1").arg(quoteIdentifier(name)));
        !dropped) {
        const AppError &said = dropped.error();
        return makeLoggedError(QStringLiteral("无法删除数据库服务器上还原用过的备用数据库，它正被其它连接使用。"),
                               said.message, name + QLatin1Char('\n') + said.logged,
                               said.kind == ErrorKind::Disconnected ? said.kind : ErrorKind::Busy);
    }
    return {};
}

// Drops the set's spare databases, ending what still holds them; the caller holds the set's restore lock. Fails, in
// words, when one stays.
Result<void> dropSpareDatabases(const DataSource &server)
{
    return onMaintenance(server, [&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery found(db);
        found.prepare(QStringLiteral("select datname from pg_database where datname like ? or datname like ?"));
        found.addBindValue(QStringLiteral("safekeep\\_new\\_") +
                           spareDatabaseTag(server).replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                           QLatin1Char('%'));
        found.addBindValue(QStringLiteral("safekeep\\_old\\_") +
                           spareDatabaseTag(server).replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                           QLatin1Char('%'));
        if (!found.exec()) return failedStatement(found.lastError());
        QStringList spare;
        while (found.next())
            spare << found.value(0).toString();
        for (const QString &name : spare)
            if (Result<void> dropped = dropEndingSessions(db, name); !dropped) return dropped;
        return {};
    });
}

constexpr int kSessionsLeaveWithinMs = 3000;

// The set's database as it stands: no other session, its encoding and locale, its name checked and quoted.
struct SetDatabase {
    QString quotedName;
    QString encoding, collate, ctype;
};

// Which other sessions a restore spares: those of the back offices it is about to end, each named by its program,
// computer and process (sessionname::of); none once they were asked to end.
using SparedProcess = std::function<bool(qint64 pid)>;

bool spared(const QString &applicationName, const SparedProcess &ended)
{
    if (!ended) return false;
    const std::optional<sessionname::Owner> owner = sessionname::ownerOf(applicationName);
    return owner && owner->program == QLatin1String("storeledger") && owner->computer == sessionname::thisComputer() &&
           ended(owner->pid);
}

// Counts the sessions on the set's database but those `ended` spares and, once the door is closed (`doorClosedAt`, the
// server's time in microseconds, 0 before), those the server started after it: each is a program the door turns away
// at its start, no user of the set.
Result<SetDatabase> inspectSetDatabase(const DataSource &server, const SparedProcess &ended, qint64 doorClosedAt = 0)
{
    SetDatabase set;
    Result<void> done = onDatabase(server, server.database, [&](QSqlDatabase &db) -> Result<void> {
        // A program that has just closed the set leaves the server's list a moment later; autovacuum's
        // workers are no program of ours.
        const auto count = [&db, &ended, doorClosedAt]() -> Result<int> {
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "select application_name from pg_stat_activity "
                "where datname = current_database() and pid <> pg_backend_pid() "
                "and backend_type = 'client backend' "
                "and (?::bigint = 0 or (extract(epoch from backend_start) * 1000000)::bigint <= ?::bigint)"));
            q.addBindValue(doorClosedAt);
            q.addBindValue(doorClosedAt);
            if (!q.exec()) return failedStatement(q.lastError());
            int others = 0;
            while (q.next())
                if (!spared(q.value(0).toString(), ended)) ++others;
            return others;
        };
        Result<int> others = count();
        for (QDeadlineTimer patience(kSessionsLeaveWithinMs); others && *others > 0 && !patience.hasExpired();) {
            QThread::msleep(50);
            others = count();
        }
        if (!others) return others.error();
        if (*others > 0)
            return makeError(QStringLiteral("账套数据库还有%1个其它连接(前台或后台程序)，请先关闭它们。").arg(*others),
                             {}, ErrorKind::Busy);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select datname, pg_encoding_to_char(encoding), datcollate, datctype "
                                 "from pg_database where datname = current_database()"));
        if (!q.exec() || !q.next()) return failedStatement(q.lastError());
        set.quotedName = quoteIdentifier(q.value(0).toString());
        set.encoding = q.value(1).toString();
        set.collate = q.value(2).toString();
        set.ctype = q.value(3).toString();
        return {};
    });
    if (!done) return done.error();
    return set;
}

// A new empty database on the set's server in the set database's encoding and locale.
Result<void> createDatabaseLike(const DataSource &server, const QString &name, const SetDatabase &set)
{
    return onMaintenance(server, [&](QSqlDatabase &db) {
        return execOn(db,
                      QStringLiteral("create database %1 template template0 encoding %2 lc_collate %3 lc_ctype %4")
                          .arg(quoteIdentifier(name), literal(set.encoding), literal(set.collate), literal(set.ctype)));
    });
}

// Drops a spare database of the restore's, ending every session on it first (a killed restore's tool's, whatever else
// of this program's role still holds it). Fails, in words, when it stays.
Result<void> dropDatabase(const DataSource &server, const QString &name)
{
    return onMaintenance(server, [&](QSqlDatabase &db) { return dropEndingSessions(db, name); });
}

// A restore that failed, with its spare database `name` dropped: where that fails (the server out of reach, to be
// spared the wait), the words say it stays for the next backup or restore to remove.
AppError droppingSpare(const DataSource &server, const QString &name, AppError why)
{
    const Result<void> dropped = why.kind == ErrorKind::Disconnected ? Result<void>(why) : dropDatabase(server, name);
    if (!dropped) {
        why.detail = (why.detail + QLatin1Char('\n') + spareLeftWords()).trimmed();
        why.logged = (why.logged + QLatin1Char('\n') + name).trimmed();
        if (why.kind != ErrorKind::Disconnected)
            why.logged = (why.logged + QLatin1Char('\n') + dropped.error().logged).trimmed();
    }
    return why;
}

// The restored database holds every table and column a set of the version it is stamped with holds (a dump lacking
// one lost its rows: the upgrade would make it anew, empty) and the account tables, and opens as a set: the same
// schema version rule and upgrade as the programs' opening, after which its whole structure is the one the program
// makes for a set of this version, made for the comparison in `scratch` when it is not known yet (a spare database of
// the restore, dropped here). A refusal names `dumpFile`, the backup the user chose.
Result<void> checkRestored(const DataSource &server, const QString &database, const QStringList &requiredTables,
                           const QString &dumpFile, const QString &scratch, const SetDatabase &set)
{
    Result<void> tables = onDatabase(server, database, [&](QSqlDatabase &db) -> Result<void> {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select table_name from information_schema.tables "
                                   "where table_schema = current_schema() and table_type = 'BASE TABLE'")))
            return failedStatement(q.lastError());
        QStringList present;
        while (q.next())
            present << q.value(0).toString();
        int version = 0;
        if (present.contains(QStringLiteral("storeledger_schema"))) {
            Result<QVariant> stamped =
                scalarOn(db, QStringLiteral("select coalesce(max(version), 0) from storeledger_schema"));
            if (!stamped) return stamped.error();
            version = stamped->toInt();
        }
        const Result<QString> missing = schema::missingTableOfVersion(
            version, SqlDialect(DataSource::Engine::PostgreSQL), [&db](const QString &sql) { return rowsOn(db, sql); });
        if (!missing) return missing.error();
        if (!missing->isEmpty())
            return makeError(damagedBackupWords(), QStringLiteral("缺少") + *missing, ErrorKind::Invalid);
        for (const QString &table : requiredTables)
            if (!present.contains(table))
                return makeError(QStringLiteral("还原的数据库缺少数据表 %1").arg(table), {}, ErrorKind::Invalid);
        return {};
    });
    if (!tables) return tables;
    bool scratchMade = false;
    const auto empty = [&]() -> Result<DataSource> {
        if (Result<void> made = createDatabaseLike(server, scratch, set); !made) return made.error();
        scratchMade = true;
        DataSource made = server;
        made.database = scratch;
        return made;
    };
    DataSource restored = server;
    restored.database = database;
    passSeam(restore_seam::Moment::OpeningRestored);
    const Result<void> opens = opensAsSet(restored, dumpFile, empty);
    if (!scratchMade) return opens;
    if (!opens) return droppingSpare(server, scratch, opens.error());
    return dropDatabase(server, scratch);
}

} // namespace

QString spareDatabaseTag(const DataSource &server)
{
    return QString::number(qHash(server.database), 16).rightJustified(16, QLatin1Char('0')) + QLatin1Char('_');
}

void setToolLog(const QString &file)
{
    toolLog() = file;
}

Result<void> removeSpareDatabases(const DataSource &server)
{
    RestoreLock lock;
    Result<bool> mine = lock.acquire(server);
    // a password saved for the set's database alone: they wait for the next restore, which says so
    if (!mine && mine.error().kind == ErrorKind::Refused) return {};
    if (!mine) return mine.error();
    if (*mine) return dropSpareDatabases(server); // else a restore runs: its databases are its own
    return {};
}

Result<void> checkServerDump(const QString &dumpFile, const QStringList &requiredTables)
{
    Result<QByteArray> listing = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dumpFile},
                                         QStringLiteral("所选文件不是服务器账套的备份文件，或者已经损坏。"));
    if (!listing) return listing.error();
    // Lines like "215; 1259 16390 TABLE public 商品 owner".
    QStringList tables;
    for (const QString &line : QString::fromUtf8(*listing).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() >= 6 && parts.at(3) == QLatin1String("TABLE")) tables << parts.at(5);
    }
    for (const QString &table : requiredTables)
        if (!tables.contains(table))
            return makeError(QStringLiteral("所选文件不是账套的备份：备份中没有数据表 %1").arg(table), {},
                             ErrorKind::Invalid);
    return {};
}

Result<QString> dumpServerDatabase(const DataSource &server, const QString &targetFolder,
                                   const QStringList &requiredTables)
{
    // held while the dump is written into it, so the next run knows a killed run's file; made private before that:
    // a set's data is readable by its owner only, as a copied KVLR.db is
    Result<QString> reserved = reserveTemporaryFile(targetFolder);
    if (!reserved) return reserved.error();
    const QString temp = *reserved;
    if (!QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner)) {
        discardCopy(temp);
        return makeError(QStringLiteral("无法在文件夹 %1 中写入文件").arg(targetFolder));
    }
    const Result<void> dumped = dumpInto(temp, server);
    const Result<void> checked = dumped ? checkServerDump(temp, requiredTables) : dumped;
    if (!checked) {
        discardCopy(temp);
        return checked.error();
    }
    return temp;
}

Result<void> checkDumpPossible(const DataSource &server)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
        return makeError(QStringLiteral("没有找到 pg_dump，请安装 postgresql-client。"), {}, ErrorKind::NotFound);
    // the tool connects by the same means (libpq's password file, the server's authentication)
    return onDatabase(server, server.database, [](QSqlDatabase &db) -> Result<void> {
        if (Result<QVariant> reached = scalarOn(db, QStringLiteral("select 1")); !reached) return reached.error();
        return {};
    });
}

Result<void> restoreServerDatabase(const DataSource &server, const QString &dumpFile, const QStringList &requiredTables,
                                   const std::function<void()> &endPrograms,
                                   const std::function<bool(qint64)> &endsProcess)
{
    if (Result<void> sound = checkServerDump(dumpFile, requiredTables); !sound) return sound;
    // whether the backup is damaged is told here, by reading it, and nowhere else
    if (Result<void> whole = readWholeDump(dumpFile); !whole) return whole;
    RestoreLock lock;
    Result<bool> mine = lock.acquire(server);
    if (!mine) return mine.error();
    if (!*mine) return makeError(SetLock::anotherRestoreWords(), {}, ErrorKind::Busy);
    // what a killed restore left, whatever still holds it ended
    if (Result<void> spare = dropSpareDatabases(server); !spare) return spare;
    // a till or another computer's program keeps the restore out before any program is ended
    Result<SetDatabase> set = inspectSetDatabase(server, endsProcess);
    if (!set) return set.error();
    const QString tag = spareDatabaseTag(server) + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString fresh = QStringLiteral("safekeep_new_") + tag;
    const QString replaced = QStringLiteral("safekeep_old_") + tag;

    if (Result<void> created = createDatabaseLike(server, fresh, *set); !created) return created;

    passSeam(restore_seam::Moment::RestoringDump);
    const Result<void> restored = restoreInto(server, fresh, dumpFile);
    Result<void> sound =
        restored ? checkRestored(server, fresh, requiredTables, dumpFile, fresh + QStringLiteral("_made"), *set)
                 : restored;
    // asked again: a program that connected while the dump was restored keeps every back office from being ended
    qint64 doorClosedAt = 0;
    if (sound) { // the door first: none can connect between this last count and the swap
        if (Result<qint64> closed = lock.closeDoor(server); closed)
            doorClosedAt = *closed;
        else
            sound = closed.error();
    }
    if (sound)
        if (Result<SetDatabase> still = inspectSetDatabase(server, endsProcess, doorClosedAt); !still)
            sound = still.error();
    if (!sound) return droppingSpare(server, fresh, sound.error());
    // Every check has passed: only now are the back offices asked to end, and the set's database must then be free of
    // every session that began before the door closed (a program turned away at the door since is none of the set's).
    if (endPrograms) endPrograms();
    if (Result<SetDatabase> free = inspectSetDatabase(server, {}, doorClosedAt); !free)
        return droppingSpare(server, fresh, free.error());

    Result<Swap> swapped = lock.swap(server, set->quotedName, fresh, replaced, doorClosedAt);
    if (!swapped) return droppingSpare(server, fresh, swapped.error());
    if (*swapped == Swap::AnswerLost) {
        const DoorSession door = lock.session();
        lock.release(); // its session ends: the swap is then done or undone for good
        const std::optional<bool> took = swapTookEffect(server, door, fresh, replaced);
        if (!took)
            return makeError(QStringLiteral("还原时与数据库服务器的连接在替换账套数据库的一刻中断，"
                                            "无法确认账套的数据库是否已被替换。请检查网络后打开账套查看其中的数据，"
                                            "需要时重新还原。"),
                             {}, ErrorKind::Disconnected);
        if (!*took) {
            AppError why = makeError(brokenLinkWords(), {}, ErrorKind::Disconnected);
            if (Result<void> dropped = dropDatabase(server, fresh); !dropped) {
                why.detail = spareLeftWords();
                why.logged = fresh + QLatin1Char('\n') + dropped.error().logged;
            }
            return why;
        }
    }
    // The replaced data is no longer the set's; a drop that fails leaves a spare database behind for the next run to
    // remove (which fails while it cannot), noted in the log.
    if (Result<void> dropped = dropDatabase(server, replaced); !dropped)
        qWarning().noquote() << spareLeftWords() << replaced << dropped.error().logged;
    return {};
}

void restore_seam::at(Moment moment, std::function<void()> hook)
{
    seamAt(moment) = std::move(hook);
}

} // namespace backup
