#include "foundation/logic/database/ServerProbe.h"

#include "foundation/logic/database/SetLock.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <vector>

namespace serverprobe {
namespace {

constexpr int kPingSeconds = 5;

// libpq's keywords and values of a connection to the database `database` of the source's server, the client's
// options with them (the connect time `connectSeconds` when given), as PQconnectStartParams and PQpingParams take them.
class Parameters {
  public:
    Parameters(const DataSource &source, const QString &database, const QString &applicationName,
               int connectSeconds = 0)
    {
        add("host", source.host);
        add("port", QString::number(source.port));
        add("dbname", database);
        add("user", source.user);
        if (!applicationName.isEmpty()) add("application_name", applicationName);
        for (const auto &[name, value] : serverdoor::clientParameters())
            add(name.toUtf8(), name == QLatin1String("connect_timeout") && connectSeconds > 0
                                   ? QString::number(connectSeconds)
                                   : value);
        for (qsizetype i = 0; i < m_texts.size(); i += 2) {
            m_keys.push_back(m_texts.at(i).constData());
            m_values.push_back(m_texts.at(i + 1).constData());
        }
        m_keys.push_back(nullptr);
        m_values.push_back(nullptr);
    }
    const char *const *keys() const { return m_keys.data(); }
    const char *const *values() const { return m_values.data(); }

  private:
    void add(const QByteArray &key, const QString &value) { m_texts << key << value.toUtf8(); }
    QList<QByteArray> m_texts;
    std::vector<const char *> m_keys, m_values;
};

} // namespace

Trial tryConnecting(const DataSource &source, const QString &applicationName)
{
    const Parameters parameters(source, source.database, applicationName);
    Trial trial;
    PGconn *conn = PQconnectStartParams(parameters.keys(), parameters.values(), 0);
    if (!conn) return trial;
    PQsetErrorVerbosity(conn, PQERRORS_SQLSTATE); // the server's refusal then reads "<severity>:  <SQLSTATE>"
    // the connect time in all: libpq keeps its connect_timeout only where it waits itself
    const QDeadlineTimer deadline(std::chrono::seconds(serverdoor::kConnectSeconds));
    PostgresPollingStatusType state = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while ((state == PGRES_POLLING_READING || state == PGRES_POLLING_WRITING) && !deadline.hasExpired()) {
        pollfd socket{PQsocket(conn), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (socket.fd >= 0 && ::poll(&socket, 1, int(deadline.remainingTime())) <= 0) break; // no answer in time
        state = PQconnectPoll(conn);
    }
    trial.opened = state == PGRES_POLLING_OK;
    if (state == PGRES_POLLING_FAILED) {
        trial.needsPassword = PQconnectionNeedsPassword(conn);
        trial.usedPassword = PQconnectionUsedPassword(conn);
        // a line of its own may follow (where the password came from)
        static const QRegularExpression sqlState(QStringLiteral(": +([0-9A-Z]{5})$"),
                                                 QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = sqlState.match(QString::fromUtf8(PQerrorMessage(conn)));
        if (found.hasMatch()) trial.code = found.captured(1).toLatin1();
    }
    PQfinish(conn);
    return trial;
}

Ping ping(const DataSource &source)
{
    const Parameters parameters(source, maintenanceDatabases().first(), {}, kPingSeconds);
    switch (PQpingParams(parameters.keys(), parameters.values(), 0)) {
    case PQPING_OK:
        return Ping::Accepting;
    case PQPING_REJECT:
        return Ping::Rejecting;
    case PQPING_NO_RESPONSE:
        return Ping::NoAnswer;
    case PQPING_NO_ATTEMPT:
        break;
    }
    return Ping::NotAsked;
}

} // namespace serverprobe
