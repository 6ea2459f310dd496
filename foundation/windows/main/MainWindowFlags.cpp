/*
 * Returns the one shared MainWindowFlags, built on the first call.
 */
#include "foundation/windows/main/MainWindowFlags.h"

MainWindowFlags &mainWindowFlags()
{
    static MainWindowFlags flags;
    return flags;
}
