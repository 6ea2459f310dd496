#include "foundation/windows/documents/DocumentToolbar.h"

bool toolbarButtonEnabled(const QString &buttonName, QChar code, int mode, bool state)
{
    if (buttonName.isEmpty()) return !state;
    const QChar letter = mode == 1 ? buttonName.front() : buttonName.back();
    return letter == code ? state : !state;
}
