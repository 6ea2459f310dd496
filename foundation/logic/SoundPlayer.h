#pragma once

#include <QString>

// Plays a sound file through a desktop player found on PATH (paplay, aplay, pw-play), started detached so
// nothing waits for it. A missing file or player is silently fine: false, nothing started.
bool playSoundFile(const QString &file);
// The player that would be used, empty when none is installed.
QString soundPlayerProgram();

// The main window's click sounds: the side bar's group change, and its panel shown or hidden.
bool playGroupChangeSound(); // <program>/win32/change.wav
bool playPanelToggleSound(); // <program>/win32/change1.wav
