/*
 * Runs report jobs one at a time on a worker thread with its own kept connection. start records
 * the run and posts work to the worker. work opens or reuses the reader, runs the job through
 * runSteps, stores the outcome, releases m_done, then posts deliver back to the runner's thread;
 * deliver acquires m_done, clears m_running and emits finished, after which takeOutcome hands over
 * the result. cancel sets a flag and interrupts the statement in flight, through the SQLite handle
 * or the server backend id, both guarded by m_handleLock. Run numbers let deliver ignore posts
 * from an earlier run.
 */
#include "reports/logic/ReportRunner.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QMutexLocker>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace reports {

namespace {
// While the select is read, progress is emitted and cancellation checked every 4096 rows.
constexpr qint64 kProgressEvery = 4096;

AppError cancelledError()
{
    return makeError(QStringLiteral("统计已取消"));
}

QString sourceKey(const DataSource &source)
{
    // The engine number joined to the description identifies a database, so a change of either
    // reopens the reader.
    return QString::number(int(source.engine)) + QLatin1Char('|') + source.describe();
}
} // namespace

ReportRunner::ReportRunner(const Tdata &data, QObject *parent) : QObject(parent), m_data(data) {}

ReportRunner::~ReportRunner()
{
    // Without a thread no run ever started, so there is nothing to stop.
    if (!m_thread) return;
    if (m_running) {
        cancel();
        // This waits for work's release, so the worker no longer touches the runner's members.
        m_done.acquire();
    }
    // The reader is closed on the worker's own thread before that thread stops.
    QMetaObject::invokeMethod(
        m_worker, [this] { closeReader(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

bool ReportRunner::start(ReportJob job)
{
    // A start during a run is refused with false, and the job is dropped.
    if (m_running) return false;
    if (!m_thread) {
        m_thread = new QThread;
        m_worker = new QObject;
        m_worker->moveToThread(m_thread);
        m_thread->start();
    }
    m_running = true;
    m_cancelled = false;
    // The source is taken once per run; work and openReader read only this copy.
    m_source = m_data.source();
    // a closed or another database: the kept connection is closed and opened anew
    const bool reopen = !m_data.isOpen() || sourceKey(m_source) != m_readerSource;
    m_outcome = ReportOutcome();
    // The run number is captured so that a deliver posted by an older run does nothing.
    const quint64 run = ++m_run;
    QMetaObject::invokeMethod(
        m_worker,
        [this, run, reopen, job = std::move(job)] {
            work(job, reopen);
            // m_done is released before deliver is posted, so deliver's acquire does not wait.
            m_done.release();
            QMetaObject::invokeMethod(
                this, [this, run] { deliver(run); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void ReportRunner::cancel()
{
    m_cancelled = true;
    QVariant pid;
    {
        QMutexLocker lock(&m_handleLock);
        if (m_sqlite) sqlite3_interrupt(m_sqlite); // safe from another thread while the connection is open
        pid = m_serverPid;
    }
    // the server stops the run's statement when asked from another connection of the same user
    if (pid.isValid()) (void)m_data.read(QStringLiteral("select pg_cancel_backend(?)"), {pid});
}

void ReportRunner::closeReader()
{
    m_reader.reset();
    m_readerSource.clear();
    m_readerHandle = nullptr;
    m_readerPid = QVariant();
}

Result<void> ReportRunner::openReader()
{
    closeReader();
    auto reader = std::make_unique<Tdata>();
    if (Result<void> opened = reader->open(m_source); !opened) return opened.error();
    m_readerHandle = sqliteHandle(reader->database());
    if (m_source.isServer())
        if (Result<QVariant> pid = reader->scalar(QStringLiteral("select pg_backend_pid()")); pid) m_readerPid = *pid;
    m_reader = std::move(reader);
    m_readerSource = sourceKey(m_source);
    return {};
}

void ReportRunner::work(const ReportJob &job, bool reopen)
{
    ReportOutcome outcome;
    outcome.rows = ReportRows(job.columns);
    Result<void> opened;
    // A default Result<void> counts as success, so a reused reader passes the check below.
    if (reopen || !m_reader) opened = openReader();
    if (!opened) {
        closeReader();
        outcome.status = ReportOutcome::Status::Failed;
        outcome.error = opened.error();
    } else {
        {
            QMutexLocker lock(&m_handleLock);
            m_sqlite = m_readerHandle;
            m_serverPid = m_readerPid;
        }
        Result<void> done = runSteps(*m_reader, job, outcome.rows);
        {
            QMutexLocker lock(&m_handleLock);
            m_sqlite = nullptr;
            m_serverPid = QVariant();
        }
        // A cancelled run reports Cancelled even when runSteps succeeded.
        if (m_cancelled) {
            outcome.status = ReportOutcome::Status::Cancelled;
            outcome.error = cancelledError();
        } else if (!done) {
            outcome.status = ReportOutcome::Status::Failed;
            outcome.error = done.error();
        }
        // a connection that lost the server is opened anew on the next run
        if (!done && m_source.isServer() && !m_reader->database().isOpen()) closeReader();
    }
    // Rows of a failed or cancelled run are dropped, so partial rows never reach the caller.
    if (outcome.status != ReportOutcome::Status::Done) outcome.rows = ReportRows(job.columns);
    m_outcome = std::move(outcome);
}

Result<void> ReportRunner::runSteps(Tdata &db, const ReportJob &job, ReportRows &rows)
{
    std::optional<TransactionScope> tx;
    // A transaction opens only when there are steps or work; a select-only job reads without one.
    if (!job.steps.isEmpty() || job.work) {
        tx.emplace(db);
        // When the dialect has a lock statement, it runs once for each scratch table before any
        // step.
        if (const QString lock = db.dialect().keyChoiceLock(); !lock.isEmpty())
            for (const QString &table : job.scratchTables)
                if (Result<QVariant> held = db.scalar(lock, {table}); !held) return held.error();
    }
    for (const SqlStatement &step : job.steps) {
        if (m_cancelled) return cancelledError();
        if (Result<int> ran = db.write(step.sql, step.values); !ran) return ran.error();
    }
    if (job.work) {
        const auto progress = [this](qint64 done) {
            QMetaObject::invokeMethod(
                this, [this, done] { emit rowsRead(done); }, Qt::QueuedConnection);
            // The callback's result tells the work whether to go on.
            return !m_cancelled.load();
        };
        if (Result<void> worked = job.work(db, progress); !worked) return worked.error();
    }
    // The checkpoint hook runs after the steps and work, before the select.
    if (m_checkpoint) m_checkpoint();
    if (m_cancelled) return cancelledError();
    // the rows straight into the compact rows, a number as a double and a text as its UTF-8 where the engine holds
    // them so, anything else as it gives it: on SQLite stepped on a statement the connection keeps prepared, on the
    // server read whole in one result past the driver (which would take a result a row)
    const int width = int(rows.columns().size());
    std::vector<bool> numbers;
    for (const ReportColumn &column : rows.columns())
        numbers.push_back(column.kind == ReportColumn::Kind::Number);
    Result<void> read = db.each(job.select.sql, job.select.values, [&](const RowView &row) {
        // A row narrower than the columns gets null cells for the missing ones; extra cells are
        // ignored.
        const int columns = std::min(row.columns(), width);
        for (int c = 0; c < width; ++c) {
            if (c >= columns) {
                rows.put(c, QVariant());
                continue;
            }
            const std::optional<double> number = numbers[size_t(c)] ? row.number(c) : std::nullopt;
            if (number)
                rows.putNumber(c, *number);
            else if (const std::optional<QByteArrayView> text = row.utf8(c))
                rows.putText(c, text->data(), int(text->size()));
            else
                rows.put(c, row.value(c));
        }
        rows.endRow();
        if (rows.rowCount() % kProgressEvery == 0) {
            // Cancellation is checked only at each 4096th row, and a false return stops the read.
            if (m_cancelled) return false;
            const qint64 count = rows.rowCount();
            QMetaObject::invokeMethod(
                this, [this, count] { emit rowsRead(count); }, Qt::QueuedConnection);
        }
        return true;
    });
    if (!read) return read;
    if (m_cancelled) return cancelledError();
    if (tx) return tx->commit();
    return {};
}

void ReportRunner::deliver(quint64 run)
{
    if (!m_running || run != m_run) return;
    m_done.acquire();
    m_running = false;
    emit finished();
}

void ReportRunner::waitForFinished()
{
    // This calls deliver directly and blocks on m_done until the work ends. The queued deliver
    // that arrives later returns early because m_running is already false.
    if (m_running) deliver(m_run);
}

ReportOutcome ReportRunner::takeOutcome()
{
    // The outcome is moved out, so a second call does not return the same rows.
    return std::move(m_outcome);
}

} // namespace reports
