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

// The current seam: QFileDialog unless a test installed its own.
FileDialogs &fileDialogs();
void setFileDialogs(FileDialogs *replacement); // nullptr restores the dialogs
