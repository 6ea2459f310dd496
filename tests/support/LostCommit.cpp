#include "tests/support/LostCommit.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "tests/support/ServerBehindLink.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <iostream>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server behind a link that the tests of this process share: made at its first use, stopped once every test ran.
struct LinkServer {
    std::unique_ptr<ServerBehindLink> server;
    bool templateMade = false;
};
LinkServer &shared()
{
    static LinkServer link;
    return link;
}
class LinkServerStop : public ::testing::Environment {
    void TearDown() override { shared() = LinkServer(); }
};
[[maybe_unused]] ::testing::Environment *const kLinkServerStop =
    ::testing::AddGlobalTestEnvironment(new LinkServerStop);

ServerBehindLink &linkServer()
{
    if (!shared().server) shared().server = std::make_unique<ServerBehindLink>(ServerBehindLink::Transport::Tls);
    return *shared().server;
}

// The transport of the set the test works on now (TransportUse), the local socket without one.
Transport &current()
{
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
    const QString name = QStringLiteral("link-maintenance-") + QUuid::createUuid().toString(QUuid::Id128);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const DataSource maintenance = linkServer().here(QStringLiteral("postgres"));
        db.setHostName(maintenance.host);
        db.setPort(maintenance.port);
        db.setDatabaseName(maintenance.database);
        db.setUserName(maintenance.user);
        done = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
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
    current() = transport;
    if (!testserver::enabled()) return; // SQLite: the file as it is
    if (transport == Transport::LocalChinese) m_chinese = std::make_unique<ChineseClientMessages>();
    if (!overLink(transport)) return;
    ServerBehindLink &server = linkServer();
    if (!server.unusable().isEmpty()) return;
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    m_network = std::make_unique<FromServersNetwork>(server);
    EXPECT_TRUE(m_network->ok()) << "the test cannot work from the server's network";
    if (transport == Transport::SilentLink) {
        if (qEnvironmentVariableIsSet("PGSSLMODE")) m_sslMode = qgetenv("PGSSLMODE");
        qputenv("PGSSLMODE", "disable");
    }
}

TransportUse::~TransportUse()
{
    if (m_transport == Transport::SilentLink && m_network) {
        if (m_sslMode)
            qputenv("PGSSLMODE", *m_sslMode);
        else
            qunsetenv("PGSSLMODE");
    }
    m_network.reset();
    m_chinese.reset();
    current() = m_outer;
}

std::optional<DataSource> TransportUse::newSet()
{
    if (!m_network || !m_network->ok()) return std::nullopt;
    ServerBehindLink &server = linkServer();
    if (!shared().templateMade) {
        const Result<void> made = server.makeSet(QStringLiteral("set_template"));
        EXPECT_TRUE(made.ok()) << (made ? QString() : made.error().message + made.error().detail).toStdString();
        if (!made) return std::nullopt;
        shared().templateMade = true;
    }
    const QString name = QStringLiteral("linked_") + QUuid::createUuid().toString(QUuid::Id128);
    const Result<void> copied = onLinkServer(QStringLiteral("create database %1 template set_template").arg(name));
    EXPECT_TRUE(copied.ok()) << (copied ? QString() : copied.error().message).toStdString();
    if (!copied) return std::nullopt;
    return server.overNetwork(name);
}

LostAnswers::LostAnswers(const Tdata &data, bool silence)
{
    PGconn *connection = serverHandle(data.database());
    const int socket = connection ? PQsocket(connection) : -1;
    EXPECT_GE(socket, 0) << "no connection to a server to lose an answer on";
    if (socket < 0) return;
    if (silence && current() == Transport::SilentLink) {
        // unacknowledged data makes the socket give up within a second, where the system waits a quarter of an hour
        const unsigned int milliseconds = 1000;
        EXPECT_EQ(::setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &milliseconds, sizeof milliseconds), 0);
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
    EXPECT_GE(::dup2(pair[0], socket), 0);
    ::close(pair[0]);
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
    commit_seam::loseNextCommit({});
}

::testing::AssertionResult saidAsALostAnswer(const QString &shown)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    if (!shown.startsWith(QStringLiteral("与数据库的连接已断开")) || !shown.contains(QStringLiteral("还不能确定")) ||
        shown.contains(QStringLiteral("保存失败")) || shown.contains(QStringLiteral("数据未写入")) ||
        shown.contains(QStringLiteral("数据库操作失败")) || shown.contains(latin))
        return ::testing::AssertionFailure() << "told: " << shown.toStdString();
    return ::testing::AssertionSuccess();
}

QList<SaveFailure> saveFailures()
{
    QList<SaveFailure> failures{{"a statement of the save failed", std::nullopt, false}};
    if (testserver::enabled())
        failures << SaveFailure{"the answer lost after the commit", commit_seam::Loss::AfterCommit, true}
                 << SaveFailure{"the connection lost before the commit", commit_seam::Loss::BeforeCommit, false};
    return failures;
}

FailingSave::FailingSave(TestDatabase &db, const SaveFailure &failure, const QString &lineTable) : m_db(db)
{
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
    if (!m_lost) m_db.exec(QStringLiteral("drop trigger fail_save"));
}
