/*
 * Plays change1.wav from the program folder's win32 subfolder and returns playSoundFile's result.
 */
#include "foundation/logic/mysound.h"

#include "foundation/logic/AccountSetState.h"
#include "foundation/logic/SoundPlayer.h"

bool mysound::start()
{
    return playSoundFile(ProgramFolder() + QStringLiteral("win32/change1.wav"));
}
