#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"
#include "foundation/logic/database/SqlStatement.h"
#include "reports/logic/ReportTable.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSemaphore>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class Tdata;
struct sqlite3;

namespace reports {

// One run of a report: the statements that refill a scratch table (none for a plain select), then the select
// whose rows are shown. With steps, the steps and the select run in one transaction that commits only after the
// last row was read: a failed or cancelled run leaves the table as it was, and two runs never mix.
struct ReportJob {
    QList<SqlStatement> steps;
    SqlStatement select;
    QList<ReportColumn> columns;
    // Tables the steps fill: taken in turn (on a server, one run at a time per table until it commits).
    QStringList scratchTables;
    // Work after the steps, in the same transaction, before the select (rows converted or filled one by one
    // in code). It may report progress; `progress` answers false once the run is cancelled.
    std::function<Result<void>(Tdata &db, const std::function<bool(qint64)> &progress)> work;
};

struct ReportOutcome {
    enum class Status { Done, Failed, Cancelled };
    Status status = Status::Done;
    ReportRows rows;
    AppError error;
};

// Runs a ReportJob on a thread of its own, on its own connection to the same database (SQLite with the GBK
// collation), reporting the rows read as it goes. cancel() interrupts the statement that runs. The thread and
// its connection stay for the next run; the connection is opened again when the database changed or closed.
class ReportRunner : public QObject {
    Q_OBJECT
  public:
    explicit ReportRunner(const Tdata &data, QObject *parent = nullptr);
    ~ReportRunner() override;

    // False when a run is still going.
    bool start(ReportJob job);
    void cancel();
    bool isRunning() const { return m_running; }
    // Blocks until the run ended, then delivers finished() at once.
    void waitForFinished();
    // The outcome of the run that finished last.
    ReportOutcome takeOutcome();
    // The server process of the runner's own connection (0 on SQLite, or before the first run); while no run goes.
    int serverPid() const { return m_readerPid.toInt(); }
    // Called on the run's thread after the steps, before the select (tests use it to cancel at a known point).
    void setCheckpoint(std::function<void()> checkpoint) { m_checkpoint = std::move(checkpoint); }

  signals:
    void rowsRead(qint64 rows);
    void finished();

  private:
    void work(const ReportJob &job, bool reopen);
    Result<void> openReader();
    void closeReader();
    Result<void> runSteps(Tdata &db, const ReportJob &job, ReportRows &rows);
    void deliver(quint64 run);

    const Tdata &m_data;
    DataSource m_source;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;       // lives on m_thread; runs are posted to it
    std::unique_ptr<Tdata> m_reader;   // the kept connection, used on m_thread only
    QString m_readerSource;            // what m_reader was opened on
    sqlite3 *m_readerHandle = nullptr; // its SQLite handle, for interrupting a run
    QVariant m_readerPid;              // its server process
    bool m_running = false;
    quint64 m_run = 0;
    QSemaphore m_done;
    std::atomic<bool> m_cancelled{false};
    QMutex m_handleLock;
    sqlite3 *m_sqlite = nullptr; // the run's SQLite connection while it runs
    QVariant m_serverPid;        // the run's server process while it runs
    ReportOutcome m_outcome;
    std::function<void()> m_checkpoint;
};

} // namespace reports
