#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// How the back office starts other programs and opens files or web pages; tests replace both.
namespace external_programs {

using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
using UrlOpener = std::function<bool(const QUrl &url)>;

// Starts a program without waiting; false when it could not be started.
bool startProgram(const QString &program, const QStringList &arguments = {});
void setStarter(Starter starter); // empty function restores QProcess::startDetached
// Opens a web page or a file with the desktop's program for it; false when none took it.
bool openUrl(const QUrl &url);
void setUrlOpener(UrlOpener opener); // empty function restores QDesktopServices

// The first of the programs found on PATH, or an empty text.
QString findOnPath(const QStringList &candidates);
const QStringList &calculatorPrograms();
const QStringList &textEditorPrograms();

} // namespace external_programs
