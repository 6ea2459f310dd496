#pragma once

#include "foundation/windows/dialogs/FileDialogs.h"

#include <QStringList>

// Answers the file-dialog seam from a script and records what was proposed. Installs itself while it lives.
class ScriptedFileDialogs : public FileDialogs {
  public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                            const QString &filter) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter) override;

    // Files to answer, in order; an empty text (or none left) is a cancel.
    QStringList answers;
    QStringList proposed; // proposed names or folders, in order
    QStringList filters;
};
