#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"
#include "foundation/logic/database/ReadRows.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/SqlDialect.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class PreparedStatement;
class ServerRows;
class ServerStatement;
typedef struct pg_conn PGconn;
class SqliteStatement;
class Tdata;
class TransactionScope;
struct sqlite3;

// Test seam: the next connection Tdata makes is handed to `hook` once it is open, before its first statement (a
// test ends it there, as a link cut while connecting would). An empty hook disarms it.
namespace connect_seam {
void onNextConnect(std::function<void(const Tdata &)> hook);
}

// The data module: owns the one connection of a program to the open account set's database, the set
// folder's KVLR.db (SQLite) or a database on a PostgreSQL server.
class Tdata {
  public:
    Tdata();
    ~Tdata();
    Tdata(const Tdata &) = delete;
    Tdata &operator=(const Tdata &) = delete;

    // Opens an existing account database read-write (never creates one) and brings an older schema up to
    // date. A SQLite file is switched to WAL with a busy timeout and gets the GBK collation.
    // Fails with "数据库出错!" and the reason in words when the file is missing, read-only, not a database or not one
    // of ours, or when the server cannot be reached or refuses; the door's words (kind Refused) while a restore has
    // closed the set.
    // Another program's lock is "数据库正忙，请稍后再试!" (kind Busy). The engine's own text goes to the log only.
    // A SQLite set holds a shared lock on its folder's KVLR.lock while open, so a restore cannot replace the file
    // meanwhile.
    Result<void> open(const DataSource &source);
    Result<void> open(const QString &databaseFile) { return open(DataSource::sqliteFile(databaseFile)); }
    // Opens by the same rules (the schema version, the upgrade) a SQLite file that is no set's database yet, such as
    // a restore's copy checked before it replaces the set's file: without the lock of the folder it lies in.
    Result<void> openCopy(const QString &databaseFile);
    // Gives a database the program made (an empty new file, or an empty server database) every fixed table.
    // Refuses a database that holds any table.
    Result<void> create(const DataSource &source);
    void close();
    bool isOpen() const;
    QString databaseFile() const { return m_source.file; }
    const DataSource &source() const { return m_source; }
    const SqlDialect &dialect() const { return m_dialect; }
    // The program a server connection names in the server's session list ("storeledger" unless set), with this
    // computer and process (sessionname::of); taken at the next opening.
    void setApplicationName(const QString &name) { m_applicationName = name; }
    // libpq's options a server connection takes besides ours (`name=value` joined by ';'), from the next opening on:
    // a restore's own connections give a silent server up as soon as its door does.
    void setServerOptions(const QString &options) { m_serverOptions = options; }
    // Whether the server ended the connection (or the network lost it): libpq found it broken, or a statement on it
    // failed without the server's answer (libpq may still call a socket that timed out open). A later action connects
    // again.
    bool connectionLost() const;
    // Which connection is open: changes with every opening, a connection made again after a loss included. What
    // keeps a statement prepared beyond one call prepares it again when this changed.
    quint64 connectionNumber() const { return m_connectionNumber; }
    // A save inside the open transaction stores the draft `key` under `number`. When the server's answer to the
    // transaction's COMMIT is lost, the server's transaction is kept with its saves, so a later save of the draft
    // can ask lostSave() whether it was stored. Outside a transaction, or for an empty key, nothing is noted.
    void noteSave(const QString &key, const QString &number);
    // What became of the earlier tries of draft `key` whose COMMIT answer was lost, the newest first.
    struct LostSaveFound {
        std::optional<QString> stored; // the number a save of it is stored under
        bool voided = false;           // a void of it (a transaction of kind Void) was done
    };
    // Whether an earlier save of draft `key` whose COMMIT answer was lost is stored, and under which number: only when
    // the mark its own transaction wrote (保存标记) is on the server, and the document `isStored` finds is there too.
    // Its number alone never counts: another program may have stored that number since, and a server that crashed
    // may have lost the transaction and given its id out again. A void of the draft whose answer was lost and whose
    // mark is there says `voided`, and settles every try of the draft. The fate of a try's transaction is what the
    // server says of it: committed, rolled back, or still running; only an id the server never handed out is lost.
    // Refused (ErrorKind::Busy) while it is still running (its COMMIT not ended yet): undecided, nothing is decided
    // on it. Asked inside the retry's transaction; a stored one is forgotten once a save of the draft commits. Kept
    // across reconnects, failed ones too, until close().
    Result<LostSaveFound> lostSave(const QString &key,
                                   const std::function<Result<bool>(const QString &number)> &isStored);

    QSqlDatabase database() const;
    // A function that writes takes `Tdata &`, one that only reads `const Tdata &`: the statements that change the
    // set run through the non-const members, reads through the const ones.
    //
    // Prepares, binds every value and executes any statement; the failure names the statement. A statement that
    // writes (insert, update, delete) stays prepared on the connection for its next run: the query returned shows
    // this run until the same text runs again.
    Result<QSqlQuery> run(const QString &sql, const QVariantList &values = {});
    // Runs a statement that changes rows (insert, update, delete) and gives how many it changed. Its statement stays
    // prepared on the connection (on SQLite it is stepped directly, past Qt's driver). For the writes that run often.
    Result<int> write(const QString &sql, const QVariantList &values = {});
    // Runs a row change with a returning clause and gives the first value it returns (invalid: no row changed); its
    // statement stays prepared as a write's does. Any other statement is refused.
    Result<QVariant> writeReturning(const QString &sql, const QVariantList &values = {});
    // Runs a query (select, with, values, explain, a pragma that sets nothing) and hands back its rows; any other
    // statement is refused.
    Result<QSqlQuery> read(const QString &sql, const QVariantList &values = {}) const;
    // Runs a query and reads all its rows at once; its statement stays prepared on the connection for the next run
    // (stepped directly on SQLite, its rows taken in one result on PostgreSQL: past Qt's driver). For the small reads
    // that run often.
    Result<ReadRows> rows(const QString &sql, const QVariantList &values = {}) const;
    // The same read handing its rows one at a time to `row`, until it returns false, each value read in its own
    // type (RowView::text, RowView::real): for the small reads that make a value of each row, no QVariant between.
    Result<void> rows(const QString &sql, const QVariantList &values,
                      const std::function<bool(const RowView &)> &row) const;
    // Runs a query and hands its rows one at a time to `row`, until it returns false (on SQLite stepped directly as
    // they are read; on PostgreSQL read whole first, past Qt's driver, planned for these values and not kept): for
    // the reads too large to hold as values.
    Result<void> each(const QString &sql, const QVariantList &values,
                      const std::function<bool(const RowView &)> &row) const;
    // First column of the first row of a query, or an invalid QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &values = {}) const;
    // First column of every row of a query, as text.
    Result<QStringList> column(const QString &sql, const QVariantList &values = {}) const;
    // How long a statement waits for another program's lock before it fails as busy.
    Result<void> setLockTimeout(int milliseconds) const;
    // Today's date "yyyy-mm-dd" on the server.
    Result<QString> serverDate() const;
    // What reads from the connection beyond one call (a list's statement left on its next rows) lets go before the
    // connection closes: `release` runs then. The key returned takes it back off.
    int whenClosing(std::function<void()> release) const;
    void notWhenClosing(int key) const;

  private:
    friend class PreparedStatement;
    friend class SqlListModel;
    friend class TransactionScope;
    struct StatementPool;
    // A query prepared for `sql` (translated for the engine), taken from the connection's pool or prepared now;
    // the caller owns it until it gives it back.
    Result<QSqlQuery> takePrepared(const QString &sql) const;
    // Keeps a query of takePrepared() for the next run of its text (`finished`: its rows already let go).
    void givePrepared(const QString &sql, QSqlQuery query, bool finished) const;
    // The columns of a list's statement (a query without rows, for a list model's record), kept for the connection's
    // life: an inactive query when none is kept.
    QSqlQuery keptColumns(const QString &statement) const;
    void keepColumns(const QString &statement, const QSqlQuery &columns) const;
    // Refuses every statement while a transaction that failed to begin is in scope (admitInScope), and on a connection
    // found lost (admitOnConnection).
    Result<void> admit() const;
    Result<void> admitInScope() const;
    // Refuses a statement, unsent, on a server connection a statement of which failed without the server's answer:
    // in the lost-connection words (kind Disconnected), so that the caller connects again. Otherwise notes when the
    // statement goes out.
    Result<void> admitOnConnection() const;
    // Whether a statement of the open connection failed without the server's answer.
    bool foundLost() const;
    // Refuses a statement that is not a query (for the readers).
    static Result<void> admitRead(const QString &sql);
    Result<QSqlQuery> exec(const QString &sql, const QVariantList &values) const;
    // A statement of the connection's pool, values bound and run; the caller gives it back (givePrepared).
    Result<QSqlQuery> execPooled(const QString &sql, const QVariantList &values) const;
    // A statement of the connection's pool stepped directly on SQLite (null on another engine); the caller resets it
    // and gives it back (giveStepped). With `onlyQuery` a statement that is not a query is refused (asked once a text).
    Result<std::shared_ptr<SqliteStatement>> takeStepped(const QString &sql, bool onlyQuery = false) const;
    void giveStepped(const QString &sql, std::shared_ptr<SqliteStatement> statement) const;
    // A query stepped directly on SQLite (false on another engine): `each` sees every row until it returns false.
    Result<bool> stepSqlite(const QString &sql, const QVariantList &values,
                            const std::function<bool(const SqliteStatement &)> &each, bool onlyQuery) const;
    // A query run on a PostgreSQL connection past Qt's driver, its statement kept prepared under a name of ours, its
    // rows read whole: none on SQLite, nor while a query of Qt's driver is still on its rows (then Qt's driver runs
    // it, as it would without this).
    Result<std::optional<ServerRows>> runOnServer(const QString &sql, const QVariantList &values) const;
    // The same once, not kept: parsed and planned for these values (none on SQLite, nor while a query of Qt's driver
    // is still on its rows).
    Result<std::optional<ServerRows>> runOnceOnServer(const QString &sql, const QVariantList &values) const;
    // The rows of a query handed to `row` one at a time: stepped on SQLite, read whole on the server (its statement
    // kept prepared, or run once planned for these values), else through Qt's driver.
    Result<void> walk(const QString &sql, const QVariantList &values, const std::function<bool(const RowView &)> &row,
                      bool kept, bool change = false) const;
    Result<ReadRows> readRows(const QString &sql, const QVariantList &values) const;
    // SQLite's handle while the connection is open, else null (on the server too).
    sqlite3 *openSqlite() const;
    // The tail of walk(): the rows through Qt's driver.
    Result<void> walkDriver(const QString &sql, const QVariantList &values,
                            const std::function<bool(const RowView &)> &row, bool kept) const;
    // libpq's handle when a statement may run past Qt's driver (null on SQLite, or while a query of the driver is
    // still on its rows).
    Result<PGconn *> idleServer() const;
    // The statement of `sql` kept prepared on the server under a name of ours, prepared now when it is not (`?`
    // numbered when it takes values); null on SQLite, or while a query of Qt's driver is still on its rows.
    Result<std::shared_ptr<ServerStatement>> serverStatement(const QString &sql, bool withValues) const;
    // Notes a failed statement inside the open transaction (the server then refuses its commit), and a connection lost
    // (noteLost); gives the failure back.
    AppError noteFailure(AppError failure) const;
    // A statement of a server connection failed without the server's answer (kind Disconnected): the connection counts
    // as lost from now on, whatever libpq says of it.
    void noteLost(const AppError &failure) const;
    // Before the outermost COMMIT of a server transaction that noted saves: writes the transaction's own mark (and
    // drops the marks of this program's earlier saves whose answer came) and gives its transaction id.
    Result<qint64> markSaves();
    // The outermost transaction committed: the lost saves of the drafts it saved are settled.
    void commitSaveNotes();
    // The answer to the outermost COMMIT of server transaction `transaction` was lost: its saves (or its void, with
    // `voids`) are kept to be asked about (none without a transaction id: the COMMIT was never sent).
    void loseSaveNotes(std::optional<qint64> transaction, bool voids);
    // A try of draft `key` is settled: no try of it is asked about any more.
    void settleSaves(const QString &key);
    Result<void> connect(const DataSource &source);
    Result<void> openSource(const DataSource &source, bool lockFolder);
    Result<void> failOpen(const QString &detail);
    // The opening failed on its way: another program's lock in the busy sentence, anything else in words.
    Result<void> failOpen(const AppError &failure);
    // close() less forgetting the lost saves: a connection that failed to open, a reconnect's too, keeps them.
    void closeConnection();
    // After a lost server connection, outside a transaction: connects once more with the set's settings and the
    // password file; what was kept on the lost connection (prepared statements, a list's statements) goes with it.
    // True when a new connection is open, false when none was due (inside a transaction, the connection not lost, or
    // lost by the statement that found the server silent, on which nothing waits again in its action: the caller's
    // failure stands). Otherwise why none could be made (kind Disconnected; Busy for another program's lock):
    // a server out of reach in the words of a lost connection with what the network does, any other cause in the
    // words an opening says it with (a restore's door, a right or a database gone, a full server). `failure`: the
    // error that showed the loss (a server ending the connection says so before libpq sees the connection's end).
    Result<bool> reconnect(const AppError *failure = nullptr) const;
    // A read run again once on a new connection when the connection was found lost.
    template <typename Attempt> auto readAgainWhenLost(const Attempt &attempt) const -> decltype(attempt());

    QString m_connectionName;
    // The connection's driver, found once at opening (the connection's name is looked up under a lock): the quick
    // reads and writes ask it for the engine's handle at every run.
    QSqlDriver *m_driver = nullptr;
    // SQLite's handle of the connection, found once at opening (asking the driver makes a QVariant at every run);
    // null on the server. The connection opens and closes only through this class.
    sqlite3 *m_sqlite = nullptr;
    // The connection's one cache of statements kept prepared, by their text, for every reader and writer of it (the
    // quick reads and writes, PreparedStatement, StatementCache, the lists, a report's select): a statement run again
    // is not prepared again (on the server: no PREPARE and DEALLOCATE round trips per run). It goes with the
    // connection.
    std::unique_ptr<StatementPool> m_pool;
    DataSource m_source;
    SqlDialect m_dialect;
    // Set while a transaction that failed to begin is in scope: no statement runs outside it.
    mutable std::optional<AppError> m_refusal;
    mutable int m_transactionDepth = 0;
    // The depth at which a statement failed inside the open transaction (0: none).
    mutable int m_failedDepth = 0;
    // The saves noted in the open transaction (key, number), in order: a savepoint rolled back drops its own.
    QList<QPair<QString, QString>> m_saveNotes;
    // The mark the open transaction wrote for its saves (markSaves), and the marks no longer asked for, which the
    // next marked transaction deletes.
    QString m_saveMark;
    QStringList m_spentMarks;
    // The server transactions whose COMMIT answer was lost, with their marks and the saves each made, oldest first.
    struct LostSave {
        qint64 transaction = 0;
        QString mark;
        QList<QPair<QString, QString>> saves;
        bool voids = false; // the transaction voided what its saves name
    };
    QList<LostSave> m_lostSaves;
    SetLock m_lock;
    QString m_applicationName = QStringLiteral("storeledger");
    QString m_serverOptions;
    quint64 m_connectionNumber = 0;
    // The connection (its number) a statement of which failed without the server's answer: lost, until the next.
    mutable quint64 m_lostConnection = 0;
    // The connection (its number) found silent by the last statement sent on it (no answer for long, then lost): not
    // connected again for that statement; a later statement connects again.
    mutable quint64 m_silentConnection = 0;
    // When the last statement on the connection went out.
    mutable QElapsedTimer m_sentAt;
};

template <typename Attempt> auto Tdata::readAgainWhenLost(const Attempt &attempt) const -> decltype(attempt())
{
    auto result = attempt();
    if (result) return result;
    const Result<bool> again = reconnect(&result.error());
    if (!again) return again.error();
    return *again ? attempt() : result;
}

// A null QString binds as SQL NULL; text columns are NOT NULL, so every value goes through this.
QVariant bindable(const QVariant &value);
// Whether a statement only changes rows: an insert, update or delete without a returning clause.
bool writesOnly(const QString &sql);
// Whether a statement only reads: a select, with, values or explain, or a pragma that sets nothing.
bool isQuery(const QString &sql);
// Turns a failed exec() into an AppError as statementError() does, on the engine of the query's connection.
Result<void> execChecked(QSqlQuery &query);
// The sentence every program says another program's lock with (kind Busy).
const QString &busySentence();
// The sentence every program says a full disk with, whatever the engine or the system called it.
const QString &fullDiskSentence();
// What a connection says when this computer lacks the engine's driver: the package to install, never the driver's name.
QString missingDriverWords(DataSource::Engine engine);
// What failed in words (a duplicate, a constraint, a trigger's refusal, a full disk, a damaged file …), the driver's
// reason as the detail (kind Driver: shown only in the log); a lost connection in words alone (kind Disconnected),
// what to do as its detail, the client library's reason for the log. Read from the engine's own code, never from
// any library's wording: on a server, a failure without the server's SQLSTATE (its answer never came, however the
// client library words that, in whatever language) or with one of classes 08 and 57P is a lost connection; another
// program's lock is the busy sentence (kind Busy). `systemError` is the system's error number behind a SQLite
// connection's last failure (systemErrorOf): a full disk that SQLite reports as an I/O error is said as a full disk.
AppError statementError(const QString &sql, const QSqlError &error, DataSource::Engine engine, int systemError = 0);
// The engine of a query's connection (SQLite where no server's driver runs it).
DataSource::Engine engineOf(const QSqlDriver *driver);
int systemErrorOf(sqlite3 *connection);
// Gives a session just opened on a server the server's settings every program's session takes
// (serverdoor::sessionSettings); fails as the statement does (a lost connection in its words).
Result<void> takeServerSettings(const QSqlDatabase &db);
// Why a connection to a database of a server failed, in words: "数据库出错!" with the server out of reach or not taking
// connections, a restore's door closed for the database (asked on a maintenance database when the database itself
// cannot be connected to, as while a restore swaps it), no such database, or a login turned away (kind Invalid). A
// server found silent on the way is not asked anything more: said as the network (kind Disconnected). The client
// library's text goes to the log only.
AppError serverConnectFailure(const DataSource &source, const QSqlError &error,
                              const QString &applicationName = QStringLiteral("storeledger"));
// The page cache (KiB) a SQLite connection to the file gets: a share of the file's size within bounds.
int cacheKibibytes(const QString &databaseFile);
// Another handle on the same executed query (its rows and counts shared): Qt 6 deprecates copying a QSqlQuery, a
// kept prepared statement and its caller need it.
QSqlQuery sharedQuery(const QSqlQuery &query);
// Registers the "GBK" collation (the order of the GBK code, roughly pinyin) on an open SQLite connection.
bool registerGbkCollation(const QSqlDatabase &db);
