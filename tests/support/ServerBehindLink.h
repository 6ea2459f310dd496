#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Tdata;

// A throwaway PostgreSQL server of a test's own, reached here through its Unix socket and over TCP from a network
// namespace made for it: a veth pair on a private /30 of this process, the server's end here, the other end there.
// Taking the link down silences it as a cable cut beyond the switch would: nothing answers and nothing is refused.
// Root only (network namespaces); unusable() says why it cannot be had here, failure() why it failed.
class ServerBehindLink {
  public:
    enum class Transport { Plain, Tls };
    explicit ServerBehindLink(Transport transport = Transport::Plain);
    ~ServerBehindLink();
    ServerBehindLink(const ServerBehindLink &) = delete;
    ServerBehindLink &operator=(const ServerBehindLink &) = delete;

    QString unusable() const { return m_unusable; }
    QString failure() const { return m_failure; }
    QString network() const { return m_network; }
    // The database `name` on it, reached from here (its socket), or over the network from the namespace.
    DataSource here(const QString &name) const;
    DataSource overNetwork(const QString &name) const;
    // Takes the link between the namespace and this computer down (false) or up again; from any network the calling
    // thread works from.
    bool setLink(bool up);
    // Makes a database holding every fixed table, as a new set's.
    Result<void> makeSet(const QString &name);

  private:
    QTemporaryDir m_dir;
    QString m_ip, m_runuser, m_pgCtl, m_network, m_here, m_serverAddress, m_unusable, m_failure;
    bool m_started = false;
    int m_homeNetwork = -1; // this computer's network, where the link's end of this side is
};

// While it lives, the calling thread works from the server's network namespace: every TCP connection it makes reaches
// the server over the link, as a computer of that network would (Unix sockets are not the network's: the test
// cluster stays where it was). ok() says whether the thread could move.
class FromServersNetwork {
  public:
    explicit FromServersNetwork(const ServerBehindLink &server);
    ~FromServersNetwork();
    FromServersNetwork(const FromServersNetwork &) = delete;
    FromServersNetwork &operator=(const FromServersNetwork &) = delete;
    bool ok() const { return m_ok; }

  private:
    int m_home = -1;
    bool m_ok = false;
};

// While it lives, the client library words its own messages in Chinese, as on a desktop whose language is Chinese
// (LC_MESSAGES zh_CN.UTF-8, whose translations Debian's libpq carries). ok() says whether the locale is there.
class ChineseClientMessages {
  public:
    ChineseClientMessages();
    ~ChineseClientMessages();
    ChineseClientMessages(const ChineseClientMessages &) = delete;
    ChineseClientMessages &operator=(const ChineseClientMessages &) = delete;
    bool ok() const { return m_ok; }

  private:
    QByteArray m_before;
    bool m_ok = false;
};

// While it lives, the server connection `data` has open now is cut on this computer's side (its socket shut down) once
// `patience` has passed: a program that would wait on a silent server far longer still ends its test. fired() says
// whether it had to.
class SilenceWatchdog {
  public:
    SilenceWatchdog(const Tdata &data, std::chrono::seconds patience);
    ~SilenceWatchdog();
    SilenceWatchdog(const SilenceWatchdog &) = delete;
    SilenceWatchdog &operator=(const SilenceWatchdog &) = delete;
    bool fired() const { return m_fired; }

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired = false;
    std::thread m_thread;
};
