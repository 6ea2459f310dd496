#pragma once

#include "foundation/logic/accountsets/AccountSetRegistry.h"

#include <QTemporaryDir>

// A program folder in a temporary place: a seed database, an empty account-set registry, and the data-source
// file inside it (restored when the fixture ends).
struct ProgramFolderFixture {
    ProgramFolderFixture();
    // The program folder in `at` (a folder ending with "/", such as a small disk's) instead.
    explicit ProgramFolderFixture(const QString &at);
    ~ProgramFolderFixture();
    AccountSetFields fields(const QString &name) const;

    QTemporaryDir dir;
    QString folder;
};
