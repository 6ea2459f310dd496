#include "foundation/logic/database/TransactionScope.h"

#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/database/Tdata.h"

#include <QSqlError>

#include <atomic>
#include <utility>

// A statement of the transaction's own (BEGIN, COMMIT, a savepoint's) on the connection: refused unsent on a connection
// found lost; a failure without the server's answer marks it lost.
bool TransactionScope::execRaw(const Tdata &data, const QString &sql, std::optional<AppError> *error)
{
    std::optional<AppError> failure;
    if (Result<void> usable = data.admitOnConnection(); !usable) {
        failure = usable.error();
    } else {
        QSqlQuery q(data.database());
        if (q.exec(sql)) return true;
        failure =
            statementError(sql, q.lastError(), data.dialect().engine(), systemErrorOf(sqliteHandle(data.database())));
        data.noteLost(*failure);
    }
    if (error) *error = std::move(failure);
    return false;
}

namespace {
const QString &notSavedWords()
{
    static const QString text = QStringLiteral("保存失败，数据未写入!");
    return text;
}

// A commit that failed, said by its cause in words: a lost connection as such, another program's lock in the busy
// sentence, anything else as the save that did not happen with what stopped it (a full disk in the full-disk
// sentence). The engine's own text goes to the log alone.
AppError failedCommit(const AppError &cause)
{
    return cause.kind == ErrorKind::Disconnected ? cause : withWords(notSavedWords(), cause);
}

// A COMMIT sent whose answer never came: the lost connection said with what is known of it, never as undone. It names
// the action tried (`action`; a change that noted saves is a save, `asked`: its saves will be asked about when they
// are tried again) and how to find its outcome: by the same action again, never another.
AppError unknownOutcome(const AppError &cause, TransactionScope::Action action, bool asked)
{
    AppError said = cause;
    if (action == TransactionScope::Action::Void) {
        said.message = QStringLiteral("与数据库的连接已断开，作废的结果还不能确定");
        said.detail = QStringLiteral("这次作废是否已完成还不能确定。请检查网络和数据库服务器后再作废一次：已经作废的"
                                     "不会再保存。");
    } else if (asked) {
        said.message = QStringLiteral("与数据库的连接已断开，保存的结果还不能确定");
        said.detail = QStringLiteral("这次保存是否已写入数据库还不能确定。请检查网络和数据库服务器后再保存一次："
                                     "已经写入的不会再写一份。");
    } else {
        said.message = QStringLiteral("与数据库的连接已断开，操作的结果还不能确定");
        said.detail = QStringLiteral("这次操作是否已完成还不能确定，请检查网络和数据库服务器后查看结果。");
    }
    return said;
}

struct CommitLoss {
    std::function<void(const Tdata &)> endConnection;
    commit_seam::Loss when = commit_seam::Loss::AfterCommit;
    std::function<void()> afterLoss;
};

CommitLoss &armedLoss()
{
    static CommitLoss loss;
    return loss;
}
} // namespace

void commit_seam::loseNextCommit(std::function<void(const Tdata &)> endConnection, Loss when,
                                 std::function<void()> afterLoss)
{
    armedLoss() = {std::move(endConnection), when, std::move(afterLoss)};
}

TransactionScope::TransactionScope(Tdata &data, Action action) : m_data(data), m_action(action)
{
    static std::atomic<int> counter{0};
    if (data.m_refusal) {
        m_beginError = data.m_refusal; // an outer scope never began; this one cannot either
        return;
    }
    if (data.m_transactionDepth > 0) m_savepoint = QStringLiteral("sp%1").arg(++counter);
    m_notesBefore = data.m_saveNotes.size();
    const QString begin =
        m_savepoint.isEmpty() ? data.dialect().beginTransaction() : QStringLiteral("SAVEPOINT ") + m_savepoint;
    m_started = execRaw(data, begin, &m_beginError);
    // a server connection lost since the last action: connected again once, the action goes on
    if (!m_started && m_savepoint.isEmpty()) {
        const Result<bool> again = data.reconnect(m_beginError ? &*m_beginError : nullptr);
        if (!again)
            m_beginError = again.error();
        else if (*again)
            m_started = execRaw(data, begin, &m_beginError);
    }
    if (m_started) {
        ++data.m_transactionDepth;
    } else {
        if (!m_beginError) m_beginError = makeError(busySentence(), {}, ErrorKind::Busy);
        // a lost connection is named as such; anything else is another program's lock
        if (m_beginError->kind != ErrorKind::Disconnected)
            m_beginError = makeLoggedError(busySentence(), {}, engineReason(*m_beginError), ErrorKind::Busy);
        data.m_refusal = m_beginError;
        m_ownsRefusal = true;
    }
}

TransactionScope::~TransactionScope()
{
    if (!m_started) {
        if (m_ownsRefusal) m_data.m_refusal.reset();
        return;
    }
    if (m_done) return;
    if (m_savepoint.isEmpty()) {
        execRaw(m_data, QStringLiteral("ROLLBACK"));
        m_data.m_failedDepth = 0;
    } else {
        execRaw(m_data, QStringLiteral("ROLLBACK TO ") + m_savepoint);
        execRaw(m_data, QStringLiteral("RELEASE ") + m_savepoint);
        if (m_data.m_failedDepth >= m_data.m_transactionDepth) m_data.m_failedDepth = 0;
    }
    // nothing noted since this scope began was stored
    if (m_data.m_saveNotes.size() > m_notesBefore) m_data.m_saveNotes.resize(m_notesBefore);
    --m_data.m_transactionDepth;
}

Result<void> TransactionScope::commit()
{
    if (!m_started) return *m_beginError;
    if (m_done) return {};
    const bool outermost = m_savepoint.isEmpty(), onServer = m_data.dialect().isServer();
    // PostgreSQL ends a transaction in which a statement failed with a rollback, even when asked to commit.
    if (outermost && onServer && m_data.m_failedDepth != 0) {
        execRaw(m_data, QStringLiteral("ROLLBACK"));
        m_data.m_failedDepth = 0;
        m_data.m_saveNotes.clear();
        --m_data.m_transactionDepth;
        m_done = true;
        return makeError(notSavedWords(), QStringLiteral("这次操作中有一步没有完成，整个操作已撤销。"));
    }
    std::optional<AppError> error;
    bool ok = true;
    std::optional<qint64> transaction;
    if (outermost && onServer && !m_data.m_saveNotes.isEmpty()) {
        Result<qint64> marked = m_data.markSaves();
        if (marked)
            transaction = *marked;
        else
            error = marked.error();
        ok = marked.ok();
    }
    const CommitLoss loss = outermost && onServer ? std::exchange(armedLoss(), {}) : CommitLoss{};
    if (ok && loss.endConnection && loss.when == commit_seam::Loss::BeforeCommit) loss.endConnection(m_data);
    const bool committing = ok;
    if (ok)
        ok = execRaw(m_data, outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint, &error);
    if (ok && loss.endConnection && loss.when == commit_seam::Loss::AfterCommit) {
        loss.endConnection(m_data);
        ok = execRaw(m_data, QStringLiteral("select 1"), &error); // the answer as the lost connection gives it
    }
    if (loss.afterLoss) loss.afterLoss();
    // a failed RELEASE is undone by the destructor
    if (!ok && !outermost) return failedCommit(*error);
    if (!ok) {
        // nothing of the transaction stays (on a connection found lost nothing is sent: the server ends it)
        execRaw(m_data, QStringLiteral("ROLLBACK"));
        m_data.m_failedDepth = 0;
        // The COMMIT went without the server's answer (however the client library words that): it may have been
        // done. Its saves are kept to be asked about before they are tried again.
        const bool unknown = onServer && committing && error->kind == ErrorKind::Disconnected;
        m_data.loseSaveNotes(unknown ? transaction : std::nullopt, m_action == Action::Void);
        --m_data.m_transactionDepth;
        m_done = true;
        return unknown ? unknownOutcome(*error, m_action, transaction.has_value()) : failedCommit(*error);
    }
    if (outermost) m_data.commitSaveNotes();
    --m_data.m_transactionDepth;
    m_done = true;
    return {};
}
