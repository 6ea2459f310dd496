#include "masterdata/logic/ShorthandCode.h"

#include "foundation/logic/text/GbkCodec.h"

#include <iterator>

namespace {

struct LetterRange {
    char letter;
    int first;
    int last;
};

// The ranges of the GBK level-1 characters by pinyin initial. "X" ends at D1B8, where "Y" begins.
constexpr LetterRange kRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9}, {'E', 0xB6EA, 0xB7A1},
    {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6}, {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB},
    {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2}, {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9},
    {'Q', 0xC6DA, 0xC8BA}, {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

char letterOf(int code)
{
    for (const LetterRange &r : kRanges)
        if (code >= r.first && code <= r.last) return r.letter;
    return 'M';
}

} // namespace

// Character by character, so a one-byte GBK character above 0x7F ("€" is 0x80) is never read as the lead
// byte of the character after it.
QString MakeShorthandCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString out;
    out.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const qsizetype length = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size() ? 2 : 1;
        const QString character = trimmed.mid(i, length);
        i += length - 1;
        const QByteArray bytes = gbk::encode(character);
        if (bytes.size() == 2) {
            out += QLatin1Char(
                letterOf(static_cast<unsigned char>(bytes.at(0)) << 8 | static_cast<unsigned char>(bytes.at(1))));
        } else if (bytes.size() == 1 && static_cast<unsigned char>(bytes.at(0)) < 0x80) {
            out += QLatin1Char(bytes.at(0)); // ASCII, or the "?" of a character GBK lacks
        } else {
            out += character;
        }
    }
    return out;
}
