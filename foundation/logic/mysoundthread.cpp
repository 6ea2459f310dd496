/*
 * Plays change.wav from the program folder's win32 subfolder and returns playSoundFile's result.
 */
#include "foundation/logic/mysoundthread.h"

#include "foundation/logic/AccountSetState.h"
#include "foundation/logic/SoundPlayer.h"

bool mysoundthread::start()
{
    return playSoundFile(ProgramFolder() + QStringLiteral("win32/change.wav"));
}
