/*
 * Resolves the folder's printer port through the device map and writes the drawer pulse there;
 * each failure passes through unchanged.
 */
#include "foundation/logic/devices/CashDrawer.h"

#include "foundation/logic/devices/DeviceMap.h"
#include "foundation/logic/devices/TillSettings.h"

Result<void> OpenCashDrawer(const QString &folder)
{
    const Result<QString> device = devices::devicePath(TTillSettings(folder).PrinterPort());
    if (!device) return device.error();
    return devices::writeToDevice(*device, cashDrawerCommand());
}
