/*
 * Plays change.wav from the program folder's win32 folder; false when nothing started.
 */
#include "foundation/logic/desktop/mysoundthread.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/desktop/SoundPlayer.h"

bool mysoundthread::start()
{
    return playSoundFile(ProgramFolder() + QStringLiteral("win32/change.wav"));
}
