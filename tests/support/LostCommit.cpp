/*
 * Supplies test support for connection loss on a server set: transports to reach the set, ways to
 * make the program lose a server's answer, and a hold that stops a COMMIT at the server until
 * released. One server behind a link is shared by the whole process. It is made on first use and
 * dropped by a global test environment, and sets reached over the link are copied from a template
 * made once. current() holds the active TransportUse's transport, which LostAnswers reads to
 * choose between taking the link down and swapping the socket. HeldCommit pairs a deferred trigger
 * and an advisory lock with a watcher thread that cuts the program's socket once the COMMIT waits.
 */
#include "tests/support/LostCommit.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server behind a link that the tests of this process share: made at its first use, stopped once every test ran.
struct LinkServer {
    // Stays null until linkServer() first runs. templateMade turns true once set_template was made
    // on it.
    std::unique_ptr<ServerBehindLink> server;
    bool templateMade = false;
};
LinkServer &shared()
{
    static LinkServer link;
    return link;
}
class LinkServerStop : public ::testing::Environment {
    // Assigning a fresh LinkServer destroys the server and clears templateMade after every test
    // ran.
    void TearDown() override { shared() = LinkServer(); }
};
// Registered during static initialisation. GoogleTest takes ownership of the environment and runs
// its TearDown after all tests.
[[maybe_unused]] ::testing::Environment *const kLinkServerStop =
    ::testing::AddGlobalTestEnvironment(new LinkServerStop);

ServerBehindLink &linkServer()
{
    // Always made with the TLS transport, for both link transports.
    if (!shared().server) shared().server = std::make_unique<ServerBehindLink>(ServerBehindLink::Transport::Tls);
    return *shared().server;
}

// The transport of the set the test works on now (TransportUse), the local socket without one.
Transport &current()
{
    // Set by each TransportUse and restored by its destructor, so nested uses unwind to the outer
    // transport.
    static Transport transport = Transport::LocalEnglish;
    return transport;
}

bool overLink(Transport transport)
{
    return transport == Transport::TlsLink || transport == Transport::SilentLink;
}

// Runs a statement on the maintenance database of the server behind the link, through its local socket.
Result<void> onLinkServer(const QString &sql)
{
    // Each call uses a new connection name, so Qt connections never clash by name.
    const QString name = QStringLiteral("link-maintenance-") + QUuid::createUuid().toString(QUuid::Id128);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const DataSource maintenance = linkServer().here(QStringLiteral("postgres"));
        db.setHostName(maintenance.host);
        db.setPort(maintenance.port);
        db.setDatabaseName(maintenance.database);
        db.setUserName(maintenance.user);
        // Open and exec are folded into one flag, so the error names only the statement, not the
        // driver's text.
        done = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    // Removed only after the inner scope closed, since Qt expects no QSqlDatabase for the
    // connection to remain when it is removed.
    QSqlDatabase::removeDatabase(name);
    if (!done) return makeError(QStringLiteral("the server behind the link refused: ") + sql);
    return {};
}

} // namespace

QList<Transport> transports()
{
    return {Transport::LocalEnglish, Transport::LocalChinese, Transport::TlsLink, Transport::SilentLink};
}

QList<Transport> usableTransports()
{
    QList<Transport> usable;
    // An unusable transport is printed as skipped only on a server engine. On SQLite the three
    // others drop silently.
    for (const Transport transport : transports()) {
        if (const QString unusable = transportUnusable(transport); unusable.isEmpty())
            usable << transport;
        else if (testserver::enabled())
            std::cout << "[  SKIPPED ] " << transportName(transport) << ": " << unusable.toStdString() << std::endl;
    }
    return usable;
}

std::string transportName(Transport transport)
{
    switch (transport) {
    case Transport::LocalEnglish:
        return "LocalSocketInEnglish";
    case Transport::LocalChinese:
        return "LocalSocketInChinese";
    case Transport::TlsLink:
        return "TlsOverALink";
    case Transport::SilentLink:
        return "ALinkGoneSilent";
    }
    return {};
}

QString transportUnusable(Transport transport)
{
    // On SQLite only LocalEnglish is usable. Link transports ask the shared server, so this call
    // builds the server if it does not exist yet.
    if (!testserver::enabled())
        return transport == Transport::LocalEnglish ? QString() : QStringLiteral("SQLite has no connection to lose");
    if (transport == Transport::LocalChinese) {
        const ChineseClientMessages chinese;
        return chinese.ok() ? QString() : QStringLiteral("no zh_CN.UTF-8 locale (scripts/test.sh makes it)");
    }
    return overLink(transport) ? linkServer().unusable() : QString();
}

TransportUse::TransportUse(Transport transport) : m_transport(transport), m_outer(current())
{
    // current() is set before any early return, so even on SQLite LostAnswers and the destructor
    // see this transport.
    current() = transport;
    if (!testserver::enabled()) return; // SQLite: the file as it is
    if (transport == Transport::LocalChinese) m_chinese = std::make_unique<ChineseClientMessages>();
    if (!overLink(transport)) return;
    ServerBehindLink &server = linkServer();
    // With an unusable server no network is made, and newSet() then returns nothing.
    if (!server.unusable().isEmpty()) return;
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    m_network = std::make_unique<FromServersNetwork>(server);
    EXPECT_TRUE(m_network->ok()) << "the test cannot work from the server's network";
    // For the silent link, SSL is turned off through PGSSLMODE, and any earlier value is kept for
    // the destructor to restore.
    if (transport == Transport::SilentLink) {
        if (qEnvironmentVariableIsSet("PGSSLMODE")) m_sslMode = qgetenv("PGSSLMODE");
        qputenv("PGSSLMODE", "disable");
    }
}

TransportUse::~TransportUse()
{
    // PGSSLMODE was changed only when the network was made for a silent link, so it is restored
    // only then.
    if (m_transport == Transport::SilentLink && m_network) {
        if (m_sslMode)
            qputenv("PGSSLMODE", *m_sslMode);
        else
            qunsetenv("PGSSLMODE");
    }
    m_network.reset();
    m_chinese.reset();
    // The network and locale are undone first, then the outer transport comes back.
    current() = m_outer;
}

std::optional<DataSource> TransportUse::newSet()
{
    if (!m_network || !m_network->ok()) return std::nullopt;
    ServerBehindLink &server = linkServer();
    // If making the template fails, templateMade stays false, so the next call tries again.
    if (!shared().templateMade) {
        const Result<void> made = server.makeSet(QStringLiteral("set_template"));
        EXPECT_TRUE(made.ok()) << (made ? QString() : made.error().message + made.error().detail).toStdString();
        if (!made) return std::nullopt;
        shared().templateMade = true;
    }
    // Each set is a new, uniquely named copy of set_template on the linked server.
    const QString name = QStringLiteral("linked_") + QUuid::createUuid().toString(QUuid::Id128);
    const Result<void> copied = onLinkServer(QStringLiteral("create database %1 template set_template").arg(name));
    EXPECT_TRUE(copied.ok()) << (copied ? QString() : copied.error().message).toStdString();
    if (!copied) return std::nullopt;
    return server.overNetwork(name);
}

LostAnswers::LostAnswers(const Tdata &data, bool silence)
{
    // Without a libpq connection there is no socket, the test fails, and nothing is changed.
    PGconn *connection = serverHandle(data.database());
    const int socket = connection ? PQsocket(connection) : -1;
    EXPECT_GE(socket, 0) << "no connection to a server to lose an answer on";
    if (socket < 0) return;
    if (silence && current() == Transport::SilentLink) {
        // unacknowledged data makes the socket give up within a second, where the system waits a quarter of an hour
        const unsigned int milliseconds = 1000;
        EXPECT_EQ(::setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &milliseconds, sizeof milliseconds), 0);
        // The result is kept so the destructor brings the link back up only when it was taken
        // down.
        m_silenced = linkServer().setLink(false);
        EXPECT_TRUE(m_silenced) << "the link cannot be taken down";
        return;
    }
    // The socket replaced by one whose far end takes whatever is sent and says nothing but its end; the real one
    // closes, so the server sees the program go.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ADD_FAILURE() << "no socket pair";
        return;
    }
    ::shutdown(pair[1], SHUT_WR);
    // dup2 closes the real socket and puts the pair's end under the same descriptor, so libpq goes
    // on using that number but talks to the pair.
    EXPECT_GE(::dup2(pair[0], socket), 0);
    ::close(pair[0]);
    // The far end is kept open until the destructor, so the program's writes are not refused.
    m_farEnd = pair[1];
}

LostAnswers::~LostAnswers()
{
    if (m_silenced) {
        EXPECT_TRUE(linkServer().setLink(true));
    }
    if (m_farEnd >= 0) ::close(m_farEnd);
}

LostCommit::LostCommit(commit_seam::Loss when)
{
    // a silent link goes down only once the server committed: what was sent before it would still come
    commit_seam::loseNextCommit(
        [this, when](const Tdata &data) { m_lost.emplace(data, when == commit_seam::Loss::AfterCommit); }, when,
        [this] { m_lost.reset(); });
}

LostCommit::~LostCommit()
{
    // The callback captures `this`, so it is replaced by an empty one before this object goes
    // away.
    commit_seam::loseNextCommit({});
}

namespace {
// The lock a held COMMIT waits on (two keys: apart from the one-key locks the programs take).
constexpr int kHoldClass = 86, kHoldKey = 2;
} // namespace

// holder is a separate connection under its own name, and backend is the program connection's
// server process id. stop and cut are atomics because the watcher thread reads and writes them.
struct HeldCommit::State {
    QString holderName = QStringLiteral("held-commit-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase holder;
    int backend = 0;
    bool released = false;
    std::atomic<bool> stop{false}, cut{false};
    std::thread watcher;

    // Runs on the holder connection, where a failure fails the test with the server's error.
    bool run(const QString &sql)
    {
        QSqlQuery q(holder);
        const bool done = q.exec(sql);
        EXPECT_TRUE(done) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return done;
    }
};

HeldCommit::HeldCommit(TestDatabase &db, const Tdata &data) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    const DataSource source = db.source();
    s.holder = testserver::connection(source, s.holderName);
    // Without a holder nothing is set up, and the destructor then skips the cleanup.
    if (!s.holder.isOpen()) {
        ADD_FAILURE() << "no connection to hold a COMMIT with";
        return;
    }
    // a save's mark waits at the COMMIT of the connection the setting is made on, until the lock is free
    s.run(
        QStringLiteral("create or replace function held_commit() returns trigger language plpgsql as $$ begin "
                       "if current_setting('heldcommit.active', true) = 'on' then set local lock_timeout = 0; perform "
                       "pg_advisory_xact_lock(%1, %2); end if; return null; end $$")
            .arg(kHoldClass)
            .arg(kHoldKey));
    // Deferred until commit, the trigger fires at COMMIT for each row inserted into 保存标记. The
    // function waits only where heldcommit.active is on, and lock_timeout 0 lets it wait without
    // limit.
    s.run(QStringLiteral("create constraint trigger held_commit after insert on 保存标记 deferrable initially deferred "
                         "for each row execute function held_commit()"));
    // The holder takes the same two-key lock for its session, so the trigger's transaction lock
    // waits until release().
    s.run(QStringLiteral("select pg_advisory_lock(%1, %2)").arg(kHoldClass).arg(kHoldKey));
    // read through the program's own reads: a connection lost before is made again first
    const Result<QVariant> backend = data.scalar(QStringLiteral("select pg_backend_pid()"));
    EXPECT_TRUE(backend.ok());
    s.backend = backend ? backend->toInt() : 0;
    // The setting is made only on the program's connection, so only its COMMIT waits.
    EXPECT_TRUE(QSqlQuery(data.database()).exec(QStringLiteral("set heldcommit.active = 'on'")));
    PGconn *const connection = serverHandle(data.database());
    const int socket = connection ? PQsocket(connection) : -1;
    EXPECT_GE(socket, 0);
    // Once the server waits at the COMMIT, the program's socket reads its end: its side alone is shut, so the server
    // goes on as it would with a link that lost the answer.
    s.watcher = std::thread([&s, source, socket] {
        const QByteArray host = source.host.toUtf8(), port = QByteArray::number(source.port),
                         database = source.database.toUtf8(), user = source.user.toUtf8();
        const char *keys[] = {"host", "port", "dbname", "user", nullptr};
        const char *values[] = {host.constData(), port.constData(), database.constData(), user.constData(), nullptr};
        PGconn *watch = PQconnectdbParams(keys, values, 0);
        const QByteArray backend = QByteArray::number(s.backend);
        const char *parameters[] = {backend.constData()};
        // Polls every 10 ms for at most 3000 rounds. An ungranted advisory lock for the program's
        // process id means it is waiting at the COMMIT.
        for (int round = 0; round < 3000 && !s.stop; ++round) { // 30 s at most
            PGresult *waiting = PQexecParams(watch,
                                             "select 1 from pg_locks where pid=$1::int and locktype='advisory' and "
                                             "not granted",
                                             1, nullptr, parameters, nullptr, nullptr, 0);
            const bool atCommit = PQresultStatus(waiting) == PGRES_TUPLES_OK && PQntuples(waiting) > 0;
            PQclear(waiting);
            if (atCommit) {
                s.cut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        PQfinish(watch);
        // The read side is shut even after 30 s without a wait, but not once stop is set.
        if (socket >= 0 && !s.stop) ::shutdown(socket, SHUT_RD); // never left waiting without end
    });
}

void HeldCommit::release()
{
    State &s = *m_state;
    // Runs at most once, and does nothing without a holder.
    if (s.released || !s.holder.isOpen()) return;
    s.released = true;
    s.run(QStringLiteral("select pg_advisory_unlock(%1, %2)").arg(kHoldClass).arg(kHoldKey));
    // the held transaction ended once its session has no transaction id any more
    for (int round = 0; round < 1000; ++round) {
        QSqlQuery q(s.holder);
        if (q.exec(QStringLiteral("select 1 from pg_stat_activity where pid=%1 and backend_xid is not null")
                       .arg(s.backend)) &&
            !q.next())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the held COMMIT did not end";
}

HeldCommit::~HeldCommit()
{
    State &s = *m_state;
    // The watcher is stopped and joined first, since it refers to this State.
    s.stop = true;
    if (s.watcher.joinable()) s.watcher.join();
    if (s.holder.isOpen()) {
        // cut shows whether the watcher ever saw the COMMIT waiting.
        EXPECT_TRUE(s.cut) << "no COMMIT was held";
        release();
        s.run(QStringLiteral("drop trigger held_commit on 保存标记"));
        s.run(QStringLiteral("drop function held_commit()"));
        s.holder.close();
    }
    // The handle is cleared before removeDatabase, so no copy of the connection is left in use.
    s.holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(s.holderName);
}

::testing::AssertionResult saidAsALostAnswer(const QString &shown)
{
    // A message passes only when it starts with 与数据库的连接已断开 and says 还不能确定. It must also name none
    // of the listed failure phrases and contain no Latin letter, so raw English driver text fails.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    if (!shown.startsWith(QStringLiteral("与数据库的连接已断开")) || !shown.contains(QStringLiteral("还不能确定")) ||
        shown.contains(QStringLiteral("保存失败")) || shown.contains(QStringLiteral("数据未写入")) ||
        shown.contains(QStringLiteral("未完成")) || shown.contains(QStringLiteral("数据库操作失败")) ||
        shown.contains(latin))
        return ::testing::AssertionFailure() << "told: " << shown.toStdString();
    return ::testing::AssertionSuccess();
}

QList<SaveFailure> saveFailures()
{
    // The failing statement is always included. The two connection losses are added only on a
    // server engine.
    QList<SaveFailure> failures{{"a statement of the save failed", std::nullopt, false}};
    if (testserver::enabled())
        failures << SaveFailure{"the answer lost after the commit", commit_seam::Loss::AfterCommit, true}
                 << SaveFailure{"the connection lost before the commit", commit_seam::Loss::BeforeCommit, false};
    return failures;
}

FailingSave::FailingSave(TestDatabase &db, const SaveFailure &failure, const QString &lineTable) : m_db(db)
{
    // A connection loss uses a LostCommit. Otherwise a temporary trigger aborts every insert into
    // `lineTable` with 'injected'.
    if (failure.loss)
        m_lost.emplace(*failure.loss);
    else
        db.exec(
            QStringLiteral("create temp trigger fail_save before insert on %1 begin select raise(abort,'injected'); "
                           "end")
                .arg(lineTable));
}

FailingSave::~FailingSave()
{
    // The trigger is dropped only when it was made, that is, when no LostCommit was used.
    if (!m_lost) m_db.exec(QStringLiteral("drop trigger fail_save"));
}
