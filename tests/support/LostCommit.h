#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class ChineseClientMessages;
class FromServersNetwork;
struct DataSource;
class Tdata;
class TestDatabase;

// The ways a program reaches its server, through which an answer of the server can be lost on its way back, each
// worded its own way by the client library: the server's local socket with the library speaking English, the same
// with it speaking Chinese (as on a desktop whose language is Chinese), TLS over a network link, and a network link
// that goes silent until the socket gives up.
enum class Transport { LocalEnglish, LocalChinese, TlsLink, SilentLink };
// Every transport, in that order.
QList<Transport> transports();
// The transports a set can be reached over here (transportUnusable), for a test that goes through them in a loop; the
// others are named on the test's output as skipped.
QList<Transport> usableTransports();
std::string transportName(Transport transport);
// Why a set cannot be reached over `transport` here (the test or the row is skipped): SQLite has no connection to lose
// (LocalEnglish stands for it alone), a link needs network namespaces (root), the Chinese messages their locale.
// Empty when it can.
QString transportUnusable(Transport transport);

// While it lives, programs reach their server as `transport` says (a TestDatabase over a transport holds one): the
// calling thread works from the network of the server behind the link, the client library speaks Chinese, or over a
// silent link the connection goes without TLS, as the client library then words a timeout.
class TransportUse {
  public:
    explicit TransportUse(Transport transport);
    ~TransportUse();
    TransportUse(const TransportUse &) = delete;
    TransportUse &operator=(const TransportUse &) = delete;
    // A new set (every fixed table) on the server behind the link, reached over the link; none for a local transport,
    // or where the link cannot be had.
    std::optional<DataSource> newSet();

  private:
    Transport m_transport, m_outer;
    std::unique_ptr<FromServersNetwork> m_network;
    std::unique_ptr<ChineseClientMessages> m_chinese;
    std::optional<QByteArray> m_sslMode; // PGSSLMODE as it was
};

// While it lives, the connection of `data` gets no answer of the server any more, lost as the transport of the test's
// set loses one (TestDatabase(Transport); the local socket in English without one): the connection's socket gone
// without a word of the server (what the program sends next never arrives, what it reads is the end), or with
// `silence` on a silent link, nothing at all until the socket gives up (in about a second), the link back when this
// ends. The server may go on with what it was given before.
class LostAnswers {
  public:
    explicit LostAnswers(const Tdata &data, bool silence = true);
    ~LostAnswers();
    LostAnswers(const LostAnswers &) = delete;
    LostAnswers &operator=(const LostAnswers &) = delete;

  private:
    int m_farEnd = -1;
    bool m_silenced = false;
};

// While it lives, the next outermost COMMIT of the test's connections on the server loses its answer (the commit
// seam), as the set's transport loses one (LostAnswers): after the server committed, or before the COMMIT reached it
// (the socket gone). A link silenced comes back once the commit failed. On SQLite it never fires.
class LostCommit {
  public:
    explicit LostCommit(commit_seam::Loss when = commit_seam::Loss::AfterCommit);
    ~LostCommit();
    LostCommit(const LostCommit &) = delete;
    LostCommit &operator=(const LostCommit &) = delete;

  private:
    std::optional<LostAnswers> m_lost;
};

// While it lives, the next COMMIT of `data`'s connection that writes a save's mark (Tdata::noteSave) reaches the
// server and stays running there, waiting at its end on a lock this holds, as a COMMIT late on a slow link or slow on
// a busy disk does; once the server is at it, the program's connection loses the answer (its socket reads its end;
// the server sees nothing of that). release() lets the server end it, committed. On the server only, over its local
// socket; other connections' COMMITs are not held.
class HeldCommit {
  public:
    HeldCommit(TestDatabase &db, const Tdata &data);
    ~HeldCommit();
    HeldCommit(const HeldCommit &) = delete;
    HeldCommit &operator=(const HeldCommit &) = delete;
    // The held COMMIT goes on; once this returns the server has ended its transaction.
    void release();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Whether `shown`, what a person is told of a save whose COMMIT's answer was lost, says so in the lost-connection
// words (its outcome not known yet): never that the save failed, was not done or stored nothing, nor a word of the
// engine's.
::testing::AssertionResult saidAsALostAnswer(const QString &shown);

// How a save fails before it is tried again: a statement of it refused, or on the server the connection lost at its
// COMMIT, after the server committed (`stored`) or before.
struct SaveFailure {
    const char *name;
    std::optional<commit_seam::Loss> loss; // none: a statement fails
    bool stored = false;
};
// The refused statement on both engines, the two losses on the server only.
QList<SaveFailure> saveFailures();

// While it lives, the next save fails as `failure` says (a refused statement: every insert into `lineTable`).
class FailingSave {
  public:
    FailingSave(TestDatabase &db, const SaveFailure &failure, const QString &lineTable);
    ~FailingSave();
    FailingSave(const FailingSave &) = delete;
    FailingSave &operator=(const FailingSave &) = delete;

  private:
    TestDatabase &m_db;
    std::optional<LostCommit> m_lost;
};

// A fixture whose set (its TestDatabase) is reached over the test's transport, run once per transport
// (INSTANTIATE_OVER_EACH_TRANSPORT); a transport that cannot be had here skips.
template <typename Fixture> class OverEachTransport : public Fixture, public ::testing::WithParamInterface<Transport> {
  public:
    OverEachTransport() : Fixture(GetParam()) {}

  protected:
    void SetUp() override
    {
        if (const QString unusable = transportUnusable(GetParam()); !unusable.isEmpty())
            GTEST_SKIP() << unusable.toStdString();
        Fixture::SetUp();
    }
};

#define INSTANTIATE_OVER_EACH_TRANSPORT(suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Transports, suite, ::testing::ValuesIn(transports()),                                                          \
        [](const ::testing::TestParamInfo<Transport> &info) { return transportName(info.param); })
