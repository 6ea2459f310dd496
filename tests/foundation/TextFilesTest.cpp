/*
 * Tests the text-file layer. It covers the GBK codec's byte counting, and IniFile reading and
 * rewriting that keeps comments and line order while refusing files that are not valid GBK. It
 * also covers account settings keys and decimal masks. Whole-file writers are checked to replace
 * the old file only when the new content has fully landed. Onto a full disk each writer must
 * report failure, and with room a write keeps the file's mode and symbolic link. A write abandoned
 * halfway must leave no stray files.
 */
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/devices/ReceiptTail.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/AtomicFile.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

TEST(GbkCodec, RoundTripsChineseAndCountsBytes)
{
    ASSERT_TRUE(gbk::available());
    const QString text = QStringLiteral("学选雪 Qorvel进销存");
    EXPECT_EQ(gbk::decode(gbk::encode(text)), text);
    // byteLength counts GBK bytes: three Chinese characters at two bytes each give 6, and "a" plus
    // one character gives 3.
    EXPECT_EQ(gbk::byteLength(QStringLiteral("件袋包")), 6);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("a件")), 3);
    // With a limit of 4, "a" (1) and 件 (2) fit in 3 bytes, and adding 袋 would make 5, so the cut
    // falls before it instead of inside it.
    EXPECT_EQ(gbk::leftBytes(QStringLiteral("a件袋"), 4), QStringLiteral("a件"));
    // Pins one character's encoding to a fixed two-byte sequence, so the codec cannot silently
    // fall back to UTF-8.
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
    // Writing an existing key again replaces its value in place; the count of 1 below proves no
    // duplicate line was added.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("currensys"), QStringLiteral("采购入库"), QStringLiteral("门店 仓库")).ok());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains(gbk::encode(QStringLiteral("采购入库=门店 仓库\r\n"))));
    EXPECT_EQ(raw.count(gbk::encode(QStringLiteral("采购入库"))), 1);

    IniFile again(path);
    // The section name is matched without regard to case.
    EXPECT_EQ(again.readString(QStringLiteral("CURRENSYS"), QStringLiteral("采购入库")), QStringLiteral("门店 仓库"));
    EXPECT_EQ(again.readString(QStringLiteral("currensys"), QStringLiteral("没有"), QStringLiteral("0")),
              QStringLiteral("0"));
    // A value that does not parse as an integer yields the caller's default.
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
    // The parent path is a regular file, so reading falls back to the default and writing must
    // fail.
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

// Each case holds bytes that are not valid GBK. The write must fail, name both the path and GBK,
// and leave the bytes unchanged.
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

// An existing key is changed where it stands, and a new key goes after the section's last entry
// and before its blank line. A new section is appended at the end, and comments and other sections
// keep their places.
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
    // Only the INI file itself remains, so no temporary or backup file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bdchange.ini")});
}

TEST(AccountSettings, KeysRoundTripWithReaderDefaults)
{
    QTemporaryDir dir;
    TAccountSettings settings(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(settings.read(TAccountSettings::DecimalMask, QStringLiteral("0.00")), QStringLiteral("0.00"));
    EXPECT_EQ(settings.read(TAccountSettings::StartupPrompt, QStringLiteral("0")), QStringLiteral("0"));
    // decimalMaskFor(3) gives "0.000", as the reread shows. decimalsOfMask turns a mask back into
    // its count.
    ASSERT_TRUE(settings.write(TAccountSettings::DecimalMask, decimalMaskFor(3)).ok());
    ASSERT_TRUE(settings.write(TAccountSettings::SaleLocation, QStringLiteral("门店仓库")).ok());
    TAccountSettings reread(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(reread.read(TAccountSettings::DecimalMask, QStringLiteral("0.00")), QStringLiteral("0.000"));
    EXPECT_EQ(reread.read(TAccountSettings::SaleLocation, QStringLiteral("0")), QStringLiteral("门店仓库"));
    EXPECT_EQ(decimalMaskFor(0), QStringLiteral("0"));
    EXPECT_EQ(decimalsOfMask(QStringLiteral("0.000")), 3);
}

namespace {
// The password file the server sets write, named by PGPASSFILE while it lives.
struct PasswordFileAt {
    // Points PGPASSFILE at the given file for as long as the object lives.
    explicit PasswordFileAt(const QString &file) { qputenv("PGPASSFILE", QFile::encodeName(file)); }
    ~PasswordFileAt()
    {
        // An empty earlier value is treated as unset, so the variable is removed rather than set
        // to empty.
        if (before.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", before);
    }
    // Member initialisers run before the constructor body, so the previous PGPASSFILE is captured
    // before it is overwritten.
    QByteArray before = qgetenv("PGPASSFILE");
};
} // namespace

// Qt's QSaveFile said done when its last flush found the disk full and put the empty file in place: each writer now
// fails by its cause, the old file byte for byte as it was (a new one never made), nothing of its own left beside it.
TEST(WholeFileWrites, OntoAFullDiskEachWriterSaysSoAndLeavesTheOldFile)
{
    const struct {
        const char *name;
        QString file;
        QByteArray old; // empty: no file before
        // Runs one writer against the given folder and returns its result.
        std::function<Result<void>(const QString &folder)> write;
    } cases[] = {
        {"an INI file (posset.ini, bdchange.ini, devices.ini …)", QStringLiteral("posset.ini"),
         gbk::encode(QStringLiteral("[currensys]\r\n销售单标题1=示例超市\r\n销售单脚注1=谢谢惠顾\r\n")),
         [](const QString &folder) {
             return IniFile(folder + QStringLiteral("posset.ini"))
                 .writeStrings(QStringLiteral("currensys"), {{QStringLiteral("销售单标题1"), QStringLiteral("新店")},
                                                             {QStringLiteral("打印机端口"), QStringLiteral("LPT2")}});
         }},
        {"a new INI file",
         QStringLiteral("bdchange.ini"),
         {},
         [](const QString &folder) {
             return IniFile(folder + QStringLiteral("bdchange.ini"))
                 .writeString(QStringLiteral("currensys"), QStringLiteral("小数点位数"), QStringLiteral("0.00"));
         }},
        {"the receipt tail output1.txt", QStringLiteral("output1.txt"),
         gbk::encode(QStringLiteral("收款： 50 找零：0\r\n \r\n\r\n \r\n \r\n \r\n \r\n")),
         [](const QString &folder) { return writeReceiptTail(folder, QStringLiteral("100"), QStringLiteral("12.5")); }},
        {"the till's receipt body output.txt", QStringLiteral("output.txt"),
         gbk::encode(QStringLiteral("示例超市\r\n合计金额:9.50\r\n")),
         [](const QString &folder) {
             return writeFileAtomically(folder + QStringLiteral("output.txt"),
                                        gbk::encode(QStringLiteral("示例超市\r\n合计金额:12.00\r\n")));
         }},
        {"the password file", QStringLiteral("pgpass"), QByteArray("shop:5432:*:till:old\n"),
         [](const QString &folder) {
             PasswordFileAt file(folder + QStringLiteral("pgpass"));
             return serversets::rememberPassword(
                 DataSource::server(QStringLiteral("shop"), 5432, QStringLiteral("zt"), QStringLiteral("till")),
                 QStringLiteral("new"));
         }},
        {"a workbook exported as .xls", QStringLiteral("商品.xls"),
         compound_file::build(QStringLiteral("Workbook"), QByteArray(6000, 'a')),
         [](const QString &folder) {
             return compound_file::write(folder + QStringLiteral("商品.xls"), QStringLiteral("Workbook"),
                                         QByteArray(9000, 'b'));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A 256 KiB disk of its own per case. The case is skipped where no such disk can be
        // mounted.
        SmallDisk disk(256 * 1024);
        if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
        const QString file = disk.folder() + c.file;
        // The old file is written only when the case has one. "a new INI file" starts with nothing
        // there.
        if (!c.old.isEmpty()) writeAll(file, c.old);
        std::optional<Result<void>> written;
        // writeOntoFullDisk runs the writer once the disk is full. The optional proves the
        // callback actually ran.
        writeOntoFullDisk(disk, file, [&] { written = c.write(disk.folder()); });
        ASSERT_TRUE(written.has_value());
        EXPECT_FALSE(written->ok()) << "said done";
        // expectFullDiskWords checks that the error gives the full disk as its cause.
        if (!written->ok()) expectFullDiskWords(written->error());
    }
}

// With room, a whole file takes the old one's place: the old file's mode stays, a mode asked for holds from the
// start, a symbolic link stays and its file is written; a write abandoned halfway leaves the old file and nothing else.
TEST(WholeFileWrites, ReplaceTheFileWholeKeepingItsModeAndLink)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("设置.ini"));
    writeAll(file, "old");
    // Owner read and write plus group read, so the check below can tell whether the old mode
    // survived the replacement.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(writeFileAtomically(file, QByteArray("new")).ok());
    EXPECT_EQ(readAll(file), QByteArray("new"));
    // The 0x7077 mask keeps Qt's owner, group and other bits and drops the user bits, which depend
    // on who runs the test.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    const QString secret = dir.filePath(QStringLiteral("pgpass"));
    // A mode asked for must hold on the new file: owner read and write only.
    ASSERT_TRUE(writeFileAtomically(secret, QByteArray("h:1:*:u:p\n"), QFile::ReadOwner | QFile::WriteOwner).ok());
    EXPECT_EQ(QFileInfo(secret).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(file, link));
    // Writing through the link must leave the link a link and put the content into its target
    // file.
    ASSERT_TRUE(writeFileAtomically(link, QByteArray("through")).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(file), QByteArray("through"));

    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The callback writes part of the content and returns false, which abandons the write.
    Result<void> stopped = writeFileAtomically(file, [](QIODevice &out) {
        out.write("half");
        return false;
    });
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().message, QStringLiteral("文件无法保存: %1").arg(file));
    EXPECT_EQ(readAll(file), QByteArray("through"));
    // The listing, hidden files included, matches the one from before, so the abandoned write left
    // nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}
