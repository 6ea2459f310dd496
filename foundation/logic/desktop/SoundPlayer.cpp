/*
 * Finds the first player installed, trying paplay, pw-play and aplay in that order, and starts it
 * detached on the file. The caller never waits and never learns whether the sound actually played.
 */
#include "foundation/logic/desktop/SoundPlayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString soundPlayerProgram()
{
    for (const char *player : {"paplay", "pw-play", "aplay"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool playSoundFile(const QString &file)
{
    if (!QFileInfo(file).isFile()) return false;
    const QString player = soundPlayerProgram();
    if (player.isEmpty()) return false;
    QStringList arguments;
    // The match is on the path's ending, so any path ending in aplay gets -q to keep aplay from
    // printing.
    if (player.endsWith(QLatin1String("aplay"))) arguments << QStringLiteral("-q");
    arguments << file;
    return QProcess::startDetached(player, arguments);
}
