/*
 * Stands in for the file dialogs while an instance lives. Each call records its proposal and
 * filter, then pops the next scripted answer, or gives an empty text once the answers are used up.
 */
#include "tests/support/ScriptedFileDialogs.h"

ScriptedFileDialogs::ScriptedFileDialogs()
{
    setFileDialogs(this);
}
ScriptedFileDialogs::~ScriptedFileDialogs()
{
    setFileDialogs(nullptr);
}

QString ScriptedFileDialogs::getSaveFileName(QWidget *, const QString &, const QString &proposedName,
                                             const QString &filter)
{
    proposed << proposedName;
    filters << filter;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedFileDialogs::getOpenFileName(QWidget *, const QString &, const QString &folder, const QString &filter)
{
    proposed << folder;
    filters << filter;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
