#include "reports/logic/ReportRunner.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QMutexLocker>
#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>

namespace reports {

namespace {
constexpr qint64 kProgressEvery = 4096;

AppError cancelledError()
{
    return makeError(QStringLiteral("统计已取消"));
}
} // namespace

ReportRunner::ReportRunner(const Tdata &data, QObject *parent) : QObject(parent), m_data(data) {}

ReportRunner::~ReportRunner()
{
    if (!m_thread) return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

bool ReportRunner::start(ReportJob job)
{
    if (m_thread) return false;
    m_cancelled = false;
    m_source = m_data.source();
    m_outcome = ReportOutcome();
    m_thread = QThread::create([this, job = std::move(job)] { work(job); });
    m_thread->start();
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
    if (pid.isValid()) (void)m_data.run(QStringLiteral("select pg_cancel_backend(?)"), {pid});
}

void ReportRunner::work(const ReportJob &job)
{
    ReportOutcome outcome;
    outcome.rows = ReportRows(job.columns);
    {
        Tdata db;
        Result<void> opened = db.open(m_source);
        if (!opened) {
            outcome.status = ReportOutcome::Status::Failed;
            outcome.error = opened.error();
        } else {
            {
                QMutexLocker lock(&m_handleLock);
                const QVariant handle = db.database().driver()->handle();
                if (!m_source.isServer() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                    m_sqlite = *static_cast<sqlite3 *const *>(handle.data());
            }
            if (m_source.isServer()) {
                Result<QVariant> pid = db.scalar(QStringLiteral("select pg_backend_pid()"));
                QMutexLocker lock(&m_handleLock);
                if (pid) m_serverPid = *pid;
            }
            Result<void> done = runSteps(db, job, outcome.rows);
            {
                QMutexLocker lock(&m_handleLock);
                m_sqlite = nullptr;
                m_serverPid = QVariant();
            }
            if (m_cancelled) {
                outcome.status = ReportOutcome::Status::Cancelled;
                outcome.error = cancelledError();
            } else if (!done) {
                outcome.status = ReportOutcome::Status::Failed;
                outcome.error = done.error();
            }
        }
    }
    if (outcome.status != ReportOutcome::Status::Done) outcome.rows = ReportRows(job.columns);
    m_outcome = std::move(outcome);
    QMetaObject::invokeMethod(this, &ReportRunner::deliver, Qt::QueuedConnection);
}

Result<void> ReportRunner::runSteps(Tdata &db, const ReportJob &job, ReportRows &rows)
{
    std::optional<TransactionScope> tx;
    if (!job.steps.isEmpty() || job.work) {
        tx.emplace(db);
        if (const QString lock = db.dialect().keyChoiceLock(); !lock.isEmpty())
            for (const QString &table : job.scratchTables)
                if (Result<QSqlQuery> held = db.run(lock, {table}); !held) return held.error();
    }
    for (const SqlStatement &step : job.steps) {
        if (m_cancelled) return cancelledError();
        if (Result<QSqlQuery> ran = db.run(step.sql, step.values); !ran) return ran.error();
    }
    if (job.work) {
        const auto progress = [this](qint64 done) {
            QMetaObject::invokeMethod(
                this, [this, done] { emit rowsRead(done); }, Qt::QueuedConnection);
            return !m_cancelled.load();
        };
        if (Result<void> worked = job.work(db, progress); !worked) return worked.error();
    }
    if (m_checkpoint) m_checkpoint();
    if (m_cancelled) return cancelledError();
    Result<QSqlQuery> selected = db.run(job.select.sql, job.select.values);
    if (!selected) return selected.error();
    QSqlQuery query = std::move(selected).value();
    while (query.next()) {
        rows.append(query);
        if (rows.rowCount() % kProgressEvery == 0) {
            if (m_cancelled) return cancelledError();
            const qint64 count = rows.rowCount();
            QMetaObject::invokeMethod(
                this, [this, count] { emit rowsRead(count); }, Qt::QueuedConnection);
        }
    }
    if (query.lastError().isValid()) return statementError(query.lastQuery(), query.lastError());
    query.finish();
    if (m_cancelled) return cancelledError();
    if (tx) return tx->commit();
    return {};
}

void ReportRunner::deliver()
{
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished();
}

void ReportRunner::waitForFinished()
{
    if (m_thread) deliver();
}

ReportOutcome ReportRunner::takeOutcome()
{
    return std::move(m_outcome);
}

} // namespace reports
