/*
 * Tests how the till reads its settings file posset.ini through TTillSettings, and how
 * till::loadPrinterSet and till::savePrinterSet carry the printer settings between that file and
 * the PrinterSetValues the settings window shows. SettingsFolder gives each test a temporary
 * folder and the path of posset.ini inside it, written in GBK. The table-driven tests rewrite or
 * remove that one file before each case, so no case sees another's keys. Together they pin down
 * the defaults, which keys count, how out-of-range or non-numeric positions load, and the exact
 * bytes and key order of a save.
 */
#include "foundation/logic/devices/TillSettings.h"
#include "tests/till/TillFixture.h"
#include "till/logic/PrinterSetValues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Member order matters: dir is declared first so that dir.path() is valid when folder is built,
// and folder comes before file, which is folder plus the name. QTemporaryDir removes the folder
// when the fixture is destroyed.
struct SettingsFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString file = folder + QStringLiteral("posset.ini");
    void write(const QString &lines) { writeGbkFile(file, lines); }
};

} // namespace

TEST(TillSettings, EachReaderHasItsDefaultAndAPresentEmptyKeyStaysEmpty)
{
    SettingsFolder f;
    // The defaults are port LPT1, display "1", an empty title and identifier text "A". A key that
    // is present but empty reads as empty, not as its default. The section name matches in any
    // letter case, and keys under another section are ignored.
    const struct {
        const char *name;
        QString text; // empty: no file at all
        QString port, display, title1, identifier;
    } cases[] = {
        {"missing file", QString(), "LPT1", "1", "", "A"},
        {"missing keys", QStringLiteral("[currensys]\r\n开钱箱=1\r\n"), "LPT1", "1", "", "A"},
        {"present but empty", QStringLiteral("[currensys]\r\n打印机端口=\r\n顾客显示屏开启=\r\n识别码字符=\r\n"), "",
         "", "", ""},
        {"section in other case",
         QStringLiteral("[CurrenSys]\r\n打印机端口=COM2\r\n顾客显示屏开启=0\r\n销售单标题1=欢迎光临\r\n"), "COM2", "0",
         "欢迎光临", "A"},
        {"another section only", QStringLiteral("[other]\r\n打印机端口=COM2\r\n"), "LPT1", "1", "", "A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file on every pass keeps one case's file from leaking into the next; the
        // missing-file case depends on this.
        QFile::remove(f.file);
        if (!c.text.isEmpty()) f.write(c.text);
        const TTillSettings s(f.folder);
        EXPECT_EQ(s.PrinterPort(), c.port);
        EXPECT_EQ(s.DisplaySwitch(), c.display);
        EXPECT_EQ(s.SaleTitle1(), c.title1);
        EXPECT_EQ(s.ScaleBarcodeLayout().IdentifierText, c.identifier);
        // No case sets 是否打印小票, so every case expects its default "0".
        EXPECT_EQ(s.PrintReceipt(), QStringLiteral("0"));
    }
}

TEST(TillSettings, ReadsGbkTextAndTheScaleLayout)
{
    SettingsFolder f;
    f.write(QStringLiteral(
        "[currensys]\r\n销售单脚注1=谢谢惠顾，欢迎再次光临!\r\n启用电子秤功能=1\r\n识别码1=1\r\n识别码2=2\r\n"
        "识别码字符=28\r\n电子秤条码1=1\r\n电子秤条码2=7\r\n电子总金额1=8\r\n电子总金额2=12\r\n"));
    // 25 = the 13 bytes of "[currensys]\r\n" plus 12 for "销售单脚注1=": five Chinese characters at two
    // bytes each, then "1=". In UTF-8 the offset would be 30, so this proves the file was written
    // in GBK.
    ASSERT_EQ(fileBytes(f.file).indexOf(QByteArray("\xd0\xbb\xd0\xbb", 4)), 25); // 谢谢 in GBK
    const TTillSettings s(f.folder);
    EXPECT_EQ(s.SaleFooter1(), QStringLiteral("谢谢惠顾，欢迎再次光临!"));
    const TScaleBarcodeLayout l = s.ScaleBarcodeLayout();
    EXPECT_TRUE(l.active());
    // The file has no price keys, so PriceFirst and PriceLast read as "0".
    EXPECT_EQ(QStringList({l.IdentifierStart, l.IdentifierLength, l.IdentifierText, l.KeyFirst, l.KeyLast,
                           l.AmountFirst, l.AmountLast, l.PriceFirst, l.PriceLast}),
              QStringList({"1", "2", "28", "1", "7", "8", "12", "0", "0"}));
}

TEST(PrinterSettingsWindowRules, LoadsEachKeyIntoWhatTheControlsShow)
{
    SettingsFolder f;
    using till::PortKind;
    // Type 1 loads as Parallel with the port in lptPort, and type 0 as Serial with the port
    // upper-cased into comPort. An unknown type such as 2 gives None and keeps neither port. Width
    // 58 alone sets width58. A scale switch of 2 shows ticked, a missing display switch shows on,
    // and positions are clamped to 0..100 (150 → 100, -3 → 0).
    const struct {
        const char *name;
        const char *lines;
        bool width58;
        PortKind kind;
        QString lpt, com;
        bool scaleOn;
        int amountLast;
        bool display;
    } cases[] = {
        {"no file", "", false, PortKind::None, "", "", false, 0, true},
        {"58 mm, 并口, LPT2", "小票宽度=58\r\n打印机类型=1\r\n打印机端口=LPT2", true, PortKind::Parallel, "LPT2", "",
         false, 0, true},
        {"76 mm, 串口, port in lower case", "小票宽度=76\r\n打印机类型=0\r\n打印机端口=com3", false, PortKind::Serial,
         "", "COM3", false, 0, true},
        {"unknown width, type and port", "小票宽度=80\r\n打印机类型=2\r\n打印机端口=LPT9", false, PortKind::None, "",
         "", false, 0, true},
        {"scale switch 2 shows ticked", "启用电子秤功能=2", false, PortKind::None, "", "", true, 0, true},
        {"scale switch 0", "启用电子秤功能=0\r\n顾客显示屏开启=0", false, PortKind::None, "", "", false, 0, false},
        {"position 150 shows 100", "电子总金额2=150", false, PortKind::None, "", "", false, 100, true},
        {"negative position shows 0", "电子总金额2=-3", false, PortKind::None, "", "", false, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole file with the section header and its own lines, so nothing
        // carries over from the case before.
        f.write(QStringLiteral("[currensys]\r\n") + QString::fromUtf8(c.lines) + QStringLiteral("\r\n"));
        const till::PrinterSetValues v = till::loadPrinterSet(f.folder);
        EXPECT_EQ(v.width58, c.width58);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.lptPort, c.lpt);
        EXPECT_EQ(v.comPort, c.com);
        EXPECT_EQ(v.scaleOn, c.scaleOn);
        EXPECT_EQ(v.amountLast, c.amountLast);
        EXPECT_EQ(v.display, c.display);
        EXPECT_TRUE(v.unreadablePositions.isEmpty());
    }
}

TEST(PrinterSettingsWindowRules, APositionThatIsNoWholeNumberIsNamedAndTheRestStillLoads)
{
    SettingsFolder f;
    f.write(QStringLiteral("[currensys]\r\n识别码1=x\r\n电子秤条码2=7.5\r\n电子总金额2=12\r\n识别码字符=28\r\n"
                           "启用电子秤功能=1\r\n打印机类型=1\r\n打印机端口=LPT1\r\n"));
    till::PrinterSetValues v = till::loadPrinterSet(f.folder);
    // "x" and "7.5" are not whole numbers, so both keys are named. The expected list has 电子秤条码2
    // first, the reverse of their order in the file.
    EXPECT_EQ(v.unreadablePositions, QStringList({QStringLiteral("电子秤条码2"), QStringLiteral("识别码1")}));
    EXPECT_TRUE(v.unreadableMessage().contains(QStringLiteral("电子秤条码2")));
    EXPECT_EQ(v.amountLast, 12);
    EXPECT_EQ(v.identifierText, QStringLiteral("28"));
    EXPECT_TRUE(v.scaleOn);
    // saving leaves the unreadable texts as they stand unless they were changed
    v.amountLast = 13;
    // Passing the unreadable names as the third argument makes the save keep those keys' original
    // text. The changed amountLast is still written as 13.
    ASSERT_TRUE(till::savePrinterSet(f.folder, v, v.unreadablePositions).ok());
    const TTillSettings s(f.folder);
    EXPECT_EQ(s.read(posset::IdentifierStart), QStringLiteral("x"));
    EXPECT_EQ(s.read(posset::KeyLast), QStringLiteral("7.5"));
    EXPECT_EQ(s.read(posset::AmountLast), QStringLiteral("13"));
    EXPECT_EQ(s.read(posset::IdentifierText), QStringLiteral("28"));
}

// A save writes every key in one fixed order, including keys the values never set: 开钱箱, 留空白行盖发票章
// and the 电子单价 pair all go in as 0. The identifier text " 28 " is stored trimmed as 28. The file
// ends with a blank line and uses CRLF endings, and the whole thing is compared as GBK bytes.
TEST(PrinterSettingsWindowRules, OneSaveWritesTheKeysInOrderByteForByte)
{
    SettingsFolder f;
    till::PrinterSetValues v;
    v.title1 = QStringLiteral("演示商行");
    v.title2 = QStringLiteral("欢迎光临");
    v.footer1 = QStringLiteral("谢谢惠顾");
    v.footer2 = QStringLiteral("某某公司");
    v.printReceipt = true;
    v.display = false;
    v.width58 = true;
    v.kind = till::PortKind::None; // the shown LPT list counts as 并口
    v.lptPort = QStringLiteral("LPT2");
    v.comPort = QStringLiteral("COM1");
    v.keyFirst = 1;
    v.keyLast = 7;
    v.amountFirst = 8;
    v.amountLast = 12;
    v.identifierStart = 1;
    v.identifierLength = 2;
    v.identifierText = QStringLiteral(" 28 ");
    v.scaleOn = true;
    ASSERT_TRUE(till::savePrinterSet(f.folder, v).ok());
    const QString expected = QStringLiteral(
        "[currensys]\r\n销售单标题1=演示商行\r\n销售单标题2=欢迎光临\r\n销售单脚注1=谢谢惠顾\r\n销售单脚注2="
        "某某公司\r\n"
        "是否打印小票=1\r\n顾客显示屏开启=0\r\n开钱箱=0\r\n留空白行盖发票章=0\r\n小票宽度=58\r\n打印机类型=1\r\n"
        "打印机端口=LPT2\r\n电子秤条码1=1\r\n电子秤条码2=7\r\n电子总金额1=8\r\n电子总金额2=12\r\n电子单价1=0\r\n"
        "电子单价2=0\r\n识别码1=1\r\n识别码2=2\r\n识别码字符=28\r\n启用电子秤功能=1\r\n\r\n");
    EXPECT_EQ(fileBytes(f.file), gbk::encode(expected));
}

TEST(PrinterSettingsWindowRules, SavesTheShownPortListAndRefusesAnEmptyChoice)
{
    SettingsFolder f;
    till::PrinterSetValues v;
    // With kind None the LPT list is the one that counts. Its port is empty, so the save is
    // refused with a prompt and no file is created.
    v.comPort = QStringLiteral("COM2"); // not shown: neither kind chosen shows the LPT list
    Result<void> refused = till::savePrinterSet(f.folder, v);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("请选择打印机端口!"));
    EXPECT_FALSE(QFile::exists(f.file));

    // Serial is stored as 打印机类型=0, with the COM port as the printer port.
    v.kind = till::PortKind::Serial;
    ASSERT_TRUE(till::savePrinterSet(f.folder, v).ok());
    const TTillSettings s(f.folder);
    EXPECT_EQ(s.read(posset::PrinterKind), QStringLiteral("0"));
    EXPECT_EQ(s.PrinterPort(), QStringLiteral("COM2"));

    // what is loaded is saved back: 2 as 1, 150 as 100, a missing display switch as on
    f.write(QStringLiteral("[currensys]\r\n启用电子秤功能=2\r\n电子单价2=150\r\n打印机类型=1\r\n打印机端口=LPT3\r\n"));
    // Loading and then saving normalises the file: scale switch 2 is saved as 1, position 150 as
    // 100, and the missing display switch as 1. A missing width loads as not-58 and is saved as
    // 76.
    ASSERT_TRUE(till::savePrinterSet(f.folder, till::loadPrinterSet(f.folder)).ok());
    EXPECT_EQ(s.read(posset::ScaleEnabled), QStringLiteral("1"));
    EXPECT_EQ(s.read(posset::PriceLast), QStringLiteral("100"));
    EXPECT_EQ(s.read(posset::DisplaySwitch), QStringLiteral("1"));
    EXPECT_EQ(s.PrinterPort(), QStringLiteral("LPT3"));
    EXPECT_EQ(s.read(posset::ReceiptWidth), QStringLiteral("76"));
}
