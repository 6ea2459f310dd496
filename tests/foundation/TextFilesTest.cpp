#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GbkCodec, RoundTripsChineseAndCountsBytes)
{
    ASSERT_TRUE(gbk::available());
    const QString text = QStringLiteral("学选雪 Qorvel进销存");
    EXPECT_EQ(gbk::decode(gbk::encode(text)), text);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("件袋包")), 6);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("a件")), 3);
    EXPECT_EQ(gbk::leftBytes(QStringLiteral("a件袋"), 4), QStringLiteral("a件"));
    EXPECT_EQ(gbk::encode(QStringLiteral("啊")), QByteArray("\xB0\xA1"));
}

TEST(IniFile, WritesGbkWithCrLfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bdchange.ini"));
    IniFile ini(path);
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("currensys"), QStringLiteral("采购入库"), QStringLiteral("一号仓库")).ok());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("currensys"), QStringLiteral("小数点位数"), QStringLiteral("0.00")).ok());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("currensys"), QStringLiteral("采购入库"), QStringLiteral("门店 仓库")).ok());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains(gbk::encode(QStringLiteral("采购入库=门店 仓库\r\n"))));
    EXPECT_EQ(raw.count(gbk::encode(QStringLiteral("采购入库"))), 1);

    IniFile again(path);
    EXPECT_EQ(again.readString(QStringLiteral("CURRENSYS"), QStringLiteral("采购入库")), QStringLiteral("门店 仓库"));
    EXPECT_EQ(again.readString(QStringLiteral("currensys"), QStringLiteral("没有"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(again.readInteger(QStringLiteral("currensys"), QStringLiteral("小数点位数"), 7),
              7); // "0.00" is no integer
    EXPECT_EQ(again.readKeys(QStringLiteral("currensys")).size(), 2);
}

TEST(IniFile, MissingFileGivesDefaultsAndUnwritableFails)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniFile missing(dir.filePath(QStringLiteral("file/x.ini"))); // its folder is a file
    EXPECT_EQ(missing.readString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(missing.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")).ok());
}

TEST(AccountSettings, KeysRoundTripWithReaderDefaults)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(settings.read(TAccountSettings::DecimalMask, QStringLiteral("0.00")), QStringLiteral("0.00"));
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, QStringLiteral("0")), QStringLiteral("0"));
    ASSERT_TRUE(settings.write(TAccountSettings::DecimalMask, decimalMaskFor(3)).ok());
    ASSERT_TRUE(settings.write(TAccountSettings::SaleLocation, QStringLiteral("门店仓库")).ok());
    TAccountSettings reread(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(reread.read(TAccountSettings::DecimalMask, QStringLiteral("0.00")), QStringLiteral("0.000"));
    EXPECT_EQ(reread.read(TAccountSettings::SaleLocation, QStringLiteral("0")), QStringLiteral("门店仓库"));
    EXPECT_EQ(decimalMaskFor(0), QStringLiteral("0"));
    EXPECT_EQ(decimalsOfMask(QStringLiteral("0.000")), 3);
}
