/*
 * Plays change1.wav from the program folder's win32 folder; false when nothing started.
 */
#include "foundation/logic/desktop/mysound.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/desktop/SoundPlayer.h"

bool mysound::start()
{
    return playSoundFile(ProgramFolder() + QStringLiteral("win32/change1.wav"));
}
