#include "foundation/logic/settings/AccountDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AccountDefaults, MissingFileGivesThePageDefaults)
{
    QTemporaryDir dir;
    const AccountDefaultValues v = readAccountDefaults(TAccountSettings(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(v.locations, QStringList(6, QStringLiteral("0")));
    EXPECT_EQ(v.decimals, 2);
    EXPECT_EQ(v.discount, QStringLiteral("0"));
    EXPECT_TRUE(v.noStartupWindow);
}

TEST(AccountDefaults, KeysRoundTrip)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    struct Case {
        const char *name;
        int decimals;
        QString typedDiscount;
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
    // the tutorial's key is read with "1" by the tutorial window and "0" by the login
    EXPECT_EQ(settings.read(TAccountSettings::TutorialStartupPrompt, QStringLiteral("0")), QStringLiteral("0"));
}
