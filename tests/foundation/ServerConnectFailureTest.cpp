// A connection to a set's database on a server that fails is said by its cause, at a program's start and when it
// connects again after a lost connection: a database another session holds (a rename not yet committed, as a
// restore's swap), one that takes no connections, a password turned away, a right to connect revoked, a database
// renamed, its connections at their limit. A login is blamed only when the server turned the login away, and nothing
// of the server's or the client library's English is shown.
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "tests/support/TestServer.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What an error shows, the names of the server, the database and the user aside.
QString shown(const AppError &error, const DataSource &source)
{
    QString text = error.message + QLatin1Char('\n') + error.detail;
    for (const QString &name : {source.host, source.database, source.user})
        text.remove(name);
    return text;
}

// What opening `source` shows; empty when it opened.
QString shownAtOpening(const DataSource &source)
{
    Tdata data;
    const Result<void> opened = data.open(source);
    return opened ? QString() : shown(opened.error(), source);
}

Result<void> maintenanceRun(const QString &sql, const DataSource &set)
{
    return testserver::maintenanceStatement(sql.arg(set.database));
}

// The causes for which the server turns a connection to the set's database away, each made and undone on the test
// cluster (no program may be connected to the set's database meanwhile), with the words it is said in.
class RefusalCauses {
  public:
    struct Cause {
        const char *name;
        std::function<void()> before, after;
        QString words;
    };

    explicit RefusalCauses(const DataSource &set) : m_set(set)
    {
        m_wrongPasswords = m_home.filePath(QStringLiteral("wrong.pgpass"));
        QFile file(m_wrongPasswords);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:" + set.user.toUtf8() + ":no-longer-the-password\n");
        file.close();
        QFile::setPermissions(m_wrongPasswords, QFile::ReadOwner | QFile::WriteOwner);
    }

    QList<Cause> causes() const
    {
        const DataSource set = m_set;
        const auto run = [set](const char *sql) { ASSERT_TRUE(maintenanceRun(QString::fromUtf8(sql), set).ok()); };
        const QString held = QStringLiteral("held-by-rename");
        const QString wrongPasswords = m_wrongPasswords;
        const QByteArray suitePasswords = qgetenv("PGPASSFILE");
        return {
            {"held by another session's rename not yet committed",
             [set, held] {
                 QSqlDatabase db = testserver::maintenanceConnection(held);
                 ASSERT_TRUE(db.isOpen());
                 ASSERT_TRUE(db.transaction());
                 ASSERT_TRUE(QSqlQuery(db).exec(
                     QStringLiteral("alter database \"%1\" rename to \"%1_swapped\"").arg(set.database)));
             },
             [held] {
                 {
                     QSqlDatabase db = QSqlDatabase::database(held, false);
                     db.rollback();
                     db.close();
                 }
                 QSqlDatabase::removeDatabase(held);
             },
             QStringLiteral("正被数据库服务器上的另一个操作占用")},
            {"taking no connections", [set] { ASSERT_TRUE(testserver::allowConnections(set, false).ok()); },
             [set] { ASSERT_TRUE(testserver::allowConnections(set, true).ok()); }, QStringLiteral("暂不接受连接")},
            {"a password the server turns away", [wrongPasswords] { qputenv("PGPASSFILE", wrongPasswords.toUtf8()); },
             [suitePasswords] { qputenv("PGPASSFILE", suitePasswords); }, QStringLiteral("拒绝了连接")},
            {"the right to connect revoked",
             [run] { run("revoke connect on database \"%1\" from public, current_user"); },
             [run] { run("grant connect on database \"%1\" to public, current_user"); }, QStringLiteral("不允许用户")},
            {"the database renamed", [run] { run("alter database \"%1\" rename to \"%1_renamed\""); },
             [run] { run("alter database \"%1_renamed\" rename to \"%1\""); }, QStringLiteral("上没有账套数据库")},
            {"its connections at their limit", [run] { run("alter database \"%1\" connection limit 0"); },
             [run] { run("alter database \"%1\" connection limit -1"); }, QStringLiteral("连接数已满")},
        };
    }

  private:
    DataSource m_set;
    QTemporaryDir m_home;
    QString m_wrongPasswords;
};

void expectSaidInItsWords(const QString &shownText, const QString &words)
{
    EXPECT_TRUE(shownText.contains(words)) << shownText.toStdString();
    const bool loginBlamed = shownText.contains(QStringLiteral("拒绝了连接"));
    EXPECT_EQ(loginBlamed, words == QStringLiteral("拒绝了连接")) << shownText.toStdString();
    EXPECT_FALSE(shownText.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shownText.toStdString();
}

} // namespace

TEST(ServerConnectFailure, EachCauseIsSaidInItsOwnWords)
{
    SERVER_ONLY();
    Result<DataSource> made = testserver::freshDatabase(true);
    ASSERT_TRUE(made.ok()) << made.error().detail.toStdString();
    const DataSource set = *made;
    const RefusalCauses refusals(set);
    for (const RefusalCauses::Cause &c : refusals.causes()) {
        SCOPED_TRACE(c.name);
        c.before();
        const QString said = shownAtOpening(set);
        c.after();
        expectSaidInItsWords(said, c.words);
    }
    EXPECT_TRUE(shownAtOpening(set).isEmpty());
    testserver::dropDatabase(set);
}

// A program whose connection the server ended, connecting again for a read or an action's transaction, is refused for
// the same causes in the same words: the cause is never given up for the words of a lost connection.
TEST(ServerConnectFailure, EachCauseOfARefusedReconnectIsSaidInItsOwnWords)
{
    SERVER_ONLY();
    Result<DataSource> made = testserver::freshDatabase(true);
    ASSERT_TRUE(made.ok()) << made.error().detail.toStdString();
    const DataSource set = *made;
    Tdata office;
    ASSERT_TRUE(office.open(set).ok());
    const QString sql = QStringLiteral("select count(*) from 日志");
    const struct {
        const char *name;
        std::function<Result<void>()> act;
    } actions[] = {
        {"a read",
         [&] {
             const Result<QVariant> read = office.scalar(sql);
             return read ? Result<void>() : Result<void>(read.error());
         }},
        {"an action's transaction",
         [&] {
             TransactionScope tx(office);
             return tx.commit();
         }},
    };
    const RefusalCauses refusals(set);
    for (const RefusalCauses::Cause &c : refusals.causes()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testserver::endConnection(office).ok());
        c.before();
        QStringList said;
        for (const auto &action : actions) {
            const Result<void> done = action.act();
            said << (done ? QStringLiteral("done: ") + action.name : shown(done.error(), set));
        }
        c.after();
        for (const QString &text : said)
            expectSaidInItsWords(text, c.words);
        ASSERT_TRUE(office.scalar(sql).ok()) << "the program goes on once the cause is gone";
    }
    office.close();
    testserver::dropDatabase(set);
}
