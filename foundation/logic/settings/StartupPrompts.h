#pragma once

#include "foundation/logic/settings/AccountSettings.h"

// The two start-up windows of an account set, each read by one function with one default, so that the window's
// check box shows what the next start will do.

// "启动提示设置": the base-settings window opens at the main window's first show unless the key is "1".
bool opensDefaultsWindowAtStart(const TAccountSettings &settings);
Result<void> setOpensDefaultsWindowAtStart(TAccountSettings &settings, bool opens);

// "教程启动提示设置": the tutorial opens after the login unless the key is "1".
bool showsTutorialAtStart(const TAccountSettings &settings);
Result<void> setShowsTutorialAtStart(TAccountSettings &settings, bool shows);
