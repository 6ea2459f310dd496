/*
 * Reads and writes the two start-up keys of an account set through one shared rule, with "1"
 * meaning closed. Each setter writes "0" or "1" so that the matching reader returns the value just
 * set.
 */
#include "foundation/logic/settings/StartupPrompts.h"

namespace {
// Both keys: "1" keeps the window closed at start; anything else, a missing key included, opens it.
bool opensAtStart(const TAccountSettings &settings, const QString &key)
{
    // Default "0" makes a missing key read as open; " 1 " trims to "1" and reads closed, while "2"
    // reads open.
    return settings.read(key, QStringLiteral("0")).trimmed() != QLatin1String("1");
}
Result<void> writeOpensAtStart(TAccountSettings &settings, const QString &key, bool opens)
{
    return settings.write(key, opens ? QStringLiteral("0") : QStringLiteral("1"));
}
} // namespace

bool opensDefaultsWindowAtStart(const TAccountSettings &settings)
{
    return opensAtStart(settings, TAccountSettings::StartupPrompt);
}
Result<void> setOpensDefaultsWindowAtStart(TAccountSettings &settings, bool opens)
{
    return writeOpensAtStart(settings, TAccountSettings::StartupPrompt, opens);
}

bool showsTutorialAtStart(const TAccountSettings &settings)
{
    return opensAtStart(settings, TAccountSettings::TutorialStartupPrompt);
}
Result<void> setShowsTutorialAtStart(TAccountSettings &settings, bool shows)
{
    return writeOpensAtStart(settings, TAccountSettings::TutorialStartupPrompt, shows);
}
