/*
 * Builds a throwaway program folder: a seed database under sourcedata/, an empty registry and the
 * data-source file path pointed into it. The destructor clears that path again.
 */
#include "tests/support/ProgramFolderFixture.h"

#include "foundation/logic/accountsets/DataSourceFile.h"
#include "tests/support/TestDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

ProgramFolderFixture::ProgramFolderFixture() : ProgramFolderFixture(QString()) {}

// With `at` empty, the folder is the temporary directory's path plus "/", so the file names below
// are appended directly.
ProgramFolderFixture::ProgramFolderFixture(const QString &at)
    : folder(at.isEmpty() ? dir.path() + QLatin1Char('/') : at)
{
    QDir().mkpath(folder + QStringLiteral("sourcedata"));
    EXPECT_TRUE(createSchemaDatabase(folder + QStringLiteral("sourcedata/KVLR.db")));
    EXPECT_TRUE(AccountSetRegistry::create(folder + QStringLiteral("myztdb.db")).ok());
    datasource::setIniPath(folder + QStringLiteral("odbc.ini"));
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    datasource::setIniPath(QString());
}

AccountSetFields ProgramFolderFixture::fields(const QString &name) const
{
    return {name, QStringLiteral("某某商行")};
}
