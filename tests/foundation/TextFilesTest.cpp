#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QDir>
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

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(IniFile, RefusesToRewriteAFileThatIsNotGbk)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 Chinese", QStringLiteral("[currensys]\r\n采购入库=一号仓库\r\n").toUtf8()},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF[currensys]\r\nA=1\r\n")},
        {"an invalid GBK sequence", QByteArray("[currensys]\r\nA=\x81\x20\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bdchange.ini"));
        writeAll(path, c.bytes);
        Result<void> written =
            IniFile(path).writeString(QStringLiteral("currensys"), QStringLiteral("B"), QStringLiteral("2"));
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(written.error().message.contains(path));
        EXPECT_TRUE(written.error().message.contains(QStringLiteral("GBK")));
        EXPECT_EQ(readAll(path), c.bytes);
    }
}

TEST(IniFile, WriteKeepsCommentsAndTheOrderOfOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bdchange.ini"));
    writeAll(path, gbk::encode(QStringLiteral("; 本文件由程序维护\r\n[currensys]\r\n销售出货=门店\r\n"
                                              "; 小数\r\n小数点位数=0.00\r\n\r\n[other]\r\nX=1\r\n")));
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("CURRENSYS"), QStringLiteral("销售出货"), QStringLiteral("仓库")).ok());
    ASSERT_TRUE(ini.writeString(QStringLiteral("currensys"), QStringLiteral("新键"), QStringLiteral("1")).ok());
    ASSERT_TRUE(ini.writeString(QStringLiteral("新节"), QStringLiteral("Y"), QStringLiteral("2")).ok());
    EXPECT_EQ(readAll(path), gbk::encode(QStringLiteral("; 本文件由程序维护\r\n[currensys]\r\n销售出货=仓库\r\n"
                                                        "; 小数\r\n小数点位数=0.00\r\n新键=1\r\n\r\n[other]\r\n"
                                                        "X=1\r\n\r\n[新节]\r\nY=2\r\n\r\n")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bdchange.ini")});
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
