/*
 * Runs a private PostgreSQL server, as root, behind a veth pair that joins this computer to a
 * fresh network namespace. The server listens on this computer's end of the pair and on a Unix
 * socket in a temporary folder. Sets are made over that socket (makeSet) and reached from inside
 * the namespace over the link (overNetwork); FromServersNetwork moves the calling thread into the
 * namespace. setLink cuts or restores the link, and SilenceWatchdog shuts a connection's socket
 * once its patience runs out. The destructor stops the server and deletes the namespace.
 */
#include "tests/support/ServerBehindLink.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/Tdata.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <clocale>
#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Runs a tool to its end; false when it failed.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // A tool that is still running after 60 seconds, crashes or exits non-zero counts as failed;
    // its merged output is never read.
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A tool of the system, also where a user's PATH does not look.
QString systemTool(const QString &name)
{
    // /usr/sbin and /sbin are searched only when PATH has no such tool; the result is empty when
    // neither has it.
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : found;
}
} // namespace

ServerBehindLink::ServerBehindLink(Transport transport)
{
    // Missing prerequisites set m_unusable and return early. Once the namespace exists, a failing
    // step sets m_failure instead.
    if (::geteuid() != 0) {
        m_unusable = QStringLiteral("network namespaces need root");
        return;
    }
    m_ip = systemTool(QStringLiteral("ip"));
    const QString runuser = systemTool(QStringLiteral("runuser"));
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Takes the last version folder in name order. With none, value() gives an empty text, and the
    // initdb check below then reports the server missing.
    const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.value(versions.size() - 1));
    const struct passwd *postgres = ::getpwnam("postgres");
    if (m_ip.isEmpty()) {
        m_unusable = QStringLiteral("the ip tool (iproute2) is missing");
        return;
    }
    if (runuser.isEmpty() || !postgres || !QFile::exists(bin + QStringLiteral("initdb"))) {
        m_unusable = QStringLiteral("the PostgreSQL server and its user postgres are missing");
        return;
    }
    // Keeps the constructing thread's namespace, so setLink can act from there even when it is
    // called from inside the server's namespace.
    m_homeNetwork = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    // a name and a subnet of this process and this object, so that two servers of one test never meet
    static int made = 0;
    const qint64 pid = ::getpid();
    const int own = ++made;
    m_network = QStringLiteral("sldoor%1x%2").arg(pid).arg(own);
    m_here = QStringLiteral("sl%1x%2a").arg(pid).arg(own);
    const QString there = QStringLiteral("sl%1x%2b").arg(pid).arg(own);
    const QString subnet = QStringLiteral("10.254.%1.%2").arg(((pid >> 6) + own * 37) & 0xff);
    // first is a multiple of 4 no larger than 252, so each /30 is aligned and both of its hosts
    // stay below 255.
    const int first = int(pid & 0x3f) << 2;
    m_serverAddress = subnet.arg(first + 1);
    const QString clientAddress = subnet.arg(first + 2);
    if (!runTool(m_ip, {QStringLiteral("netns"), QStringLiteral("add"), m_network})) {
        // Cleared so that the destructor does not delete a namespace that was never made.
        m_network.clear();
        m_unusable = QStringLiteral("network namespaces cannot be made here");
        return;
    }
    const QStringList inThere{QStringLiteral("-n"), m_network};
    // The pair must exist before addresses go on its ends; the far end is created inside the
    // namespace, so its later steps run there through -n.
    const QList<QStringList> steps = {
        {QStringLiteral("link"), QStringLiteral("add"), m_here, QStringLiteral("type"), QStringLiteral("veth"),
         QStringLiteral("peer"), QStringLiteral("name"), there, QStringLiteral("netns"), m_network},
        {QStringLiteral("addr"), QStringLiteral("add"), m_serverAddress + QStringLiteral("/30"), QStringLiteral("dev"),
         m_here},
        {QStringLiteral("link"), QStringLiteral("set"), m_here, QStringLiteral("up")},
        inThere + QStringList{QStringLiteral("addr"), QStringLiteral("add"), clientAddress + QStringLiteral("/30"),
                              QStringLiteral("dev"), there},
        inThere + QStringList{QStringLiteral("link"), QStringLiteral("set"), there, QStringLiteral("up")},
        inThere +
            QStringList{QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")},
    };
    for (const QStringList &step : steps)
        if (!runTool(m_ip, step)) {
            m_failure = QStringLiteral("the network of the test cannot be made: ip ") + step.join(QLatin1Char(' '));
            return;
        }
    // the server's hardware address known for good there: with the link down, the namespace's kernel would otherwise
    // find no neighbour and answer a new connection "no route to host" within seconds, where a cut cable is silent
    QFile hardware(QStringLiteral("/sys/class/net/%1/address").arg(m_here));
    const QString address =
        hardware.open(QIODevice::ReadOnly) ? QString::fromLatin1(hardware.readAll()).trimmed() : QString();
    if (address.isEmpty() ||
        !runTool(m_ip, inThere + QStringList{QStringLiteral("neigh"), QStringLiteral("replace"), m_serverAddress,
                                             QStringLiteral("lladdr"), address, QStringLiteral("dev"), there,
                                             QStringLiteral("nud"), QStringLiteral("permanent")})) {
        m_failure = QStringLiteral("the server's neighbour entry cannot be made in the test's network");
        return;
    }

    m_pgCtl = bin + QStringLiteral("pg_ctl");
    m_runuser = runuser;
    const QString data = m_dir.path() + QStringLiteral("/data");
    // The folder is handed to postgres so that initdb, run as that user, can create data/ in it,
    // with trust authentication, no sync (-N) and UTF8 under C.UTF-8.
    if (::chown(QFile::encodeName(m_dir.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0 ||
        !runTool(runuser, {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                           bin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
                           QStringLiteral("postgres"), QStringLiteral("--auth=trust"), QStringLiteral("-N"),
                           QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")})) {
        m_failure = QStringLiteral("initdb failed");
        return;
    }
    // only the two ends of the pair, besides this computer's socket
    QFile hba(data + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::Append) ||
        hba.write(QStringLiteral("host all all %1/30 trust\n").arg(subnet.arg(first)).toUtf8()) <= 0) {
        m_failure = QStringLiteral("pg_hba.conf cannot be written");
        return;
    }
    hba.close();
    // -k puts the Unix socket in the temporary folder, which here() uses as its host; TCP is bound
    // only to this end of the pair.
    QString options =
        QStringLiteral("-k %1 -c listen_addresses=%2 -p 5432 -c fsync=off").arg(m_dir.path(), m_serverAddress);
    if (transport == Transport::Tls) {
        // a certificate of its own, as Debian's server makes one at its installation; the client library's default
        // then speaks TLS over TCP
        const QString key = data + QStringLiteral("/server.key"), certificate = data + QStringLiteral("/server.crt");
        if (!runTool(runuser,
                     {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), QStringLiteral("openssl"),
                      QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                      QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                      QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=storeledger-test"),
                      QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate})) {
            m_failure = QStringLiteral("the server's certificate cannot be made (openssl)");
            return;
        }
        options += QStringLiteral(" -c ssl=on -c ssl_cert_file=%1 -c ssl_key_file=%2").arg(certificate, key);
    }
    // With -w, pg_ctl waits until the server accepts connections or fails, so m_started is settled
    // here.
    m_started = runTool(runuser,
                        {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_pgCtl,
                         QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir.path() + QStringLiteral("/server.log"),
                         QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")});
    if (!m_started) m_failure = QStringLiteral("the server does not start");
}

ServerBehindLink::~ServerBehindLink()
{
    // Immediate mode stops the server without waiting for clients or a checkpoint.
    if (m_started)
        runTool(m_runuser, {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_pgCtl,
                            QStringLiteral("-D"), m_dir.path() + QStringLiteral("/data"), QStringLiteral("-m"),
                            QStringLiteral("immediate"), QStringLiteral("stop")});
    // the pair goes with the namespace
    if (!m_network.isEmpty()) runTool(m_ip, {QStringLiteral("netns"), QStringLiteral("delete"), m_network});
    if (m_homeNetwork >= 0) ::close(m_homeNetwork);
}

DataSource ServerBehindLink::here(const QString &name) const
{
    // A host that is a folder makes libpq use the Unix socket inside it, so this connection never
    // crosses the link.
    return DataSource::server(m_dir.path(), 5432, name, QStringLiteral("postgres"));
}

DataSource ServerBehindLink::overNetwork(const QString &name) const
{
    // A client in the namespace reaches this address across the pair, which setLink can cut.
    return DataSource::server(m_serverAddress, 5432, name, QStringLiteral("postgres"));
}

bool ServerBehindLink::setLink(bool up)
{
    // the tool works in the network of the thread that starts it: this side's end is in this computer's
    const int current = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    // setns changes only the calling thread. On failure nothing has changed, and the handle opened
    // here is closed.
    if (current < 0 || m_homeNetwork < 0 || ::setns(m_homeNetwork, CLONE_NEWNET) != 0) {
        if (current >= 0) ::close(current);
        return false;
    }
    const bool done =
        runTool(m_ip, {QStringLiteral("link"), QStringLiteral("set"), m_here, QLatin1String(up ? "up" : "down")});
    // The thread returns to whichever namespace it was in; success needs both the ip step and this
    // return.
    const bool back = ::setns(current, CLONE_NEWNET) == 0;
    ::close(current);
    return done && back;
}

Result<void> ServerBehindLink::makeSet(const QString &name)
{
    const QString connection = QStringLiteral("own-server");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        const DataSource maintenance = here(QStringLiteral("postgres"));
        db.setHostName(maintenance.host);
        db.setPort(maintenance.port);
        db.setDatabaseName(maintenance.database);
        db.setUserName(maintenance.user);
        // The name is placed unquoted into the statement, so PostgreSQL folds it to lower case.
        made = db.open() && QSqlQuery(db).exec(QStringLiteral("create database ") + name);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!made) return makeError(QStringLiteral("create database failed"));
    Tdata data;
    return data.create(here(name));
}

FromServersNetwork::FromServersNetwork(const ServerBehindLink &server)
{
    // Remembers the thread's namespace, then enters the one that ip netns add published under
    // /run/netns; m_ok needs both handles and the switch.
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int there =
        ::open(QFile::encodeName(QStringLiteral("/run/netns/") + server.network()).constData(), O_RDONLY | O_CLOEXEC);
    m_ok = m_home >= 0 && there >= 0 && ::setns(there, CLONE_NEWNET) == 0;
    if (there >= 0) ::close(there);
}

FromServersNetwork::~FromServersNetwork()
{
    if (m_home < 0) return;
    // Goes back only when the namespace was actually left, so a failed entry leaves the thread
    // where it was.
    if (m_ok) ::setns(m_home, CLONE_NEWNET);
    ::close(m_home);
}

ChineseClientMessages::ChineseClientMessages()
{
    // A null argument reads the current locale without changing it. The text is copied because a
    // later setlocale call may overwrite it.
    if (const char *before = std::setlocale(LC_MESSAGES, nullptr)) m_before = before;
    m_ok = std::setlocale(LC_MESSAGES, "zh_CN.UTF-8") != nullptr;
}

ChineseClientMessages::~ChineseClientMessages()
{
    std::setlocale(LC_MESSAGES, m_before.isEmpty() ? "C" : m_before.constData());
}

SilenceWatchdog::SilenceWatchdog(const Tdata &data, std::chrono::seconds patience)
{
    // The socket is read now; a negative one makes the watchdog do nothing.
    const int socket = PQsocket(serverHandle(data.database()));
    m_thread = std::thread([this, socket, patience] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns without acting when the destructor sets m_finished before the patience runs out.
        if (m_done.wait_for(lock, patience, [this] { return m_finished; }) || socket < 0) return;
        // Otherwise it notes that it fired and shuts both directions, so a blocked read ends at
        // once while the descriptor stays open.
        m_fired = true;
        ::shutdown(socket, SHUT_RDWR);
    });
}

SilenceWatchdog::~SilenceWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that the waiting predicate sees it; join may wait out a shutdown
        // already under way.
        m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
}
