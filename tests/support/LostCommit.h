#pragma once

#include "foundation/logic/database/TransactionScope.h"

#include <QList>
#include <QString>

#include <optional>

class TestDatabase;

// While it lives, the server loses the next outermost COMMIT of the test's connections (the commit seam): its answer
// once the server committed, or the connection before the COMMIT was sent. On SQLite it never fires.
class LostCommit {
  public:
    explicit LostCommit(commit_seam::Loss when = commit_seam::Loss::AfterCommit);
    ~LostCommit();
    LostCommit(const LostCommit &) = delete;
    LostCommit &operator=(const LostCommit &) = delete;
};

// How a save fails before it is tried again: a statement of it refused, or on the server the connection lost at its
// COMMIT, after the server committed (`stored`) or before.
struct SaveFailure {
    const char *name;
    std::optional<commit_seam::Loss> loss; // none: a statement fails
    bool stored = false;
};
// The refused statement on both engines, the two losses on the server only.
QList<SaveFailure> saveFailures();

// While it lives, the next save fails as `failure` says (a refused statement: every insert into `lineTable`).
class FailingSave {
  public:
    FailingSave(TestDatabase &db, const SaveFailure &failure, const QString &lineTable);
    ~FailingSave();
    FailingSave(const FailingSave &) = delete;
    FailingSave &operator=(const FailingSave &) = delete;

  private:
    TestDatabase &m_db;
    std::optional<LostCommit> m_lost;
};
