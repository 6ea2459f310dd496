/*
 * Checks how the base-settings values are read from and written to an account settings file in a
 * temporary directory. The tests cover the defaults when the file is missing and the round trip of
 * locations, decimal count and discount. They also check that a refused discount leaves no file,
 * and that for both startup-prompt keys a stored "1" means the window or tutorial is not shown.
 */
#include "foundation/logic/settings/AccountDefaults.h"
#include "foundation/logic/settings/StartupPrompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AccountDefaults, MissingFileGivesThePageDefaults)
{
    QTemporaryDir dir;
    const AccountDefaultValues v = readAccountDefaults(TAccountSettings(dir.path() + QLatin1Char('/')));
    // With no file, all six locations read "0", the decimal count is 2 and the discount is none.
    EXPECT_EQ(v.locations, QStringList(6, QStringLiteral("0")));
    EXPECT_EQ(v.decimals, 2);
    EXPECT_EQ(v.discount, QStringLiteral("0"));
    EXPECT_FALSE(v.noStartupWindow) << "the main window opens this page when the key is missing";
}

TEST(AccountDefaults, KeysRoundTrip)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    struct Case {
        const char *name;
        int decimals;
        QString typedDiscount;
        // The discount is typed in 折 and stored as a factor: 9 becomes 0.9 and 8.5 becomes 0.85,
        // while 0 and empty both store 1 and read back as "0". The mask is "0" followed by a point
        // and one zero per decimal, or just "0" when there are no decimals.
        QString mask, storedFactor, shownDiscount;
    } cases[] = {
        {"9折, three decimals", 3, QStringLiteral("9"), QStringLiteral("0.000"), QStringLiteral("0.9"),
         QStringLiteral("9")},
        {"8.5折, no decimals", 0, QStringLiteral("8.5"), QStringLiteral("0"), QStringLiteral("0.85"),
         QStringLiteral("8.5")},
        {"0 means no discount", 2, QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("1"),
         QStringLiteral("0")},
        {"empty means no discount", 4, QString(), QStringLiteral("0.0000"), QStringLiteral("1"), QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountDefaultValues v;
        // The repeated locations are kept in place, so the round trip preserves both their order
        // and the repeats.
        v.locations = {QStringLiteral("一号仓库"), QStringLiteral("二号仓库"), QStringLiteral("门店"),
                       QStringLiteral("门店"),     QStringLiteral("一号仓库"), QStringLiteral("二号仓库")};
        v.decimals = c.decimals;
        v.discount = c.typedDiscount;
        ASSERT_TRUE(applyAccountDefaults(settings, v).ok());
        EXPECT_EQ(settings.read(TAccountSettings::DecimalMask, {}), c.mask);
        EXPECT_EQ(settings.read(TAccountSettings::DecimalCount, {}), QString::number(c.decimals));
        EXPECT_EQ(settings.read(TAccountSettings::SaleDefaultDiscount, {}), c.storedFactor);
        const AccountDefaultValues back = readAccountDefaults(settings);
        EXPECT_EQ(back.locations, v.locations);
        EXPECT_EQ(back.decimals, c.decimals);
        EXPECT_EQ(back.discount, c.shownDiscount);
    }
}

TEST(AccountDefaults, BadDiscountWritesNothing)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    AccountDefaultValues v;
    v.locations = QStringList(6, QStringLiteral("门店"));
    // "九折" is not a number, so applying fails before anything is written and the file is never
    // created.
    v.discount = QStringLiteral("九折");
    EXPECT_FALSE(applyAccountDefaults(settings, v).ok());
    EXPECT_FALSE(QFile::exists(settings.path()));
}

TEST(AccountDefaults, StartupPromptsAreWrittenAtOnce)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(writeStartupPrompt(settings, false).ok());
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, {}), QStringLiteral("0"));
    EXPECT_FALSE(readAccountDefaults(settings).noStartupWindow);
    ASSERT_TRUE(writeStartupPrompt(settings, true).ok());
    EXPECT_TRUE(readAccountDefaults(settings).noStartupWindow);
}

TEST(StartupPrompts, OneReaderPerKeyOpensTheWindowUnlessTheKeyIsOne)
{
    const struct {
        const char *stored; // nullptr: no key
        bool opens;
    } cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {" 1 ", false}, {"yes", true}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        TAccountSettings settings(dir.path() + QLatin1Char('/'));
        if (c.stored) {
            ASSERT_TRUE(settings.write(TAccountSettings::StartupPrompt, QString::fromLatin1(c.stored)).ok());
            ASSERT_TRUE(settings.write(TAccountSettings::TutorialStartupPrompt, QString::fromLatin1(c.stored)).ok());
        }
        const QString label = QString::fromLatin1(c.stored ? c.stored : "(none)");
        EXPECT_EQ(opensDefaultsWindowAtStart(settings), c.opens) << label.toStdString();
        EXPECT_EQ(showsTutorialAtStart(settings), c.opens) << label.toStdString();
        // the base-settings page's "下次启动时不再显示本窗口" is the opposite of what the main window does
        EXPECT_EQ(readAccountDefaults(settings).noStartupWindow, !c.opens) << label.toStdString();
    }
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    // The setters store the inverse of their flag: false writes "1" and true writes "0".
    ASSERT_TRUE(setShowsTutorialAtStart(settings, false).ok());
    EXPECT_EQ(settings.read(TAccountSettings::TutorialStartupPrompt, {}), QStringLiteral("1"));
    EXPECT_FALSE(showsTutorialAtStart(settings));
    ASSERT_TRUE(setOpensDefaultsWindowAtStart(settings, true).ok());
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, {}), QStringLiteral("0"));
}
