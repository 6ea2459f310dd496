#pragma once

#include <QString>

// The open account set; set once when a set is opened. Folders end with "/".
struct OpenAccountSet {
    QString AccountSetName;
    QString AccountSetCode;
    QString AccountSetFolder;
};
OpenAccountSet &openAccountSet();

// The folder of the running program, ending with "/". Tests may point it elsewhere.
QString ProgramFolder();
void setProgramFolder(const QString &folder);
