/*
 * Checks a list of WritingAction entries for three properties, each on a fresh TestDatabase under
 * a fixed clock. First, an action is refused, leaving every table as it was, when run without its
 * right or by an unknown operator, and it succeeds once the right is granted. Second, a write
 * forced to fail at any table the action writes leaves no table changed. Third, while another
 * connection holds every document-number lock, the action reports Busy without writing, and it
 * succeeds after the locks are released. dumpTables snapshots each table as sorted rows, and
 * changedTables narrows differences to ordinary tables.
 */
#include "tests/support/WritingActions.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestServer.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const OperatorContext kActor{QStringLiteral("001"), QStringLiteral("张经理")};
// With the clock frozen at this moment, the timestamps an action writes are the same in every
// database, so dumps from separate databases compare.
const QDateTime kMoment(QDate(2026, 4, 1), QTime(9, 0, 0));

// The acting operator with every right, or every right but one.
void addActor(TestDatabase &db, const QString &withoutRight)
{
    QStringList rights = OperatorRights();
    // An empty withoutRight removes only empty entries, so the actor keeps every right.
    rights.removeAll(withoutRight);
    db.addOperator(kActor.number, kActor.name, rights);
}

void grant(TestDatabase &db, const QString &right)
{
    // An empty right means the action needs none, so nothing is granted. Otherwise the actor's
    // column named after the right is set to '1'.
    if (!right.isEmpty())
        db.exec(QStringLiteral("update 权限密码 set \"%1\"='1' where 工号=?").arg(right), {kActor.number});
}

// The ordinary tables whose rows differ: not views, nor SQLite's virtual tables and their shadow tables (SQLite takes
// no trigger on the one and recurses without end through one on the other; they are written by triggers of 商品).
QStringList changedTables(TestDatabase &db, const QMap<QString, QStringList> &before,
                          const QMap<QString, QStringList> &after)
{
    const QString plainTables =
        testserver::enabled()
            ? QStringLiteral("select table_name from information_schema.tables where table_schema=current_schema() "
                             "and table_type='BASE TABLE'")
            : QStringLiteral("select name from pragma_table_list where schema='main' and type='table'");
    // The table list is read on every call from the engine in use. Only tables present in `before`
    // are compared, so a table that appears only in `after` is not reported.
    const QStringList tables = db.data().column(plainTables).valueOr({});
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value() && tables.contains(it.key())) changed << it.key();
    return changed;
}

} // namespace

QMap<QString, QStringList> dumpTables(TestDatabase &db)
{
    QMap<QString, QStringList> dump;
    Result<QStringList> tables = db.data().column(db.data().dialect().userTables());
    // A failure to list the tables fails the expectation and yields an empty dump.
    EXPECT_TRUE(tables.ok());
    for (const QString &table : tables.valueOr({})) {
        QSqlQuery q(db.data().database());
        EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\"").arg(table))) << table.toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            // Each row becomes its values joined by '|', and the rows are then sorted, so two
            // dumps are equal whatever order the engine returns. A NULL and an empty string dump
            // alike.
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        dump.insert(table, rows);
    }
    return dump;
}

void expectEveryActionChecksItsRight(const std::vector<WritingAction> &actions)
{
    const FixedClock clock(kMoment);
    for (const WritingAction &a : actions) {
        SCOPED_TRACE(a.name);
        TestDatabase db;
        addActor(db, a.right);
        a.prepare(db);
        const QMap<QString, QStringList> before = dumpTables(db);
        // "999" is never added as an operator but shares the actor's name. A refusal of it must
        // therefore come from the number, not the name.
        const OperatorContext stranger{QStringLiteral("999"), QStringLiteral("张经理")};
        for (const OperatorContext &by :
             a.right.isEmpty() ? QList<OperatorContext>{stranger} : QList<OperatorContext>{kActor, stranger}) {
            SCOPED_TRACE(by.number.toStdString());
            const Result<void> refused = a.run(db, by);
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().kind, ErrorKind::Refused) << refused.error().message.toStdString();
            EXPECT_TRUE(dumpTables(db) == before);
        }
        // Once granted, the same actor must succeed and must change at least one table.
        grant(db, a.right);
        const Result<void> done = a.run(db, kActor);
        EXPECT_TRUE(done.ok()) << (done ? QString() : done.error().message + done.error().detail).toStdString();
        EXPECT_FALSE(dumpTables(db) == before);
    }
}

void expectEveryActionAtomicAtEveryWrittenTable(const std::vector<WritingAction> &actions)
{
    const FixedClock clock(kMoment);
    for (const WritingAction &a : actions) {
        SCOPED_TRACE(a.name);
        QStringList written;
        {
            TestDatabase db;
            addActor(db, QString());
            a.prepare(db);
            const QMap<QString, QStringList> before = dumpTables(db);
            const Result<void> done = a.run(db, kActor);
            ASSERT_TRUE(done.ok()) << (done ? QString() : done.error().message + done.error().detail).toStdString();
            written = changedTables(db, before, dumpTables(db));
        }
        EXPECT_FALSE(written.isEmpty());
        TestDatabase db;
        addActor(db, QString());
        a.prepare(db);
        const QMap<QString, QStringList> before = dumpTables(db);
        for (const QString &table : written) {
            SCOPED_TRACE(table.toStdString());
            const QStringList events = {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")};
            // Three temporary triggers, one each for insert, update and delete, abort any write to
            // this table. The action fails at its first write there.
            for (int i = 0; i < events.size(); ++i)
                db.exec(QStringLiteral("create temp trigger injected_%1 before %2 on \"%3\" begin select "
                                       "raise(abort, 'injected'); end")
                            .arg(i)
                            .arg(events[i], table));
            const Result<void> failed = a.run(db, kActor);
            EXPECT_FALSE(failed.ok());
            // Joining the names makes a failure list every table that kept a partial write; an
            // empty string means everything was rolled back.
            EXPECT_EQ(changedTables(db, before, dumpTables(db)).join(QLatin1Char(',')).toStdString(), "");
            // The triggers are dropped before the next table, so each run fails at exactly one
            // table. Because a failed run changes nothing, the one `before` snapshot serves every
            // table.
            for (int i = 0; i < events.size(); ++i)
                db.exec(QStringLiteral("drop trigger injected_%1").arg(i));
        }
    }
}

std::vector<WritingAction> actionsNamed(const std::vector<WritingAction> &actions, const QStringList &names)
{
    std::vector<WritingAction> named;
    for (const QString &name : names) {
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&name](const WritingAction &a) { return name == QString::fromUtf8(a.name); });
        // A name with no matching action fails the expectation and is skipped, so the result can
        // be shorter than `names`. A repeated name gives a repeated entry.
        EXPECT_TRUE(found != actions.end()) << name.toStdString();
        if (found != actions.end()) named.push_back(*found);
    }
    return named;
}

void expectEveryActionBusyWhileAnotherProgramHoldsTheNumbers(const std::vector<WritingAction> &actions)
{
    const FixedClock clock(kMoment);
    for (const WritingAction &a : actions) {
        SCOPED_TRACE(a.name);
        TestDatabase db;
        addActor(db, QString());
        a.prepare(db);
        Tdata other;
        // A second connection to the same database stands for another program.
        ASSERT_TRUE(other.open(db.source()).ok());
        const QMap<QString, QStringList> before = dumpTables(db); // what an opening brings up to date included
        ASSERT_TRUE(other.run(other.dialect().beginTransaction()).ok());
        for (const DocumentKindInfo &kind : DocumentNumberPrefixes())
            ASSERT_TRUE(holdNumberLock(other, kind.numberTable.toString()).ok());
        // A lock timeout of 1 makes the action give up quickly instead of waiting for the other
        // transaction.
        ASSERT_TRUE(db.data().setLockTimeout(1).ok());
        const Result<void> busy = a.run(db, kActor);
        // The rollback releases the locks before the checks, so the retry below can take them.
        ASSERT_TRUE(other.run(QStringLiteral("rollback")).ok());
        ASSERT_FALSE(busy.ok());
        EXPECT_EQ(busy.error().message.toStdString(), busySentence().toStdString())
            << busy.error().detail.toStdString();
        EXPECT_EQ(busy.error().kind, ErrorKind::Busy);
        EXPECT_EQ(changedTables(db, before, dumpTables(db)).join(QLatin1Char(',')).toStdString(), "");
        // With the locks released, the same action must succeed, which shows the Busy came only
        // from the held locks.
        const Result<void> done = a.run(db, kActor);
        EXPECT_TRUE(done.ok()) << (done ? QString() : done.error().message + done.error().detail).toStdString();
    }
}
