#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "tests/support/TestDatabase.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <vector>

// One action of the logic that writes, as the tables of rights and of injected failures run it.
struct WritingAction {
    const char *name;
    QString right; // the right its window checks; empty: none, only an operator that exists
    // What must exist before it runs (products, a saved document …); the operator is made by the runner.
    std::function<void(TestDatabase &)> prepare;
    // The action itself, done by `by`.
    std::function<Result<void>(TestDatabase &, const OperatorContext &by)> run;
};

// An action's outcome without its value.
template <typename T> Result<void> outcome(const Result<T> &r)
{
    if (!r) return r.error();
    return {};
}

// Every table's rows as sorted text: equal dumps mean nothing was written.
QMap<QString, QStringList> dumpTables(TestDatabase &db);

// Both run each action at one fixed moment.
// For every action: an operator holding every right but the action's own, and an operator number that does
// not exist, are both refused (ErrorKind::Refused) with nothing written; the operator given the right does it.
void expectEveryActionChecksItsRight(const std::vector<WritingAction> &actions);

// For every action, at every table its success writes: a failure injected there (any insert, update or delete
// of the table) fails the action and leaves every table as it was.
void expectEveryActionAtomicAtEveryWrittenTable(const std::vector<WritingAction> &actions);

// The actions of `actions` named, in that order; a name none has fails the test.
std::vector<WritingAction> actionsNamed(const std::vector<WritingAction> &actions, const QStringList &names);
// For every action: while another program holds the number lock of every numbered table in its transaction (on
// SQLite the set's write lock, which is the number lock there), it fails in the busy sentence and leaves every table
// as it was; once that program lets go, it is done.
void expectEveryActionBusyWhileAnotherProgramHoldsTheNumbers(const std::vector<WritingAction> &actions);
