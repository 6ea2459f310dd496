// A connection to a set's database on a server that fails is said by its cause: a database another session holds
// (a rename not yet committed, as a restore's swap), one that takes no connections, a password turned away. A login
// is blamed only when the server turned the login away, and nothing of the server's or the client library's English
// is shown.
#include "foundation/logic/database/Tdata.h"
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

// What opening `source` shows, the names of the server, the database and the user aside; empty when it opened.
QString shownAtOpening(const DataSource &source)
{
    Tdata data;
    const Result<void> opened = data.open(source);
    if (opened) return {};
    QString shown = opened.error().message + QLatin1Char('\n') + opened.error().detail;
    for (const QString &name : {source.host, source.database, source.user})
        shown.remove(name);
    return shown;
}

} // namespace

TEST(ServerConnectFailure, EachCauseIsSaidInItsOwnWords)
{
    SERVER_ONLY();
    Result<DataSource> made = testserver::freshDatabase(true);
    ASSERT_TRUE(made.ok()) << made.error().detail.toStdString();
    const DataSource set = *made;
    const QString held = QStringLiteral("held-by-rename");
    QTemporaryDir home;
    const QString wrongPasswords = home.filePath(QStringLiteral("wrong.pgpass"));
    {
        QFile file(wrongPasswords);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:" + set.user.toUtf8() + ":no-longer-the-password\n");
    }
    QFile::setPermissions(wrongPasswords, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray suitePasswords = qgetenv("PGPASSFILE");

    const struct {
        const char *name;
        std::function<void()> before, after;
        QString words;
    } cases[] = {
        {"held by another session's rename not yet committed",
         [&] {
             QSqlDatabase db = testserver::maintenanceConnection(held);
             ASSERT_TRUE(db.isOpen());
             ASSERT_TRUE(db.transaction());
             ASSERT_TRUE(QSqlQuery(db).exec(
                 QStringLiteral("alter database \"%1\" rename to \"%1_swapped\"").arg(set.database)));
         },
         [&] {
             {
                 QSqlDatabase db = QSqlDatabase::database(held, false);
                 db.rollback();
                 db.close();
             }
             QSqlDatabase::removeDatabase(held);
         },
         QStringLiteral("正被数据库服务器上的另一个操作占用")},
        {"taking no connections", [&] { ASSERT_TRUE(testserver::allowConnections(set, false).ok()); },
         [&] { ASSERT_TRUE(testserver::allowConnections(set, true).ok()); }, QStringLiteral("暂不接受连接")},
        {"a password the server turns away", [&] { qputenv("PGPASSFILE", wrongPasswords.toUtf8()); },
         [&] { qputenv("PGPASSFILE", suitePasswords); }, QStringLiteral("拒绝了连接")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const QString shown = shownAtOpening(set);
        c.after();
        EXPECT_TRUE(shown.contains(c.words)) << shown.toStdString();
        const bool loginBlamed = shown.contains(QStringLiteral("拒绝了连接"));
        EXPECT_EQ(loginBlamed, c.words == QStringLiteral("拒绝了连接")) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
    }
    EXPECT_TRUE(shownAtOpening(set).isEmpty());
    testserver::dropDatabase(set);
}
