#pragma once

#include <QString>

class QWidget;

// The file-dialog seam: every file the user picks goes through here, so offscreen tests can answer it.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen file, or an empty text when the user cancels.
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                                    const QString &filter) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter) = 0;
};

// The current seam: Qt's own QFileDialog unless a test installed its own. A choice of one of the open set's database
// files (KVLR.db and its companions) is refused in words and reads as a cancel.
FileDialogs &fileDialogs();
void setFileDialogs(FileDialogs *replacement); // nullptr restores the dialogs

// Every program calls it once, right after creating its application: Qt's own file dialogs only (never a native one,
// which runs a file model of its own inside the process), and every file model of a dialog (a file dialog of Qt's
// own, the print dialog's file box) names and draws files from their names alone. Qt's standard way reads the first
// bytes of a file whose name does not tell its type; on Linux closing that descriptor drops every lock the process
// holds on the file, so SQLite's locks on an open set's KVLR.db and KVLR.db-shm would be gone.
void keepFileDialogsOffFileContents();
