/*
 * Checks that gbk::compareUtf8 orders UTF-8 texts exactly as a byte comparison of their GBK
 * encodings would. It also checks that gbk::encode and gbk::decode agree with Qt's GBK converter,
 * and that the database's GBK collation sorts names the same way. The two helpers reduce each
 * comparison to -1, 0 or 1. That lets the table-driven comparison and the encode-then-memcmp
 * reference be compared directly, over fixed samples and over random texts.
 */
#include "foundation/logic/text/GbkCodec.h"
#include "tests/support/TestDatabase.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Reduces any comparison result to -1, 0 or 1, since memcmp and compareUtf8 only promise a sign,
// not a magnitude.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The order of the GBK bytes themselves: what the list order must be.
int byEncodedBytes(const QString &a, const QString &b)
{
    const QByteArray left = gbk::encode(a), right = gbk::encode(b);
    // memcmp compares bytes as unsigned, so GBK's lead bytes (0x81 and up) sort after every ASCII
    // byte; only the length of the shorter encoding is compared here.
    const int c = std::memcmp(left.constData(), right.constData(), size_t(std::min(left.size(), right.size())));
    // When one encoding is a prefix of the other the shorter sorts first: 可乐 (4 bytes) against
    // 可乐500ml (9 bytes) gives memcmp 0, then 4 - 9 < 0, so -1.
    return c != 0 ? sign(c) : sign(int(left.size() - right.size()));
}

int byTable(const QString &a, const QString &b)
{
    // Passes UTF-8 bytes with explicit lengths, so this side never goes through GBK encoding; the
    // result is reduced with sign like the reference.
    const QByteArray left = a.toUtf8(), right = b.toUtf8();
    return sign(gbk::compareUtf8(left.constData(), left.size(), right.constData(), right.size()));
}

} // namespace

TEST(GbkOrder, ComparesAsTheEncodedBytesWithoutEncoding)
{
    // The samples mix the empty string, ASCII, a prefix pair, ideographs, symbols, an emoji
    // outside the BMP and a full-width letter. Every ordered pair is compared, including each text
    // with itself.
    const QStringList samples = {QString(),
                                 QStringLiteral("a"),
                                 QStringLiteral("ab"),
                                 QStringLiteral("阿"),
                                 QStringLiteral("啊"),
                                 QStringLiteral("阿里"),
                                 QStringLiteral("北京"),
                                 QStringLiteral("张三"),
                                 QStringLiteral("喆"),
                                 QStringLiteral("犇"),
                                 QStringLiteral("€5"),
                                 QStringLiteral("½"),
                                 QStringLiteral("😀"),
                                 QStringLiteral("可乐500ml"),
                                 QStringLiteral("可乐"),
                                 QStringLiteral("Ａ全角")};
    for (const QString &a : samples)
        for (const QString &b : samples) {
            SCOPED_TRACE((a + QStringLiteral(" / ") + b).toStdString());
            // EXPECT rather than ASSERT, so every mismatching pair among the 256 is reported.
            EXPECT_EQ(byTable(a, b), byEncodedBytes(a, b));
        }
    // random texts over ASCII, common and rare ideographs and symbols, fixed seed
    QRandomGenerator random(20261213);
    const auto text = [&] {
        QString s;
        // bounded(6) yields 0 to 5 characters, so empty texts and empty-against-nonempty pairs
        // occur too.
        const int length = int(random.bounded(6));
        for (int i = 0; i < length; ++i) {
            const quint32 kind = random.bounded(4);
            // The four ranges are U+0020..U+007E, U+4E00..U+9FFF, U+00A0..U+309F and
            // U+E000..U+FFFF. None reaches the surrogate block U+D800..U+DFFF, so each drawn value
            // is one BMP character.
            const char32_t c = kind == 0   ? char32_t(0x20 + random.bounded(0x5F))
                               : kind == 1 ? char32_t(0x4E00 + random.bounded(0x5200))
                               : kind == 2 ? char32_t(0xA0 + random.bounded(0x3000))
                                           : char32_t(0xE000 + random.bounded(0x2000));
            s += QString::fromUcs4(&c, 1);
        }
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const QString a = text(), b = text();
        // ASSERT stops at the first mismatch instead of reporting up to 3000 failures; the fixed
        // seed makes the failing pair reproducible.
        ASSERT_EQ(byTable(a, b), byEncodedBytes(a, b)) << a.toStdString() << " / " << b.toStdString();
    }
}

// encode and decode read tables made once; the converter itself is what they must match, character by character and
// for texts the tables leave to it (four-byte sequences, lone lead bytes, surrogate pairs, unmapped characters).
TEST(GbkCodec, EncodesAndDecodesAsTheConverterDoes)
{
    QStringEncoder encoder("GBK");
    QStringDecoder decoder("GBK");
    ASSERT_TRUE(encoder.isValid() && decoder.isValid());
    const auto converted = [&](const QString &text) {
        // Each call resets the converter, so a partial sequence left by one text, such as a
        // trailing lone lead byte, cannot change the next result.
        encoder.resetState();
        return QByteArray(encoder.encode(text));
    };
    const auto read = [&](const QByteArray &bytes) {
        decoder.resetState();
        return QString(decoder.decode(bytes));
    };
    // Every BMP code point except surrogates is encoded alone, 63488 characters, and each result
    // is compared byte for byte.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const QString one = QString::fromUcs4(&c, 1);
        ASSERT_EQ(gbk::encode(one), converted(one)) << "U+" << std::hex << unsigned(c);
    }
    // All 128 lead bytes from 0x80 with all 256 trail bytes, 32768 pairs, cover valid pairs as
    // well as invalid trails and the 0x80 and 0xFF leads.
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const QByteArray pair{char(lead), char(trail)};
            ASSERT_EQ(gbk::decode(pair), read(pair)) << std::hex << lead << ' ' << trail;
        }
    const QList<QByteArray> texts = {QByteArray(),
                                     QByteArray("abc"),
                                     QByteArray("\xb1\xb1\xbe\xa9 500ml"),
                                     QByteArray("\x81\x30\x81\x30"), // four bytes
                                     QByteArray("\xb1"),             // a lone lead byte
                                     QByteArray("1\xcf"),            // "1箱" cut after two bytes
                                     QByteArray("\xb1\xb1\xb1"),
                                     QByteArray("a\xff"),
                                     QByteArray("a\xb1\xb1\xff"),
                                     QByteArray("\x80")};
    for (const QByteArray &bytes : texts)
        EXPECT_EQ(gbk::decode(bytes), read(bytes)) << bytes.toHex().toStdString();
    // A surrogate pair, symbols and a lone high surrogate before an ideograph check whole strings
    // rather than single characters.
    for (const QString &text : {QStringLiteral("北京可乐"), QStringLiteral("😀 表情"), QStringLiteral("€½Ａ"),
                                QString(QChar(0xD800)) + QStringLiteral("孤"), QString()})
        EXPECT_EQ(gbk::encode(text), converted(text)) << text.toStdString();
}

TEST(GbkOrder, TheDatabaseOrdersNamesByIt)
{
    // The expected list puts the empty name first and ASCII before the ideographs, as byte order
    // gives. The ideographs follow their GBK bytes, which here differs from code point order,
    // where 北 would come first.
    TestDatabase db;
    db.exec(QStringLiteral("create table 名单(名称 TEXT)"));
    db.exec(QStringLiteral("insert into 名单 values ('张三'),('阿里'),('北京'),('abc'),(''),('啊')"));
    Result<QStringList> names = db.data().column(QStringLiteral("select 名称 from 名单 order by 名称 collate GBK"));
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (QStringList{QString(), QStringLiteral("abc"), QStringLiteral("啊"), QStringLiteral("阿里"),
                                   QStringLiteral("北京"), QStringLiteral("张三")}));
}
