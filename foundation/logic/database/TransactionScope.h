#pragma once

#include "foundation/logic/Result.h"

#include <QString>

#include <functional>
#include <optional>

class Tdata;

// One user action, one transaction: BEGIN (IMMEDIATE on SQLite) on creation, ROLLBACK on destruction unless
// commit() succeeded. Inside an open transaction it becomes a savepoint, so an inner action undoes only itself.
// When BEGIN fails (another program holds the write lock past the timeout), every statement on the
// connection fails with "数据库正忙，请稍后再试!" until the scope ends: nothing of the action is written. A server
// connection lost since the last action is opened again once before BEGIN is given up; when that fails too, the
// statements fail as a lost connection. On the server, the outermost commit of a transaction that noted saves
// (Tdata::noteSave) first writes the transaction's own mark and reads its id: when the COMMIT's answer is lost, the
// saves are kept so a retry can ask by that mark whether they were stored (Tdata::lostSave).
class TransactionScope {
  public:
    // What the action does, as it is named when the outcome of its COMMIT is not known: a change (a save when it
    // noted saves), or a void of a record (its noted draft asked about as voided by a retry, Tdata::lostSave).
    enum class Action { Change, Void };
    explicit TransactionScope(Tdata &data, Action action = Action::Change);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    // False when BEGIN failed (the database is busy); commit() then reports it.
    bool started() const { return m_started; }
    // A failed commit is said by its cause, in words alone: a lost connection as such, another program's lock in the
    // busy sentence (kind Busy), anything else "保存失败，数据未写入!" with what stopped it (a full disk in the
    // full-disk sentence) as its detail. The engine's own text is the error's `logged`, for the log alone. A COMMIT
    // that got no answer of the server's own (its success, or a refusal with its SQLSTATE) is of unknown outcome,
    // whatever the client library said: said so (kind Disconnected), never as undone, naming the action tried and
    // how to find its outcome by doing that action again (a save saved again, a void voided again), its saves kept
    // to be asked about (Tdata::lostSave) before they are tried again.
    Result<void> commit();

  private:
    static bool execRaw(const Tdata &data, const QString &sql, std::optional<AppError> *error = nullptr);

    Tdata &m_data;
    Action m_action;
    QString m_savepoint;
    std::optional<AppError> m_beginError;
    bool m_started = false;
    bool m_done = false;
    bool m_ownsRefusal = false;
    qsizetype m_notesBefore = 0; // the saves noted before a savepoint: the savepoint's own go with its rollback
};

// The commit seam, for tests: `endConnection` runs once, at the next outermost COMMIT on the server, and ends the
// connection it is given as a network cut would: before the COMMIT is sent (nothing is stored) or after the server
// committed (the answer is lost). The commit then fails as the lost connection makes it fail; `afterLoss` runs once
// it has (the network back, say). An empty function disarms it.
namespace commit_seam {
enum class Loss { BeforeCommit, AfterCommit };
void loseNextCommit(std::function<void(const Tdata &)> endConnection, Loss when = Loss::AfterCommit,
                    std::function<void()> afterLoss = {});
} // namespace commit_seam
