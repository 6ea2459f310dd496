#pragma once

#include <QString>

// Plays a sound file through a desktop player found on PATH (paplay, aplay, pw-play), started detached so
// nothing waits for it. A missing file or player is silently fine: false, nothing started.
bool playSoundFile(const QString &file);
// The player that would be used, empty when none is installed.
QString soundPlayerProgram();
