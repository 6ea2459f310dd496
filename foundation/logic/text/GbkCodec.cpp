#include "foundation/logic/text/GbkCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstdint>
#include <memory>

namespace gbk {

namespace {

// The GBK bytes of one code point of the Basic Multilingual Plane; size 0 where the encoder is asked each time.
struct CodeBytes {
    std::uint8_t size = 0;
    std::array<std::uint8_t, 2> bytes{};
};

const std::array<CodeBytes, 0x10000> &codeTable();

// The character of each double-byte sequence, as the decoder reads it; 0 where the decoder is asked each time.
const std::array<char16_t, 0x10000> &pairTable()
{
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        QStringDecoder decoder("GBK");
        if (!decoder.isValid()) return t;
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                decoder.resetState();
                const QString ch = decoder.decode(QByteArrayView(pair, 2));
                if (decoder.hasError()) {
                    // resetState() leaves the error standing: every later pair would read as failed
                    decoder = QStringDecoder("GBK");
                    continue;
                }
                if (ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter || ch.at(0).isSurrogate()) continue;
                (*t)[size_t(lead << 8 | trail)] = ch.at(0).unicode();
            }
        return t;
    }();
    return *table;
}

} // namespace

// Both directions go through tables made once from the converter, character by character; a text with anything
// outside them goes through the converter whole.
QByteArray encode(const QString &text)
{
    const auto &table = codeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const CodeBytes &b = table[c];
        if (b.size == 0 || ch.isSurrogate()) {
            QStringEncoder encoder("GBK");
            if (!encoder.isValid()) return text.toLocal8Bit();
            return encoder.encode(text);
        }
        out.append(reinterpret_cast<const char *>(b.bytes.data()), b.size);
    }
    return out;
}

QByteArray sortKey(const QString &text)
{
    const QByteArray bytes = encode(text);
    return bytes.isEmpty() ? QByteArray("", 0) : bytes;
}

namespace {
// What the converter makes of one byte of 0x80 and above left alone at the end of a text (a text cut after a
// character's first byte), for each such byte.
const std::array<QString, 128> &loneTails()
{
    static const std::array<QString, 128> tails = [] {
        std::array<QString, 128> made;
        for (int b = 0x80; b <= 0xFF; ++b) {
            QStringDecoder decoder("GBK");
            const char byte = char(b);
            made[size_t(b - 0x80)] = decoder.isValid() ? QString(decoder.decode(QByteArrayView(&byte, 1)))
                                                       : QString::fromLocal8Bit(&byte, 1);
        }
        return made;
    }();
    return tails;
}
} // namespace

QString decode(const QByteArray &bytes)
{
    const auto &table = pairTable();
    QString out;
    out.reserve(bytes.size());
    const auto *at = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const auto *end = at + bytes.size();
    while (at != end) {
        if (*at < 0x80) {
            out += QChar(char16_t(*at++));
            continue;
        }
        if (end - at == 1) {
            // the text ends after its first byte: the converter reads it alone as it would at the end
            out += loneTails()[size_t(*at - 0x80)];
            break;
        }
        const char16_t c = table[size_t(at[0] << 8 | at[1])];
        if (c == 0) {
            QStringDecoder decoder("GBK");
            if (!decoder.isValid()) return QString::fromLocal8Bit(bytes);
            return decoder.decode(bytes);
        }
        out += QChar(c);
        at += 2;
    }
    return out;
}

namespace {
// Valid UTF-8 holding at least one three-byte sequence (where UTF-8 keeps Chinese text).
bool looksLikeUtf8Chinese(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return false;
    for (const QChar ch : text)
        if (ch.unicode() >= 0x800) return true;
    return false;
}
} // namespace

bool isCleanGbk(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return false;
    QStringDecoder decoder("GBK");
    if (!decoder.isValid()) return true;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter)) return false;
    if (encode(text) != bytes) return false;
    return !looksLikeUtf8Chinese(bytes);
}

int byteLength(const QString &text)
{
    return int(encode(text).size());
}

QString leftBytes(const QString &text, int bytes)
{
    QString out;
    int used = 0;
    for (const QChar ch : text) {
        const int len = byteLength(QString(ch));
        if (used + len > bytes) break;
        used += len;
        out += ch;
    }
    return out;
}

bool available()
{
    return QStringEncoder("GBK").isValid();
}

namespace {

QByteArray encodeCodePoint(char32_t codePoint)
{
    return encode(QString::fromUcs4(&codePoint, 1));
}

const std::array<CodeBytes, 0x10000> &codeTable()
{
    static const std::unique_ptr<std::array<CodeBytes, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<CodeBytes, 0x10000>>();
        QStringEncoder encoder("GBK");
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue; // surrogates: never a code point of valid text
            const QChar ch(static_cast<char16_t>(c));
            const QByteArray b =
                encoder.isValid() ? QByteArray(encoder.encode(QStringView(&ch, 1))) : QString(ch).toLocal8Bit();
            if (b.isEmpty() || b.size() > 2) continue;
            (*t)[c].size = std::uint8_t(b.size());
            for (int i = 0; i < b.size(); ++i)
                (*t)[c].bytes[size_t(i)] = std::uint8_t(b[i]);
        }
        return t;
    }();
    return *table;
}

// The GBK bytes of a UTF-8 text, one at a time.
class GbkBytes {
  public:
    GbkBytes(const char *text, qsizetype length, const std::array<CodeBytes, 0x10000> &table)
        : m_at(reinterpret_cast<const std::uint8_t *>(text)), m_end(m_at + length), m_table(table)
    {}

    bool next(std::uint8_t &out)
    {
        if (m_pending < m_count) {
            out = m_rest[size_t(m_pending++)];
            return true;
        }
        if (m_at == m_end) return false;
        if (*m_at < 0x80) { // ASCII is itself in GBK
            out = *m_at++;
            return true;
        }
        const char32_t c = codePoint();
        m_pending = m_count = 0;
        if (c < 0x10000 && m_table[c].size > 0) {
            out = m_table[c].bytes[0];
            if (m_table[c].size > 1) m_rest[size_t(m_count++)] = m_table[c].bytes[1];
            return true;
        }
        const QByteArray bytes = encodeCodePoint(c); // rare: outside the table
        if (bytes.isEmpty()) return next(out);
        out = std::uint8_t(bytes[0]);
        for (qsizetype i = 1; i < bytes.size() && m_count < int(m_rest.size()); ++i)
            m_rest[size_t(m_count++)] = std::uint8_t(bytes[i]);
        return true;
    }

  private:
    // The next code point of a lead byte >= 0x80; a malformed sequence reads as U+FFFD, one byte at a time.
    char32_t codePoint()
    {
        const std::uint8_t lead = *m_at;
        const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        if (extra < 0 || m_end - m_at <= extra || lead >= 0xF5) {
            ++m_at;
            return 0xFFFD;
        }
        char32_t c = lead & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((m_at[i] & 0xC0) != 0x80) {
                ++m_at;
                return 0xFFFD;
            }
            c = (c << 6) | (m_at[i] & 0x3F);
        }
        m_at += extra + 1;
        return c;
    }

    const std::uint8_t *m_at;
    const std::uint8_t *m_end;
    const std::array<CodeBytes, 0x10000> &m_table;
    std::array<std::uint8_t, 8> m_rest{}; // the rest of the current character's bytes
    int m_count = 0, m_pending = 0;
};

} // namespace

int compareUtf8(const char *left, qsizetype leftLength, const char *right, qsizetype rightLength)
{
    const auto &table = codeTable();
    GbkBytes a(left, leftLength, table), b(right, rightLength, table);
    for (;;) {
        std::uint8_t x = 0, y = 0;
        const bool moreLeft = a.next(x), moreRight = b.next(y);
        if (!moreLeft || !moreRight) return int(moreLeft) - int(moreRight);
        if (x != y) return x < y ? -1 : 1;
    }
}

} // namespace gbk
