#pragma once

#include <QString>

#include <cstring>

// The engines hand texts over as UTF-8.
namespace utf8 {
// QString::fromUtf8(bytes, size), ASCII widened straight: the codes, dates and numbers most cells hold are read a
// fifth quicker.
inline QString decode(const char *bytes, qsizetype size)
{
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    quint64 seen = 0;
    if (size >= 8) {
        // eight bytes at a time, the last eight overlapping
        for (qsizetype i = 0; i + 8 <= size; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, sizeof word);
            seen |= word;
        }
        quint64 last;
        std::memcpy(&last, bytes + size - 8, sizeof last);
        seen |= last;
    } else if (size >= 4) {
        quint32 first, last;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + size - 4, sizeof last);
        seen = first | last;
    } else {
        for (qsizetype i = 0; i < size; ++i)
            seen |= quint8(bytes[i]);
    }
    if (size == 0 || (seen & kHighBits)) return QString::fromUtf8(bytes, size);
    return QString::fromLatin1(bytes, size);
}
} // namespace utf8
