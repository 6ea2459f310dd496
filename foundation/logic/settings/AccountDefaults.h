#pragma once

#include "foundation/logic/settings/AccountSettings.h"

#include <QStringList>

// The default-settings page of the base-settings window, over the set's bdchange.ini.
struct AccountDefaultValues {
    QStringList locations; // one per key of accountLocationKeys(), in that order
    int decimals = 2;      // 0 to 4
    QString discount;      // the 折 value as shown and typed ("9" for 9折, "0" for none)
    bool noStartupWindow = false;
};

// The six default-location keys: 采购入库, 采购退货, 销售出货, 销售退货, 其它入库, 其它出库.
const QStringList &accountLocationKeys();

// What the page shows: each key with this page's defaults ("0", "2", "0"; the start-up key as the main window
// reads it).
AccountDefaultValues readAccountDefaults(const TAccountSettings &settings);
// Writes the six locations, the mask, the decimals and the discount factor in one write of the file. The discount is
// checked first, so a bad one writes nothing.
Result<void> applyAccountDefaults(TAccountSettings &settings, const AccountDefaultValues &values);
// "启动提示设置": "1" when the window is not to open at every start.
Result<void> writeStartupPrompt(TAccountSettings &settings, bool noStartupWindow);

// The stored factor for a typed 折 value: the value / 10, or "1" when it is not above 0. Fails on a non-number.
Result<QString> discountFactorText(const QString &typed);
// The 折 value shown for a stored factor: factor × 10, "0" for "1" or anything unreadable.
QString discountDisplayText(const QString &storedFactor);
// The discount a new sale line takes from a stored factor: the factor when it is a number above 0, else 1.
double defaultDiscountFactor(const QString &storedFactor);
