#include "foundation/logic/database/TransactionScope.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "tests/support/LostCommit.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <optional>

namespace {

const QString kNotSaved = QStringLiteral("保存失败，数据未写入!");
const QString kFullDisk = QStringLiteral("磁盘空间已满，数据不能写入，请腾出空间后再试。");
const QString kBusy = QStringLiteral("数据库正忙，请稍后再试!");

QStringList loggedLines;
void keepLogged(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedLines << message;
}

// What the person is shown of an error (every line of it) and what went to the program's log meanwhile.
struct Said {
    QString shown, logged;
};
Said sayError(const AppError &error)
{
    ScriptedPrompts prompts;
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLogged);
    showError(error);
    qInstallMessageHandler(previous);
    return {prompts.last(), loggedLines.join(QLatin1Char('\n'))};
}

bool hasLatinLetters(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

enum class Cause { FullDisk, AnotherProgramsLock };

// The next COMMIT on the server fails as the server fails it: a deferred trigger raises `sqlstate` with `text` then.
void failCommitOnServer(TestDatabase &db, const QString &sqlstate, const QString &text)
{
    db.exec(QStringLiteral("create or replace function fail_at_commit() returns trigger language plpgsql as "
                           "'begin raise exception ''%1'' using errcode = ''%2''; end'")
                .arg(text, sqlstate));
    db.exec(
        QStringLiteral("create constraint trigger fail_at_commit after insert on 单位 deferrable initially deferred "
                       "for each row execute function fail_at_commit()"));
}

// One unit written in an action of its own; what its commit answered.
Result<void> addUnitInAnAction(Tdata &data)
{
    TransactionScope action(data);
    if (Result<QSqlQuery> added = data.run(QStringLiteral("insert into 单位(编号,单位名) values(?,?)"),
                                           {QStringLiteral("01"), QStringLiteral("个")});
        !added)
        return added.error();
    return action.commit();
}

} // namespace

// A commit that fails is said by its cause in the program's words alone: a full disk in the full-disk sentence,
// another program's lock in the busy sentence. The engine's own reason is kept for the program's log, which gets it
// when the error is shown, and nothing of the action stays.
TEST(CommitFailures, AreSaidByTheirCauseInWordsWithTheEnginesReasonInTheLog)
{
    const struct {
        const char *name;
        Cause cause;
        QString sqlstate, serverText; // how the server fails the COMMIT
        QString shown;
        ErrorKind kind;
    } cases[] = {
        {"a full disk", Cause::FullDisk, QStringLiteral("53100"),
         QStringLiteral("could not write to file pg_wal: No space left on device"),
         kNotSaved + QStringLiteral("\n\n") + kFullDisk, ErrorKind::General},
        {"another program's lock", Cause::AnotherProgramsLock, QStringLiteral("40001"),
         QStringLiteral("could not serialize access due to concurrent update"), kBusy, ErrorKind::Busy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db;
        std::optional<SmallDisk> disk;
        Tdata onDisk;
        Tdata *data = &db.data();
        QString reason = c.serverText;
        if (testserver::enabled()) {
            failCommitOnServer(db, c.sqlstate, c.serverText);
        } else {
            // SQLite takes its write lock at BEGIN IMMEDIATE: another program cannot hold it at the COMMIT
            if (c.cause == Cause::AnotherProgramsLock) continue;
            ASSERT_TRUE(db.data().read(QStringLiteral("pragma wal_checkpoint(truncate)")).ok());
            disk.emplace(db.file());
            if (!disk->usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
            ASSERT_TRUE(onDisk.open(disk->file()).ok());
            // the write-ahead log emptied: the COMMIT is the first write that needs room
            ASSERT_TRUE(onDisk.read(QStringLiteral("pragma wal_checkpoint(truncate)")).ok());
            ASSERT_TRUE(disk->fill());
            data = &onDisk;
            reason = QStringLiteral("database or disk is full");
        }

        Result<void> done = addUnitInAnAction(*data);
        ASSERT_FALSE(done.ok());
        const AppError &error = done.error();
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_TRUE(error.logged.contains(reason)) << error.logged.toStdString();
        const Said said = sayError(error);
        EXPECT_EQ(said.shown.toStdString(), c.shown.toStdString());
        EXPECT_FALSE(hasLatinLetters(said.shown)) << said.shown.toStdString();
        // what another window makes of the error's words, its detail included, holds no engine text either
        EXPECT_FALSE(hasLatinLetters(error.message + error.detail)) << error.detail.toStdString();
        EXPECT_TRUE(said.logged.contains(reason)) << said.logged.toStdString();

        if (disk) disk->free();
        Result<QVariant> units = data->scalar(QStringLiteral("select count(*) from 单位 where 编号='01'"));
        ASSERT_TRUE(units.ok());
        EXPECT_EQ(units->toInt(), 0);
    }
}

// A failed statement is named by the engine's own code: every way SQLite and the server say a full disk is the
// full-disk sentence (SQLite's I/O error behind which the system ran out of room too), every lock of another
// program the busy sentence; the engine's text stays out of the words.
TEST(CommitFailures, FailedStatementsAreNamedByTheEnginesCode)
{
    const int ioWrite = SQLITE_IOERR_WRITE;
    const struct {
        const char *name;
        QString code, text;
        int systemError;
        QString words;
        ErrorKind kind;
    } cases[] = {
        {"SQLite's full disk", QStringLiteral("13"), QStringLiteral("database or disk is full"), 0, kFullDisk,
         ErrorKind::Driver},
        {"SQLite's I/O error on a full disk", QStringLiteral("10"), QStringLiteral("disk I/O error"), ENOSPC, kFullDisk,
         ErrorKind::Driver},
        {"SQLite's write error on a full disk", QString::number(ioWrite), QStringLiteral("disk I/O error"), ENOSPC,
         kFullDisk, ErrorKind::Driver},
        {"SQLite's write error on a full quota", QString::number(ioWrite), QStringLiteral("disk I/O error"), EDQUOT,
         kFullDisk, ErrorKind::Driver},
        {"SQLite's I/O error of a failing disk", QString::number(ioWrite), QStringLiteral("disk I/O error"), EIO,
         QStringLiteral("读写数据库文件出错，操作未完成"), ErrorKind::Driver},
        {"the server's full disk", QStringLiteral("53100"),
         QStringLiteral("could not extend file: No space left on device"), 0, kFullDisk, ErrorKind::Driver},
        {"SQLite's busy", QStringLiteral("5"), QStringLiteral("database is locked"), 0, kBusy, ErrorKind::Busy},
        {"SQLite's locked table", QStringLiteral("6"), QStringLiteral("database table is locked"), 0, kBusy,
         ErrorKind::Busy},
        {"the server's serialization failure", QStringLiteral("40001"),
         QStringLiteral("could not serialize access due to concurrent update"), 0, kBusy, ErrorKind::Busy},
        {"the server's lock timeout", QStringLiteral("55P03"),
         QStringLiteral("canceling statement due to lock timeout"), 0, kBusy, ErrorKind::Busy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // the server's SQLSTATE has five characters, SQLite's result codes at most four digits
        const AppError error = statementError(
            QStringLiteral("COMMIT"),
            QSqlError(QStringLiteral("Unable to fetch row"), c.text, QSqlError::ConnectionError, c.code),
            c.code.size() == 5 ? DataSource::Engine::PostgreSQL : DataSource::Engine::SQLite, c.systemError);
        EXPECT_EQ(error.message.toStdString(), c.words.toStdString());
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_TRUE(engineReason(error).contains(c.text)) << engineReason(error).toStdString();
        EXPECT_FALSE(hasLatinLetters(errorText(error))) << errorText(error).toStdString();
    }
}

// A COMMIT whose answer was lost (after the server committed, or before it reached the server) is said as the lost
// connection with its outcome not known, never as undone, naming the action tried and how to find its outcome by
// that same action: a save saved again, a void voided again (marked or not), any other change looked up.
TEST(CommitFailures, AnUnknownOutcomeNamesTheActionTriedAndIsNeverCalledUndone)
{
    SERVER_ONLY();
    using Action = TransactionScope::Action;
    const QString again[] = {QStringLiteral("再保存一次"), QStringLiteral("再作废一次"), QStringLiteral("查看结果")};
    const struct {
        const char *name;
        Action action;
        bool noted; // the action noted a save of a draft (Tdata::noteSave)
        QString heading;
        const QString &told;
    } cases[] = {
        {"a save", Action::Change, true, QStringLiteral("与数据库的连接已断开，保存的结果还不能确定"), again[0]},
        {"a void of a draft's save", Action::Void, true, QStringLiteral("与数据库的连接已断开，作废的结果还不能确定"),
         again[1]},
        {"a void of a stored record", Action::Void, false, QStringLiteral("与数据库的连接已断开，作废的结果还不能确定"),
         again[1]},
        {"another change", Action::Change, false, QStringLiteral("与数据库的连接已断开，操作的结果还不能确定"),
         again[2]},
    };
    TestDatabase db;
    int unit = 0;
    for (const auto &c : cases)
        for (const commit_seam::Loss loss : {commit_seam::Loss::AfterCommit, commit_seam::Loss::BeforeCommit}) {
            SCOPED_TRACE(loss == commit_seam::Loss::AfterCommit ? "after the commit" : "before the commit");
            SCOPED_TRACE(c.name);
            const QString number = QString::number(++unit);
            Result<void> done = Result<void>();
            {
                LostCommit lost(loss);
                TransactionScope action(db.data(), c.action);
                ASSERT_TRUE(db.data()
                                .run(QStringLiteral("insert into 单位(编号,单位名) values(?,?)"),
                                     {number, QStringLiteral("个")})
                                .ok());
                if (c.noted) db.data().noteSave(QStringLiteral("单位 ") + number, number);
                done = action.commit();
            }
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(done.error().kind, ErrorKind::Disconnected);
            const Said said = sayError(done.error());
            EXPECT_TRUE(said.shown.startsWith(c.heading)) << said.shown.toStdString();
            EXPECT_FALSE(said.shown.contains(QStringLiteral("未完成"))) << said.shown.toStdString();
            EXPECT_FALSE(hasLatinLetters(said.shown)) << said.shown.toStdString();
            for (const QString &words : again)
                EXPECT_EQ(said.shown.contains(words), &words == &c.told) << said.shown.toStdString();
        }
}
