#include "foundation/windows/MainWindowFlags.h"

// Returns one shared instance, created on the first call.
MainWindowFlags &mainWindowFlags()
{
    static MainWindowFlags flags;
    return flags;
}
