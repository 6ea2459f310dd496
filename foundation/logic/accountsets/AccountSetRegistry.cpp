/*
 * Keeps the list of account sets in the SQLite file myztdb.db in the program folder, on a
 * connection whose name is unique to each registry. open must succeed first, because every other
 * query returns an error while isOpen is false. Writes run inside ListWrite, which takes the write
 * lock before any work and rolls back unless committed. add makes the set's storage (a copied seed
 * file, a new server database, or only a server file for an existing one) before it inserts and
 * commits the row, and removes what it made on failure. remove deletes the row first and then
 * renames the folder.
 */
#include "foundation/logic/accountsets/AccountSetRegistry.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace {

// A set counts as the demo only when both its code and its name match these values. kDemoCode is
// also the code given to the first set added to an empty list, and it is the folder that folderOf
// always uses for the demo.
const QString kDemoCode = QStringLiteral("ZT001");
const QString kDemoName = QStringLiteral("演示账套");

// Makes a percent-encoded file URI from the absolute path and appends the open mode. With
// QSQLITE_OPEN_URI and mode=rw, SQLite opens an existing file read-write and does not create a
// missing one.
QString fileUri(const QString &file, const QString &mode)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + mode;
}

// A folder inside the program folder is stored relative to it; a row read back gives the full path.
QString storedFolder(const QString &programFolder, const QString &folder)
{
    // This is a plain prefix test that assumes the program folder ends with a slash, as the
    // concatenations in this file do. For example, '/app/' and '/app/ZT002/' store 'ZT002/', while
    // a folder elsewhere stays absolute.
    return folder.startsWith(programFolder) ? folder.mid(programFolder.size()) : folder;
}

TAccountSet rowOf(const QSqlQuery &q, const QString &programFolder)
{
    TAccountSet s;
    s.ztcode = q.value(QStringLiteral("ztcode")).toString();
    s.ztname = q.value(QStringLiteral("ztname")).toString();
    s.ztadpath = q.value(QStringLiteral("ztadpath")).toString();
    // an older row may hold a Windows path; a relative one lies in the program folder
    const QString path = QString(s.ztadpath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes only for this test. A relative path with no drive colon is
    // prefixed with the program folder, so 'ZT002\' becomes programFolder + 'ZT002/'. A path with
    // a colon, such as 'D:\x', is kept as stored even though it looks relative here.
    if (!path.isEmpty() && QDir::isRelativePath(path) && !s.ztadpath.contains(QLatin1Char(':')))
        s.ztadpath = programFolder + path;
    s.ztcompany = q.value(QStringLiteral("ztcompany")).toString();
    s.zttel = q.value(QStringLiteral("zttel")).toString();
    s.ztfax = q.value(QStringLiteral("ztfax")).toString();
    s.ztaddress = q.value(QStringLiteral("ztaddress")).toString();
    s.autoid = q.value(QStringLiteral("autoid")).toLongLong();
    return s;
}

// This is the heading used when the list is not open or cannot be read.
const QString kListUnreadable = QStringLiteral("打开套账数据库失败，请检查!");

// A step on the list that failed, under its heading, with what stopped it in words beneath: another program's lock in
// the busy sentence, a full disk in the full-disk sentence; SQLite's or the system's text for the log alone.
AppError failedWith(const QString &heading, const AppError &cause)
{
    // Every failure other than a lock is reworded by withWords, with the heading as the message
    // and the cause's words as the detail. A lock keeps the heading and shows the busy sentence as
    // the detail, but its kind becomes General, so callers of run cannot branch on Busy.
    if (cause.kind != ErrorKind::Busy) return withWords(heading, cause);
    AppError said = makeLoggedError(heading, cause.message, engineReason(cause));
    said.statement = cause.statement;
    return said;
}

// Runs a prepared statement on the list; its failure said under `heading`.
Result<void> run(QSqlQuery &q, const QString &heading)
{
    if (Result<void> done = execChecked(q); !done) return failedWith(heading, done.error());
    return {};
}

// A write of the list as one step: the list's write lock taken before anything is made (another program holding the
// list is found before a folder, a file or a server database is), rolled back unless committed.
class ListWrite {
  public:
    // QSqlDatabase is a handle, so this copy uses the caller's connection. The transaction
    // therefore covers every query the caller runs on that connection, including those made inside
    // find and checkNameFree.
    explicit ListWrite(const QSqlDatabase &db) : m_db(db) {}
    ~ListWrite()
    {
        // The rollback runs only while a begun transaction is still uncommitted, so every early
        // return between begin and commit leaves the list unchanged. The rollback's own result is
        // ignored.
        if (m_open) statement(QStringLiteral("rollback")).exec();
    }
    // Copying is deleted so that exactly one object owns the pending rollback.
    ListWrite(const ListWrite &) = delete;
    ListWrite &operator=(const ListWrite &) = delete;

    Result<void> begin(const QString &heading)
    {
        // 'begin immediate' takes SQLite's write lock at once rather than at the first write. A
        // competing writer is therefore found here, after up to the 5000 ms busy timeout set in
        // open, and before any folder or file has been made.
        QSqlQuery q = statement(QStringLiteral("begin immediate"));
        if (Result<void> begun = run(q, heading); !begun) return begun;
        // The flag is set only after a successful begin, so a failed begin leaves nothing to roll
        // back.
        m_open = true;
        return {};
    }
    Result<void> commit(const QString &heading)
    {
        QSqlQuery q = statement(QStringLiteral("commit"));
        if (Result<void> done = run(q, heading); !done) return done;
        // If the commit fails, m_open stays true and the destructor rolls the transaction back.
        m_open = false;
        return {};
    }

  private:
    QSqlQuery statement(const QString &sql) const
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        return q;
    }

    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace

// Both fields are trimmed before they are compared. A set coded ZT001 under another name is not
// treated as the demo.
bool TAccountSet::isDemo() const
{
    return ztcode.trimmed() == kDemoCode && ztname.trimmed() == kDemoName;
}

// The UUID suffix keeps this registry's connection apart from any other registry and from the
// temporary connection that create uses. Nothing is connected until open.
AccountSetRegistry::AccountSetRegistry(QString programFolder)
    : m_programFolder(std::move(programFolder)),
      m_connectionName(QStringLiteral("myztdb-") + QUuid::createUuid().toString(QUuid::Id128))
{}

AccountSetRegistry::~AccountSetRegistry()
{
    // The connection is fetched without opening it, then closed and unregistered; a registry that
    // never called open has nothing to remove.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

Result<void> AccountSetRegistry::create(const QString &file)
{
    const QString conn = QStringLiteral("myztdb-create-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(file);
        // Opening a missing SQLite file creates it, and 'if not exists' lets create run on an
        // existing list without harm. A failure is only recorded here and reported after cleanup.
        if (db.open()) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("create table if not exists zhangtao(autoid integer primary key autoincrement, "
                                       "ztcode text not null default '', ztname text not null default '', ztadpath "
                                       "text not null default '', "
                                       "ztcompany text not null default '', zttel text not null default '', ztfax text "
                                       "not null default '', "
                                       "ztaddress text not null default '')")))
                error = q.lastError().text();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    // Any recorded driver text makes a Driver error under the list heading; an empty text means
    // success.
    if (!error.isEmpty()) return makeError(QStringLiteral("打开套账数据库失败，请检查!"), error, ErrorKind::Driver);
    return {};
}

Result<void> AccountSetRegistry::open()
{
    const QString failed = QStringLiteral("打开套账数据库失败，请检查!");
    const QString file = m_programFolder + QStringLiteral("myztdb.db");
    // A missing file is reported with its path as the detail and kind General, before any
    // connection is added.
    if (!QFileInfo(file).isFile()) return makeError(failed, file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // mode=rw prevents a missing or moved list from being recreated empty. The 5000 ms busy
    // timeout lets later statements wait out another program's lock for that long.
    db.setDatabaseName(fileUri(file, QStringLiteral("rw")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) return makeError(failed, db.lastError().text(), ErrorKind::Driver);
    QSqlQuery probe(db);
    // A file that opens but has no zhangtao table fails here, which leaves the connection
    // registered but closed, so isOpen reports false.
    if (!probe.exec(QStringLiteral("select count(*) from zhangtao"))) {
        const QString detail = probe.lastError().text();
        // The probe is reset before close so that no active query is left on the connection.
        probe = QSqlQuery();
        db.close();
        return makeError(failed, detail, ErrorKind::Driver);
    }
    return {};
}

bool AccountSetRegistry::isOpen() const
{
    // A connection must be both registered and open, so a failed open probe counts as not open.
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

Result<QList<TAccountSet>> AccountSetRegistry::list() const
{
    if (!isOpen()) return makeError(QStringLiteral("打开套账数据库失败，请检查!"));
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // The order is by ztcode as text, so ZT0010 sorts before ZT002: after 'ZT00' the characters
    // '1' and '2' are compared.
    q.prepare(QStringLiteral("select * from zhangtao order by ztcode"));
    if (Result<void> read = run(q, kListUnreadable); !read) return read.error();
    QList<TAccountSet> sets;
    while (q.next())
        sets << rowOf(q, m_programFolder);
    return sets;
}

Result<TAccountSet> AccountSetRegistry::find(const QString &code) const
{
    // This reads the whole list and compares codes exactly, without trimming. No match gives a
    // General error that names the code.
    Result<QList<TAccountSet>> sets = list();
    if (!sets) return sets.error();
    for (const TAccountSet &s : *sets)
        if (s.ztcode == code) return s;
    return makeError(QStringLiteral("账套[%1]不存在!").arg(code));
}

Result<void> AccountSetRegistry::checkNameFree(const QString &name) const
{
    if (!isOpen()) return makeError(QStringLiteral("打开套账数据库失败，请检查!"));
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("select count(*) from zhangtao where ztname = ?"));
    // Only the candidate is trimmed, but stored names are already trimmed by add and change.
    // SQLite's default '=' on text is case-sensitive.
    q.addBindValue(name.trimmed());
    if (Result<void> read = run(q, QStringLiteral("账套创建失败!")); !read) return read;
    // Any existing row with this name is a Refused error, which callers can branch on.
    if (q.next() && q.value(0).toInt() > 0)
        return makeError(QStringLiteral("已有此套账名称!,请重新选择其它的名称"), {}, ErrorKind::Refused);
    return {};
}

Result<TAccountSet> AccountSetRegistry::add(const AccountSetFields &f)
{
    const QString failed = QStringLiteral("账套创建失败!");
    if (!isOpen()) return makeError(QStringLiteral("打开套账数据库失败，请检查!"));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // the name checked and the code taken under the list's write lock; the row goes in last, committed only once
    // everything it names is made: a step cut off before leaves a folder without a row, never a row without its set
    ListWrite step(db);
    // The lock is taken before the name check and the code choice, so two programs cannot both
    // pass the check or pick the same code. Failures before any folder is made need no undo.
    if (Result<void> begun = step.begin(failed); !begun) return begun.error();

    // checkNameFree runs its own query on the same connection, so it reads inside this
    // transaction.
    if (Result<void> free = checkNameFree(f.name); !free) return free.error();
    QSqlQuery q(db);

    // The code is the highest autoid plus one, with no padding: a highest id of 3 gives ZT004 and
    // 12 gives ZT0013. An empty list gives kDemoCode.
    q.prepare(QStringLiteral("select autoid from zhangtao order by autoid desc"));
    if (Result<void> read = run(q, failed); !read) return read.error();
    const QString code = q.next() ? QStringLiteral("ZT00") + QString::number(q.value(0).toLongLong() + 1) : kDemoCode;
    // finish releases the select before q is prepared again for the insert.
    q.finish();

    const QString folder = m_programFolder + code + QLatin1Char('/');
    // Whether the folder already existed decides whether undo may remove it; mkpath also succeeds
    // on an existing folder.
    const bool folderWasThere = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder)) return makeError(QStringLiteral("无法创建账套文件夹 %1").arg(folder));
    const QString target = folder + QStringLiteral("KVLR.db");
    const QString serverFile = folder + QStringLiteral("dbserver.ini");
    // a refused add leaves nothing it made: the copy, the server file, the folder when it made it
    const auto undo = [&](AppError e) {
        QFile::remove(target);
        QFile::remove(serverFile);
        if (!folderWasThere) QDir(m_programFolder).rmdir(code);
        return e;
    };
    // An existing database in the target folder is someone's data: refuse rather than overwrite it.
    if (QFileInfo::exists(target))
        return makeError(QStringLiteral("文件夹%1中已有数据库文件KVLR.db，账套创建失败!").arg(folder), target);
    if (QFileInfo::exists(serverFile))
        return makeError(QStringLiteral("文件夹%1中已有账套的服务器设置，账套创建失败!").arg(folder), serverFile);
    // Joining an existing set only reads the server database. The set must be this program's kind
    // and pass checkJoinable, and then only the local server file is written.
    if (f.server && f.joinExisting) {
        // another computer's set: only checked, nothing made or changed on the server
        Result<serversets::DatabaseContents> held = serversets::inspectDatabase(*f.server);
        if (!held) return undo(withWords(failed, held.error()));
        if (held->kind != serversets::DatabaseContents::Kind::AccountSet)
            return undo(makeError(QStringLiteral("数据库%1中没有本程序的账套!").arg(f.server->describe()), {},
                                  ErrorKind::Refused));
        if (Result<void> joinable = serversets::checkJoinable(*held, *f.server); !joinable)
            return undo(joinable.error());
        if (Result<void> named = datasource::writeServerFile(folder, *f.server); !named)
            return undo(withWords(failed, named.error()));
    } else if (f.server) {
        demoset::Demo demo;
        // Demo data needs both the script from the program folder and the loaded approval step.
        // Without either, the add is refused before the server is touched.
        if (f.demoData) {
            Result<QString> script = demoset::readScript(m_programFolder);
            if (!script)
                return undo(makeLoggedError(failed + QStringLiteral(" ") + script.error().message,
                                            script.error().detail, engineReason(script.error())));
            demo = {*script, m_demoApproval};
            if (!demo.approve) return undo(makeError(failed, QStringLiteral("演示账套的单据审核未载入")));
        }
        if (Result<void> made = serversets::createSetDatabase(*f.server, demo); !made) {
            // what stopped it in words, after "失败"; a failed statement's own text for the log alone
            const AppError &cause = made.error();
            // For driver or lock failures the shown words are the cause's message, and otherwise
            // its detail. Either way they are appended after the heading, and the engine text goes
            // only to the log.
            const bool engines = cause.kind == ErrorKind::Driver || cause.kind == ErrorKind::Busy;
            const QString words = engines ? cause.message : cause.detail;
            return undo(makeLoggedError(failed + QStringLiteral(" ") + words, words, engineReason(cause)));
        }
        if (Result<void> named = datasource::writeServerFile(folder, *f.server); !named)
            return undo(withWords(failed, named.error()));
    } else {
        // A local set is a byte copy of sourcedata/KVLR.db from the program folder, read fully
        // into memory.
        const QString seed = m_programFolder + QStringLiteral("sourcedata/KVLR.db");
        if (!QFileInfo(seed).isFile())
            return undo(makeError(QStringLiteral("原数据库文件不存在！账套创建失败!"), seed, ErrorKind::NotFound));
        QFile source(seed);
        const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        // A failed open or read is caught here, so an empty byte array is never written as a new
        // database.
        if (!source.isOpen() || source.error() != QFileDevice::NoError)
            return undo(
                makeLoggedError(failed, QStringLiteral("无法读取原数据库文件 %1").arg(seed), source.errorString()));
        // The copy is written atomically with the mode owner read-write, group and others read.
        if (Result<void> copied = writeFileAtomically(
                target, bytes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            !copied)
            return undo(withWords(failed, copied.error()));
    }

    // All text fields are trimmed. The folder is the full path here and is stored relative below;
    // autoid stays 0 until the insert.
    TAccountSet set{
        code, f.name.trimmed(), folder, f.company.trimmed(), f.phone.trimmed(), f.fax.trimmed(), f.address.trimmed(),
        0};
    q.prepare(QStringLiteral("insert into zhangtao(ztcode,ztname,ztadpath,ztcompany,zttel,ztfax,ztaddress) "
                             "values(?,?,?,?,?,?,?)"));
    for (const QString &v : {set.ztcode, set.ztname, storedFolder(m_programFolder, set.ztadpath), set.ztcompany,
                             set.zttel, set.ztfax, set.ztaddress})
        q.addBindValue(bindable(v));
    // A failed insert removes the files made above, and ListWrite rolls back the transaction.
    if (Result<void> inserted = run(q, failed); !inserted) return undo(inserted.error());
    // lastInsertId gives the autoid SQLite assigned to the new row, which the returned set
    // carries.
    set.autoid = q.lastInsertId().toLongLong();
    q.finish();
    // If the commit fails, the files are removed and the destructor rolls back, so no row is left
    // without its set.
    if (Result<void> done = step.commit(failed); !done) return undo(done.error());
    return set;
}

Result<void> AccountSetRegistry::listDemoSet(const AccountSetFields &f)
{
    if (!isOpen()) return makeError(QStringLiteral("打开套账数据库失败，请检查!"));
    // The function does nothing if a ZT001 row is already listed. It runs outside ListWrite and
    // makes nothing on disk.
    if (find(kDemoCode)) return {};
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("insert into zhangtao(ztcode,ztname,ztadpath,ztcompany,zttel,ztfax,ztaddress) "
                             "values(?,?,?,?,?,?,?)"));
    // The folder is stored as 'ZT001/', so rowOf reads it back as programFolder + 'ZT001/'.
    for (const QString &v : {kDemoCode, f.name.trimmed(), kDemoCode + QLatin1Char('/'), f.company.trimmed(),
                             f.phone.trimmed(), f.fax.trimmed(), f.address.trimmed()})
        q.addBindValue(bindable(v));
    return run(q, QStringLiteral("账套创建失败!"));
}

Result<void> checkAccountSetFields(const AccountSetFields &f)
{
    // Only the name and company are required, and whitespace alone counts as empty.
    if (f.name.trimmed().isEmpty()) return makeError(QStringLiteral("请输入账套名称!"));
    if (f.company.trimmed().isEmpty()) return makeError(QStringLiteral("请输入公司名称!"));
    return {};
}

Result<void> AccountSetRegistry::change(const QString &code, const AccountSetFields &f, bool demoProtected,
                                        const std::optional<QString> &serverPassword)
{
    const QString failed = QStringLiteral("修改失败!");
    if (!isOpen()) return makeError(kListUnreadable);
    ListWrite step(QSqlDatabase::database(m_connectionName, false));
    // The existence and demo checks and the update all run under the list's write lock.
    if (Result<void> begun = step.begin(failed); !begun) return begun;
    Result<TAccountSet> current = find(code);
    if (!current) return current.error();
    // The demo set is refused only when the caller asks for protection.
    if (demoProtected && current->isDemo()) return makeError(QStringLiteral("演示账套不能修改！"));
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Only the descriptive fields change; the code and the stored folder stay as they are.
    q.prepare(QStringLiteral("update zhangtao set ztname=?,ztcompany=?,zttel=?,ztfax=?,ztaddress=? where ztcode=?"));
    for (const QString &v :
         {f.name.trimmed(), f.company.trimmed(), f.phone.trimmed(), f.fax.trimmed(), f.address.trimmed(), code})
        q.addBindValue(bindable(v));
    if (Result<void> updated = run(q, failed); !updated) return updated;
    q.finish();
    // Without a new password, committing the update finishes the change.
    if (!serverPassword) return step.commit(failed);
    // the server set's password is kept in the same step: a row that cannot be changed puts the password file back
    const std::optional<DataSource> server = datasource::serverOfFolder(folderOf(*current));
    // Returning here leaves the update uncommitted, so ListWrite rolls it back.
    if (!server) return makeError(failed, QStringLiteral("账套不在数据库服务器上，没有密码可保存"));
    QFile passwords(serversets::passwordFilePath());
    const bool hadPasswords = passwords.exists();
    QByteArray before;
    // The current password file is snapshotted before rememberPassword changes it, so a failed
    // commit can put it back.
    if (hadPasswords) {
        if (passwords.open(QIODevice::ReadOnly)) before = passwords.readAll();
        if (!passwords.isOpen() || passwords.error() != QFileDevice::NoError)
            return makeLoggedError(failed, QStringLiteral("无法读取密码文件 %1").arg(passwords.fileName()),
                                   passwords.errorString());
        passwords.close();
    }
    if (Result<void> kept = serversets::rememberPassword(*server, serverPassword.value()); !kept)
        return withWords(failed, kept.error());
    Result<void> done = step.commit(failed);
    // On a failed commit the password file is restored: it is deleted if it did not exist, or
    // rewritten owner-only from the snapshot. Only a failed restore changes the error, which then
    // says the new password stayed while the data did not.
    if (!done) {
        if (!hadPasswords)
            QFile::remove(passwords.fileName());
        else if (Result<void> back =
                     writeFileAtomically(passwords.fileName(), before, QFile::ReadOwner | QFile::WriteOwner);
                 !back)
            return withWords(failed + QStringLiteral(" 新密码已保存，账套资料未修改。"), back.error());
    }
    return done;
}

Result<void> AccountSetRegistry::remove(const QString &code)
{
    const QString failed = QStringLiteral("删除失败!");
    if (!isOpen()) return makeError(kListUnreadable);
    {
        ListWrite step(QSqlDatabase::database(m_connectionName, false));
        if (Result<void> begun = step.begin(failed); !begun) return begun;
        Result<TAccountSet> current = find(code);
        if (!current) return current.error();
        // The demo set can never be removed, whatever the caller's choice.
        if (current->isDemo()) return makeError(QStringLiteral("演示账套不能删除！"));
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        q.prepare(QStringLiteral("delete from zhangtao where ztcode=?"));
        q.addBindValue(code);
        if (Result<void> deleted = run(q, failed); !deleted) return deleted;
        q.finish();
        if (Result<void> done = step.commit(failed); !done) return done;
    }
    // The row goes first: a delete that fails, or a step cut off between the two, leaves the set's folder as it was
    // (a folder without a row, never a row naming a folder that is gone). The folder keeps its files under a
    // time-stamped name; a failed rename does not undo the delete.
    const QString stamp = clock_seam::now().toString(QStringLiteral("yyyyMMddhhmmss"));
    // The rename acts on <program folder>/<code>, not on the row's stored path, and its result is
    // ignored.
    QDir(m_programFolder).rename(code, code + stamp);
    return {};
}

QString AccountSetRegistry::folderOf(const TAccountSet &set) const
{
    // The demo set's folder always comes from the program folder, whatever path its row holds.
    if (set.isDemo()) return m_programFolder + kDemoCode + QLatin1Char('/');
    QString folder = set.ztadpath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Slashes are normalised and a trailing slash is ensured: 'D:\data\ZT002' gives
    // 'D:/data/ZT002/'.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
