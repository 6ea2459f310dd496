#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

// The two tutorials: archives fetched from the address in the program folder's settings, unpacked into a
// folder of their own in the program folder and handed to the desktop to open. Nothing unpacked is run.
enum class Tutorial { StockIn, Overall };

struct TutorialPaths {
    QString archive;    // the downloaded archive, e.g. <program>/入库操作演示.rar
    QString folder;     // where it is unpacked, e.g. <program>/入库操作演示/
    QString remoteName; // the file name after the address prefix ("rk.rar", "zt.rar")
};
TutorialPaths tutorialPaths(const QString &programFolder, Tutorial which);

// True when the tutorial's folder holds at least one file.
bool tutorialInstalled(const QString &programFolder, Tutorial which);
// What the desktop is asked to open: the folder's index page when it has one, else the folder itself.
QString tutorialOpenTarget(const QString &programFolder, Tutorial which);

// Address settings, all empty by default: "xzdz" of the program folder's bdchange.ini (prefix of
// "yswjurl.rar") and of "yswjurl.ini" (prefix of the tutorial archives).
QString tutorialIndexPrefix(const QString &programFolder);
QString tutorialArchivePrefix(const QString &programFolder);
// The web-disk page of a tutorial, from the program folder's bdchange.ini; empty when not set.
QString tutorialWebDiskAddress(const QString &programFolder, Tutorial which);

// Unpacks an archive (RAR, ZIP, 7z, tar…) into a folder with libarchive: only plain files and folders,
// nothing outside the target (absolute paths and ".." are refused), no file made executable, each file written
// whole or not at all (writeFileAtomically). Returns the files written.
Result<QStringList> unpackArchive(const QString &archiveFile, const QString &targetFolder);
