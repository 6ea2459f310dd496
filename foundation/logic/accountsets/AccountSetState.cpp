/*
 * Keeps process-wide state in function-local statics: the open set, and a program-folder override
 * that ProgramFolder uses whenever it is non-empty.
 */
#include "foundation/logic/accountsets/AccountSetState.h"

#include <QCoreApplication>

OpenAccountSet &openAccountSet()
{
    static OpenAccountSet state;
    return state;
}

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void setProgramFolder(const QString &folder)
{
    // A trailing '/' is added so file names can be appended; an empty folder clears the override.
    programFolderOverride() =
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
